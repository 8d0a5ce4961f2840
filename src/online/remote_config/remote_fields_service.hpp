#pragma once
// The remote configuration facade: initialises its resolvers in priority
// order at start-up, makes the first initialised one active and answers typed
// look-ups by key through it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/remote_config/remote_config_resolver.hpp"
#include "platform/di/container.hpp"
#include "platform/task/task.hpp"

namespace online::remote_config {

class IRemoteFieldsService {
 public:
  virtual ~IRemoteFieldsService() = default;

  virtual bool IsInited() const = 0;
  virtual bool HasConnection() const = 0;
  virtual bool IsLocalCacheUse() const = 0;
  virtual platform::task::Task<void> Init() = 0;

  // The active resolver's answers (IRemoteConfigResolver): fallback is what
  // a member of the wrong kind reads as. Every implementation gives the
  // fallbacks the same defaults.
  virtual int32_t GetIntValue(const std::string& key, int32_t fallback = 0) const = 0;
  virtual int64_t GetLongValue(const std::string& key, int64_t fallback = 0) const = 0;
  virtual float GetFloatValue(const std::string& key, float fallback = 0.0f) const = 0;
  virtual double GetDoubleValue(const std::string& key, double fallback = 0.0) const = 0;
  virtual std::string GetStringValue(const std::string& key) const = 0;
  virtual bool GetBoolValue(const std::string& key, bool fallback = false) const = 0;
  virtual nlohmann::json GetJsonDocument(const std::string& key) const = 0;

  template <class T>
  T GetJsonValue(const std::string& key) const {
    return detail::JsonDocumentAs<T>(GetJsonDocument(key), key);
  }
};

class RemoteConfigService final : public IRemoteFieldsService,
                                  public std::enable_shared_from_this<RemoteConfigService> {
 public:
  using Interfaces = platform::di::Interfaces<IRemoteFieldsService>;
  using ResolverList = std::vector<std::shared_ptr<IRemoteConfigResolver>>;

  // Takes every bound resolver; having none is no error.
  static std::shared_ptr<RemoteConfigService> Create(platform::di::Resolver& resolver);

  RemoteConfigService() = default;
  explicit RemoteConfigService(ResolverList resolvers);
  ~RemoteConfigService() override;
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  // The process-wide service that typed remote values read; null until the
  // first Init has run to its end.
  static IRemoteFieldsService* Instance();

  // Sorted by ascending priority once Init has started.
  const ResolverList& Resolvers() const { return _resolvers; }

  // The flags of the active resolver; false while there is none.
  bool IsInited() const override;
  bool HasConnection() const override;
  bool IsLocalCacheUse() const override;
  // Initialises the resolvers one after another; a resolver that fails ends
  // Init with its failure, and no resolver becomes active. The service must be
  // owned by a shared pointer.
  platform::task::Task<void> Init() override;

  // The active resolver's answer; 0, false, empty or null while there is none.
  int32_t GetIntValue(const std::string& key, int32_t fallback = 0) const override;
  int64_t GetLongValue(const std::string& key, int64_t fallback = 0) const override;
  float GetFloatValue(const std::string& key, float fallback = 0.0f) const override;
  double GetDoubleValue(const std::string& key, double fallback = 0.0) const override;
  std::string GetStringValue(const std::string& key) const override;
  bool GetBoolValue(const std::string& key, bool fallback = false) const override;
  nlohmann::json GetJsonDocument(const std::string& key) const override;

 private:
  static platform::task::Task<void> InitResolvers(std::shared_ptr<RemoteConfigService> self);
  std::shared_ptr<IRemoteConfigResolver> GetActivePriorityResolver() const;

  ResolverList _resolvers;
  std::shared_ptr<IRemoteConfigResolver> _active_resolver;
};

}  // namespace online::remote_config
