// The address catalogue: its state of locators and loaded assets, the load
// operations whose work runs on the next frame (or at once for a caller that
// blocks), and the catalogue's lookups, loads and releases.

#include "platform/assets/asset_catalog.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/assets/asset_decoders.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_name.hpp"

namespace platform::assets {
namespace detail {

namespace fs = std::filesystem;
using Converter = std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>;

namespace {

constexpr std::string_view kTemplatePrefix = "template:";

struct FileKind {
  const char* extension;
  std::type_index kind;
};
const FileKind kFileKinds[] = {{".png", typeid(Picture)}, {".json", typeid(DataAsset)}};

std::optional<std::type_index> KindOfKey(std::string_view key) {
  for (const auto& file_kind : kFileKinds)
    if (key.ends_with(file_kind.extension)) return file_kind.kind;
  return std::nullopt;
}

void WarnRefused(std::string_view what, std::string_view path) {
  core::Log::Warning(std::string(what) +
                     " refused, it leads out of the content folder: " + std::string(path));
}

}  // namespace

// Where an asset comes from and what it is before any conversion.
struct Source {
  std::string internal_id;  // a file path, or kTemplatePrefix + GUID
  std::string name;         // the key or resource path, for messages
  std::type_index kind;
};

class CatalogState : public std::enable_shared_from_this<CatalogState> {
 public:
  explicit CatalogState(fs::path root) : content_root(std::move(root)) {}

  fs::path content_root;
  std::map<std::string, std::shared_ptr<Template>> templates;
  struct Conversion {
    std::type_index from;
    Converter convert;
  };
  std::map<std::type_index, std::vector<Conversion>> conversions;

  // What the loads hold, by source and requested type. A load holds its asset
  // until it is released, even when every copy of its handle was dropped.
  struct Loaded {
    std::shared_ptr<void> asset;
    std::vector<std::shared_ptr<Operation>> holders;
  };
  using LoadedKey = std::pair<std::string, std::type_index>;
  std::map<LoadedKey, Loaded> loaded;

  // Every operation made, so that the catalogue's end can invalidate them.
  std::vector<std::weak_ptr<Operation>> tracked;
  size_t purge_at = 64;

  void Track(const std::shared_ptr<Operation>& operation) {
    if (tracked.size() >= purge_at) {
      std::erase_if(tracked, [](const auto& weak) { return weak.expired(); });
      purge_at = std::max<size_t>(64, tracked.size() * 2);
    }
    tracked.push_back(operation);
  }

  const Converter* ConversionFor(std::type_index from, std::type_index to) const {
    auto it = conversions.find(to);
    if (it == conversions.end()) return nullptr;
    for (const auto& conversion : it->second)
      if (conversion.from == from) return &conversion.convert;
    return nullptr;
  }

  bool Provides(std::type_index kind, std::type_index type) const {
    return kind == type || ConversionFor(kind, type) != nullptr;
  }

  std::optional<Source> Locate(const std::string& key, std::type_index type) const {
    if (auto it = templates.find(key); it != templates.end()) {
      if (!Provides(typeid(Template), type)) return std::nullopt;
      return Source{std::string(kTemplatePrefix) + key, key, typeid(Template)};
    }
    auto kind = KindOfKey(key);
    if (!kind || !Provides(*kind, type)) return std::nullopt;
    auto resolved = ResolveContentPath(content_root, key);
    if (resolved.refused) {
      WarnRefused("Asset key", key);
      return std::nullopt;
    }
    std::error_code ec;
    if (resolved.path.empty() || !fs::is_regular_file(resolved.path, ec)) return std::nullopt;
    return Source{resolved.path.string(), key, *kind};
  }

  std::optional<Source> LocateResource(const std::string& path, std::type_index type) const {
    for (const auto& file_kind : kFileKinds) {
      if (!Provides(file_kind.kind, type)) continue;
      std::string relative =
          std::string(AssetCatalog::kResourcesFolder) + "/" + path + file_kind.extension;
      auto resolved = ResolveContentPath(content_root, relative);
      if (resolved.refused) {
        WarnRefused("Resource path", path);
        return std::nullopt;
      }
      std::error_code ec;
      if (!resolved.path.empty() && fs::is_regular_file(resolved.path, ec))
        return Source{resolved.path.string(), path, file_kind.kind};
    }
    return std::nullopt;
  }

  // Reads and decodes the source, then converts it to the type. Throws
  // AssetLoadError or std::filesystem::filesystem_error.
  std::shared_ptr<void> Materialise(const Source& source, std::type_index type) const {
    std::shared_ptr<void> base;
    if (source.internal_id.starts_with(kTemplatePrefix)) {
      base = templates.at(source.internal_id.substr(kTemplatePrefix.size()));
    } else {
      std::string bytes = core::ReadFile(source.internal_id);
      if (source.kind == typeid(Picture))
        base = std::make_shared<Picture>(DecodePicture(bytes, source.name));
      else
        base = std::make_shared<DataAsset>(DecodeDataAsset(bytes, source.name));
    }
    if (source.kind == type) return base;
    auto converted = (*ConversionFor(source.kind, type))(base);
    if (!converted)
      throw AssetLoadError("Converting " + source.name + " to " + core::SimpleTypeName(type) +
                           " gave no asset");
    return converted;
  }

  // Hands the operation the shared asset of the source, loading it when no
  // other load holds it.
  void Complete(const std::shared_ptr<Operation>& operation, const Source& source) {
    LoadedKey key{source.internal_id, operation->Type()};
    auto it = loaded.find(key);
    if (it == loaded.end()) {
      std::shared_ptr<void> asset;
      try {
        asset = Materialise(source, operation->Type());
      } catch (const std::exception& error) {
        operation->Fail(error.what());
        return;
      }
      it = loaded.emplace(key, Loaded{std::move(asset), {}}).first;
    }
    it->second.holders.push_back(operation);
    operation->on_release = [weak = weak_from_this(), key](Operation& released) {
      if (auto self = weak.lock()) self->DropHolder(key, &released);
    };
    operation->Succeed(it->second.asset);
  }

  void DropHolder(const LoadedKey& key, const Operation* operation) {
    auto it = loaded.find(key);
    if (it == loaded.end()) return;
    std::erase_if(it->second.holders, [operation](const std::shared_ptr<Operation>& held) {
      return held.get() == operation || held->Released();
    });
    if (it->second.holders.empty()) loaded.erase(it);
  }

  std::vector<std::string> ContentKeys() const {
    std::vector<std::string> keys;
    std::error_code ec;
    fs::path root = fs::canonical(content_root, ec);
    if (ec) return keys;
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string key = it->path().lexically_relative(root).generic_string();
      if (!KindOfKey(key)) continue;
      auto resolved = ResolveContentPath(root, key);
      std::error_code file_ec;
      if (!resolved.refused && !resolved.path.empty() &&
          fs::is_regular_file(resolved.path, file_ec))
        keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

}  // namespace detail

namespace {

namespace fs = std::filesystem;
using detail::Operation;

AssetCatalog* g_current = nullptr;
std::atomic<std::uint64_t> g_next_id{1};

// Runs the work of a load on the next frame, or earlier when a caller blocks
// on the load; it runs once either way. When the frame loop drops it unrun
// (the engine went away), the load is ended so that nothing waits on it for
// ever: a coroutine that awaits a load holds the load's handle, so the two
// would otherwise keep each other alive. The load reaches its work only
// weakly, since the work holds the load.
void PostLoadWork(const std::shared_ptr<Operation>& operation, std::function<void()> work) {
  struct Pending {
    std::shared_ptr<Operation> operation;
    std::function<void()> work;
    bool ran = false;
    void Run() {
      if (ran) return;
      ran = true;
      auto run = std::move(work);
      work = nullptr;
      run();
    }
    ~Pending() {
      if (!ran) operation->Invalidate();
    }
  };
  auto pending = std::make_shared<Pending>();
  pending->operation = operation;
  pending->work = std::move(work);
  operation->run_now = [weak = std::weak_ptr<Pending>(pending)] {
    if (auto locked = weak.lock()) locked->Run();
  };
  core::Engine::Current().Scheduler().PostNextFrame([pending] { pending->Run(); });
}

}  // namespace

AssetCatalog::AssetCatalog(fs::path content_folder)
    : state_(std::make_shared<detail::CatalogState>(std::move(content_folder))),
      id_(g_next_id++),
      previous_(g_current) {
  std::error_code ec;
  if (auto canonical = fs::canonical(state_->content_root, ec); !ec)
    state_->content_root = canonical;
  g_current = this;
}

AssetCatalog::~AssetCatalog() {
  for (auto& weak : state_->tracked)
    if (auto operation = weak.lock()) operation->Invalidate();
  if (g_current == this) g_current = previous_;
}

AssetCatalog& AssetCatalog::Current() {
  if (!g_current) throw std::logic_error("No asset catalogue exists");
  return *g_current;
}

AssetCatalog* AssetCatalog::TryCurrent() {
  return g_current;
}

const fs::path& AssetCatalog::ContentFolder() const {
  return state_->content_root;
}

void AssetCatalog::RegisterTemplate(const std::string& guid, Template screen_template) {
  if (!IsGuid(guid)) throw std::invalid_argument("Not an asset GUID: \"" + guid + "\"");
  if (state_->templates.contains(guid))
    throw std::invalid_argument("A template is already registered under " + guid);
  state_->templates.emplace(guid, std::make_shared<Template>(std::move(screen_template)));
}

void AssetCatalog::AddConversion(std::type_index to, std::type_index from,
                                 detail::Converter convert) {
  auto& list = state_->conversions[to];
  std::erase_if(list, [from](const auto& conversion) { return conversion.from == from; });
  list.push_back({from, std::move(convert)});
}

std::vector<ResourceLocator> AssetCatalog::ResourceLocators() const {
  ResourceLocator templates{kTemplatesLocator, {}};
  for (const auto& [guid, unused] : state_->templates) templates.keys.push_back(guid);
  return {std::move(templates), ResourceLocator{kContentLocator, state_->ContentKeys()}};
}

AsyncOperationHandle<ResourceLocationList> AssetCatalog::LoadResourceLocationsAsync(
    const std::string& key, std::type_index type) {
  auto operation = std::make_shared<Operation>(typeid(ResourceLocationList));
  state_->Track(operation);
  std::weak_ptr<detail::CatalogState> weak = state_;
  PostLoadWork(operation, [weak, operation, key, type] {
    auto state = weak.lock();
    if (!state || operation->Released()) return;
    auto locations = std::make_shared<ResourceLocationList>();
    if (auto source = state->Locate(key, type))
      locations->push_back(ResourceLocation{key, source->internal_id, type});
    operation->Succeed(std::move(locations));
  });
  return AsyncOperationHandle<ResourceLocationList>(operation);
}

std::shared_ptr<Operation> AssetCatalog::StartLoad(const std::string& key, std::type_index type) {
  auto operation = std::make_shared<Operation>(type);
  state_->Track(operation);
  std::weak_ptr<detail::CatalogState> weak = state_;
  PostLoadWork(operation, [weak, operation, key, type] {
    auto state = weak.lock();
    if (!state || operation->Released()) return;
    auto source = state->Locate(key, type);
    if (!source) {
      operation->Fail("No asset of type " + core::SimpleTypeName(type) + " under the key \"" + key +
                      "\"");
      return;
    }
    state->Complete(operation, *source);
  });
  return operation;
}

bool AssetCatalog::Release(const void* asset) {
  if (!asset) return false;
  std::shared_ptr<Operation> latest;
  for (auto& [key, entry] : state_->loaded) {
    if (entry.asset.get() != asset) continue;
    for (auto it = entry.holders.rbegin(); it != entry.holders.rend() && !latest; ++it)
      if (!(*it)->Released()) latest = *it;
    if (latest) break;
  }
  if (!latest) return false;
  latest->Release();
  return true;
}

AsyncOperationHandle<SceneInstance> AssetCatalog::LoadSceneAsync(const std::string& scene_name,
                                                                 LoadSceneMode mode,
                                                                 bool activate_on_load) {
  auto operation = std::make_shared<Operation>(typeid(SceneInstance));
  state_->Track(operation);
  std::weak_ptr<detail::CatalogState> weak = state_;
  PostLoadWork(operation, [weak, operation, scene_name, mode, activate_on_load] {
    if (!weak.lock() || operation->Released()) return;
    int build_index = core::Engine::Current().SceneBuildIndex(scene_name);
    if (build_index < 0) {
      operation->Fail("No scene named \"" + scene_name + "\"");
      return;
    }
    auto scene = std::make_shared<SceneInstance>(scene_name, build_index, mode);
    if (activate_on_load) scene->Activate();
    operation->Succeed(std::move(scene));
  });
  return AsyncOperationHandle<SceneInstance>(operation);
}

std::shared_ptr<Operation> AssetCatalog::StartResourceLoad(const std::string& path,
                                                           std::type_index type) {
  auto operation = std::make_shared<Operation>(type);
  state_->Track(operation);
  std::weak_ptr<detail::CatalogState> weak = state_;
  PostLoadWork(operation, [weak, operation, path, type] {
    auto state = weak.lock();
    if (!state || operation->Released()) return;
    auto source = state->LocateResource(path, type);
    if (!source) {
      operation->Succeed(nullptr);
      return;
    }
    try {
      operation->Succeed(state->Materialise(*source, type));
    } catch (const std::exception& error) {
      operation->Fail(error.what());
    }
  });
  return operation;
}

std::vector<std::shared_ptr<void>> AssetCatalog::LoadAllResourcesOf(const std::string& folder,
                                                                    std::type_index type) {
  std::vector<std::shared_ptr<void>> out;
  const fs::path& root = state_->content_root;
  std::string relative = kResourcesFolder;
  if (!folder.empty()) relative += "/" + folder;
  auto dir = ResolveContentPath(root, relative);
  if (dir.refused) {
    detail::WarnRefused("Resource path", folder);
    return out;
  }
  std::error_code ec;
  if (dir.path.empty() || !fs::is_directory(dir.path, ec)) return out;

  std::vector<detail::Source> sources;
  for (auto it = fs::recursive_directory_iterator(
           dir.path, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string key = it->path().lexically_relative(root).generic_string();
    auto kind = detail::KindOfKey(key);
    if (!kind || !state_->Provides(*kind, type)) continue;
    auto resolved = ResolveContentPath(root, key);
    std::error_code file_ec;
    if (resolved.refused || resolved.path.empty() || !fs::is_regular_file(resolved.path, file_ec))
      continue;
    sources.push_back({resolved.path.string(), key, *kind});
  }
  std::sort(sources.begin(), sources.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& source : sources) {
    try {
      out.push_back(state_->Materialise(source, type));
    } catch (const std::exception& error) {
      core::Log::Warning(std::string("Resource skipped: ") + error.what());
    }
  }
  return out;
}

}  // namespace platform::assets
