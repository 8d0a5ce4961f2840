#pragma once
// The address catalogue: finds assets by key and loads them asynchronously.
//
// Two locators hold the keys. "templates": screen templates registered by
// code under their 32-digit GUIDs. "content": the files under the content
// folder, each keyed by its path relative to that folder with "/" separators
// ("LevelPictures/moon.png"); ".png" files are Pictures, ".json" files are
// DataAssets. Built-in resources are the files under content/resources, named
// by their path without the extension ("ui/curtain" for resources/ui/curtain.png).
// A registered conversion lets a kind be loaded as another type as well, so
// the UI can load pictures as its own sprite type.
//
// One catalogue serves one run of the engine: the composition root makes it,
// each test makes a fresh one. It is current for its lifetime, like the engine.
// Loaded assets are shared while any load handle holds them; once the last
// handle is released the catalogue drops its reference, and the asset lives on
// only in the hands of whoever still holds it. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/asset_types.hpp"
#include "platform/assets/async_operation.hpp"
#include "platform/assets/content_folder.hpp"
#include "platform/assets/scene_instance.hpp"

namespace platform::assets {

struct ResourceLocation {
  // The key the location was found under.
  std::string primary_key;
  // Where the asset comes from: a file path, or "template:" + GUID.
  std::string internal_id;
  std::type_index resource_type;
};
using ResourceLocationList = std::vector<ResourceLocation>;

struct ResourceLocator {
  std::string locator_id;
  std::vector<std::string> keys;
};

namespace detail {
class CatalogState;
}

class AssetCatalog {
 public:
  static constexpr const char* kTemplatesLocator = "templates";
  static constexpr const char* kContentLocator = "content";
  static constexpr const char* kResourcesFolder = "resources";

  explicit AssetCatalog(std::filesystem::path content_folder = FindContentFolder());
  ~AssetCatalog();
  AssetCatalog(const AssetCatalog&) = delete;
  AssetCatalog& operator=(const AssetCatalog&) = delete;

  // Throws std::logic_error when no catalogue exists.
  static AssetCatalog& Current();
  static AssetCatalog* TryCurrent();
  // Distinct for every catalogue the process makes.
  std::uint64_t Id() const { return id_; }

  const std::filesystem::path& ContentFolder() const;

  // Makes the template loadable under its GUID. Throws std::invalid_argument
  // for a text that is not a GUID or a GUID already registered.
  void RegisterTemplate(const std::string& guid, Template screen_template);

  // Lets every asset of kind From be loaded as To too. The converted asset is
  // shared between loads like any other; a later conversion for the same pair
  // replaces the earlier one.
  template <class To, class From>
  void RegisterConversion(
      std::function<std::shared_ptr<To>(const std::shared_ptr<From>&)> convert) {
    AddConversion(
        typeid(To), typeid(From),
        [convert = std::move(convert)](const std::shared_ptr<void>& from) {
          return std::static_pointer_cast<void>(convert(std::static_pointer_cast<From>(from)));
        });
  }

  // Every locator with its keys as they are now.
  std::vector<ResourceLocator> ResourceLocators() const;

  // The locations of the key for the type: one, or none when the catalogue
  // has no such asset. Finishes on a later frame.
  AsyncOperationHandle<ResourceLocationList> LoadResourceLocationsAsync(const std::string& key,
                                                                        std::type_index type);

  // Loads the asset under the key as T. Finishes on a later frame; fails when
  // there is no such asset or it cannot be read.
  template <class T>
  AsyncOperationHandle<T> LoadAssetAsync(const std::string& key) {
    return AsyncOperationHandle<T>(StartLoad(key, typeid(T)));
  }

  // Gives back one load's hold on the asset (the latest load still holding
  // it). False when no load holds it.
  bool Release(const void* asset);

  // Loads the scene registered with the current engine under the name, on a
  // later frame: alone or next to the loaded ones, and activated as soon as it
  // is loaded unless told otherwise. Fails when no scene has that name.
  AsyncOperationHandle<SceneInstance> LoadSceneAsync(const std::string& scene_name,
                                                     LoadSceneMode mode = LoadSceneMode::Single,
                                                     bool activate_on_load = true);

  // The built-in resource at the path as T, on a later frame; the result is
  // null when there is none of that type.
  template <class T>
  AsyncOperationHandle<T> LoadResourceAsync(const std::string& path) {
    return AsyncOperationHandle<T>(StartResourceLoad(path, typeid(T)));
  }
  // Every built-in resource of type T under the folder and its subfolders, in
  // path order, at once. Files that cannot be read are skipped with a warning.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAllResources(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : LoadAllResourcesOf(folder, typeid(T)))
      out.push_back(std::static_pointer_cast<T>(asset));
    return out;
  }

 private:
  void AddConversion(std::type_index to, std::type_index from,
                     std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> convert);
  std::shared_ptr<detail::Operation> StartLoad(const std::string& key, std::type_index type);
  std::shared_ptr<detail::Operation> StartResourceLoad(const std::string& path,
                                                       std::type_index type);
  std::vector<std::shared_ptr<void>> LoadAllResourcesOf(const std::string& folder,
                                                        std::type_index type);

  std::shared_ptr<detail::CatalogState> state_;
  std::uint64_t id_;
  AssetCatalog* previous_ = nullptr;
};

}  // namespace platform::assets
