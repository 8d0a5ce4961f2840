#pragma once
// SharedAssetLoader<T>: a cache of loaded assets of type T by text key, shared
// by the owners of each asset (the images that show a level picture, say).
// Each type has its own cache, which lives for the whole run.
//
// An entry is made only for a load that gave an asset. Owners are listed once
// each and never null; an owner that has gone away counts as null. A load
// of a key already loading waits for that load and joins its owners, so one
// entry holds one handle for everyone. The catalogue shares each asset with
// the callers that hold it, so a release never frees an asset still in use.
//
// SharedAssetSlot<T>: one owner's use of one asset of the cache at a time (an
// image showing a level picture): asking for another key gives up the key held
// before, so an asset that no owner shows any more leaves the cache, while an
// asset that other owners still hold stays.
// Main thread only.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets/assets.hpp"
#include "platform/core/log.hpp"
#include "platform/task/awaiters.hpp"
#include "platform/task/task.hpp"

namespace foundation::assets {

template <class T>
class SharedAssetLoader {
 public:
  // Any shared object; compared by identity.
  using Owner = std::shared_ptr<const void>;
  using Callback = std::function<void(std::shared_ptr<T>)>;

  // Loads as the task form does, then calls the callback with the result,
  // null included. When the load fails, the error is logged and the callback
  // is not called.
  static void LoadAssetAsync(std::string key, Callback callback, Owner owner) {
    LoadThenCall(std::move(key), std::move(callback), std::move(owner)).Forget();
  }

  // The asset under the key, or null when there is none.
  static platform::task::Task<std::shared_ptr<T>> LoadAssetAsync(std::string key, Owner owner) {
    if (IsBlank(key)) {
      platform::core::Log::Error("Asset key is null!");
      co_return nullptr;
    }
    auto& entries = cache();
    if (auto it = entries.find(key); it != entries.end()) {
      Dependencies& entry = it->second;
      if (entry.Handle.IsValid() && entry.Handle.Result()) {
        AddOwner(entry.Owners, owner);
        co_return entry.Handle.Result();
      }
      // Stale: the catalogue no longer holds the asset for this entry.
      if (entry.Handle.IsValid()) entry.Handle.Release();
      entry.Owners.clear();
      entries.erase(it);
    }
    if (auto it = in_flight().find(key); it != in_flight().end()) {
      AddOwner(it->second->owners, owner);
      // Only the task is kept, not the pending record: when the leading load
      // is dropped unfinished, this waiter goes with it instead of waiting
      // for ever.
      auto joined = it->second->done.GetTask();
      co_return co_await joined;
    }

    InFlight flight(key);
    AddOwner(flight.Owners(), owner);
    try {
      auto locations = co_await platform::assets::AssetCatalog::Current()
                           .LoadResourceLocationsAsync(key, typeid(T))
                           .Task();
      if (!locations || locations->empty()) {
        platform::core::Log::Error("Asset key " + key + " dont exist!");
        flight.Finish(nullptr);
        co_return nullptr;
      }
      auto handle = platform::assets::AssetCatalog::Current().LoadAssetAsync<T>(key);
      // Named first: GCC 12 destroys a capturing lambda inside a co_await
      // expression twice.
      auto loaded = platform::task::WaitUntil([handle] { return handle.IsDone(); });
      co_await loaded;
      std::shared_ptr<T> asset = handle.Result();
      if (!asset) {
        handle.Release();
        flight.Finish(nullptr);
        co_return nullptr;
      }
      Dependencies entry(handle);
      entry.Owners = flight.Owners();
      cache().insert_or_assign(key, std::move(entry));
      flight.Finish(asset);
      co_return asset;
    } catch (...) {
      flight.Fail(std::current_exception());
      throw;
    }
  }

  // Gives up the owner's use of the asset; the last owner's release gives the
  // handle back. Owners that have gone away are dropped on the way.
  static void ReleaseAsset(const std::string& key, const Owner& owner) {
    if (IsBlank(key)) {
      platform::core::Log::Error("Asset key is null!");
      return;
    }
    auto& entries = cache();
    auto it = entries.find(key);
    if (it == entries.end()) return;
    Dependencies& entry = it->second;
    std::erase_if(entry.Owners, [&owner](const std::weak_ptr<const void>& listed) {
      return listed.expired() || (owner && SameOwner(listed, owner));
    });
    if (!entry.Owners.empty()) return;
    if (entry.Handle.IsValid()) entry.Handle.Release();
    entry.Owners.clear();
    entries.erase(it);
  }

  // Releases everything this cache holds.
  static void ForceReleaseAllAssets() {
    auto& entries = cache();
    for (auto& [key, entry] : entries) {
      if (entry.Handle.IsValid()) entry.Handle.Release();
      entry.Owners.clear();
    }
    entries.clear();
  }

  // For tests and diagnostics.
  static bool IsCached(const std::string& key) { return cache().contains(key); }
  static size_t OwnerCount(const std::string& key) {
    auto it = cache().find(key);
    return it == cache().end() ? 0 : it->second.Owners.size();
  }

 private:
  struct Dependencies {
    explicit Dependencies(platform::assets::AsyncOperationHandle<T> handle)
        : Handle(std::move(handle)) {}
    platform::assets::AsyncOperationHandle<T> Handle;
    std::vector<std::weak_ptr<const void>> Owners;
  };

  // A load under way, which later loads of its key wait for.
  struct PendingLoad {
    platform::task::TaskCompletionSource<std::shared_ptr<T>> done;
    std::vector<std::weak_ptr<const void>> owners;
  };

  // Marks the key as loading for as long as the leading load runs, also when
  // its coroutine is dropped unfinished (the engine went away): then the
  // waiters are dropped with it instead of waiting for ever.
  class InFlight {
   public:
    explicit InFlight(std::string key)
        : key_(std::move(key)), pending_(std::make_shared<PendingLoad>()) {
      in_flight()[key_] = pending_;
    }
    ~InFlight() { Unmark(); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

    std::vector<std::weak_ptr<const void>>& Owners() { return pending_->owners; }
    void Finish(std::shared_ptr<T> asset) {
      Unmark();
      pending_->done.TrySetResult(std::move(asset));
    }
    void Fail(std::exception_ptr error) {
      Unmark();
      pending_->done.TrySetException(std::move(error));
    }

   private:
    void Unmark() {
      auto& map = in_flight();
      if (auto it = map.find(key_); it != map.end() && it->second == pending_) map.erase(it);
    }

    std::string key_;
    std::shared_ptr<PendingLoad> pending_;
  };

  static platform::task::Task<void> LoadThenCall(std::string key, Callback callback, Owner owner) {
    auto asset = co_await LoadAssetAsync(std::move(key), std::move(owner));
    if (callback) callback(std::move(asset));
  }

  static bool IsBlank(const std::string& key) {
    return std::all_of(key.begin(), key.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
  }

  static bool SameOwner(const std::weak_ptr<const void>& listed, const Owner& owner) {
    return !listed.owner_before(owner) && !owner.owner_before(listed);
  }

  static void AddOwner(std::vector<std::weak_ptr<const void>>& owners, const Owner& owner) {
    if (!owner) return;
    for (const auto& listed : owners)
      if (SameOwner(listed, owner)) return;
    owners.push_back(owner);
  }

  static std::unordered_map<std::string, Dependencies>& cache() {
    static std::unordered_map<std::string, Dependencies> entries;
    return entries;
  }
  static std::unordered_map<std::string, std::shared_ptr<PendingLoad>>& in_flight() {
    static std::unordered_map<std::string, std::shared_ptr<PendingLoad>> loads;
    return loads;
  }
};

// One owner's hold on one key of the shared cache at a time. Load gives up the
// key held before (unless it is the same) and asks for the new one; a load
// that a later Load or a Release has superseded is not delivered, and its
// owner is taken off its key again. Release gives up the key held, as the
// owner goes away or stops showing the asset.
template <class T>
class SharedAssetSlot {
 public:
  using Owner = typename SharedAssetLoader<T>::Owner;
  using Callback = std::function<void(std::shared_ptr<T>)>;

  SharedAssetSlot() = default;
  SharedAssetSlot(const SharedAssetSlot&) = delete;
  SharedAssetSlot& operator=(const SharedAssetSlot&) = delete;

  // Asks for the key under the owner; the callback gets the asset (null when
  // there is none) unless this load has been superseded by then.
  void Load(const std::string& key, const Owner& owner, Callback callback) {
    GiveUpUnless(key);
    auto state = state_;
    state->key = key;
    state->owner = owner;
    uint64_t load = ++state->load;
    std::weak_ptr<State> weak = state;
    std::weak_ptr<const void> weak_owner = owner;
    SharedAssetLoader<T>::LoadAssetAsync(
        key,
        [weak, weak_owner, key, load, callback = std::move(callback)](std::shared_ptr<T> asset) {
          auto held = weak.lock();
          if (held && held->load == load) {
            if (callback) callback(std::move(asset));
            return;
          }
          // Superseded: the load has listed the owner again, so it is taken
          // off unless the slot holds this key once more.
          if (!held || held->key != key) SharedAssetLoader<T>::ReleaseAsset(key, weak_owner.lock());
        },
        owner);
  }

  // Gives up the key held; a load under way is not delivered.
  void Release() {
    ++state_->load;
    GiveUpUnless({});
    state_->key.clear();
  }

  // The key asked for last; empty when none is held.
  const std::string& Key() const { return state_->key; }

 private:
  struct State {
    std::string key;
    std::weak_ptr<const void> owner;
    uint64_t load = 0;
  };

  void GiveUpUnless(const std::string& key) {
    if (state_->key.empty() || state_->key == key) return;
    SharedAssetLoader<T>::ReleaseAsset(state_->key, state_->owner.lock());
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace foundation::assets
