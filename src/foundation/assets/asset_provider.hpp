#pragma once
// One-shot loads through the asset catalogue: the asset is handed to the
// caller and nothing is kept here. The screen factory loads every screen
// template through it. Loads are awaited on the frame loop and fail with
// platform::assets::AssetLoadError when the catalogue cannot load the asset;
// the blocking loads answer null instead.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/assets.hpp"
#include "platform/task/task.hpp"

namespace foundation::assets {

class AssetProvider {
 public:
  template <class T>
  static platform::task::Task<std::shared_ptr<T>> LoadAddressedAssetAsync(
      platform::assets::AssetReference reference) {
    return LoadByKey<T>(reference.RuntimeKey());
  }
  template <class T>
  static platform::task::Task<std::shared_ptr<T>> LoadAddressedAssetAsync(
      platform::assets::AssetReferenceT<T> reference) {
    return LoadByKey<T>(reference.RuntimeKey());
  }
  template <class T>
  static platform::task::Task<std::shared_ptr<T>> LoadAddressedAssetAsync(std::string address) {
    return LoadByKey<T>(std::move(address));
  }

  // The same loads, blocking: the load is done at once instead of on a later
  // frame, and the call gives what the finished handle holds, null when the
  // catalogue could not load the asset.
  template <class T>
  static std::shared_ptr<T> LoadAddressedAsset(const platform::assets::AssetReference& reference) {
    return LoadByKeyNow<T>(reference.RuntimeKey());
  }
  template <class T>
  static std::shared_ptr<T> LoadAddressedAsset(
      const platform::assets::AssetReferenceT<T>& reference) {
    return LoadByKeyNow<T>(reference.RuntimeKey());
  }
  template <class T>
  static std::shared_ptr<T> LoadAddressedAsset(const std::string& address) {
    return LoadByKeyNow<T>(address);
  }

  // Hands the object back to the catalogue: one load's hold on it ends.
  template <class T>
  static void Release(const std::shared_ptr<T>& object) {
    platform::assets::AssetCatalog::Current().Release(object.get());
  }

  // The built-in resource at the path when it is a T, else null.
  template <class T>
  static platform::task::Task<std::shared_ptr<T>> LoadResourceAsset(std::string path) {
    auto handle = platform::assets::AssetCatalog::Current().LoadResourceAsync<T>(path);
    co_return co_await handle.Task();
  }

  // Every built-in resource of type T under the folder, at once.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadResourceAssets(const std::string& path) {
    return platform::assets::AssetCatalog::Current().LoadAllResources<T>(path);
  }

  // Whether the text is one of the catalogue's keys. The key set is built on
  // the first call of a run and kept: locators registered later are not seen.
  static bool IsAddressed(const std::string& guid);

 private:
  template <class T>
  static platform::task::Task<std::shared_ptr<T>> LoadByKey(std::string key) {
    auto handle = platform::assets::AssetCatalog::Current().LoadAssetAsync<T>(key);
    co_return co_await handle.Task();
  }
  template <class T>
  static std::shared_ptr<T> LoadByKeyNow(const std::string& key) {
    return platform::assets::AssetCatalog::Current().LoadAssetAsync<T>(key).WaitForCompletion();
  }
};

}  // namespace foundation::assets
