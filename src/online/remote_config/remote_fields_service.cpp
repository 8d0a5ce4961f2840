#include "online/remote_config/remote_fields_service.hpp"

#include <algorithm>

namespace online::remote_config {
namespace {

IRemoteFieldsService* instance = nullptr;

bool Sorter(const std::shared_ptr<IRemoteConfigResolver>& left,
            const std::shared_ptr<IRemoteConfigResolver>& right) {
  return left->Priority() < right->Priority();
}

}  // namespace

std::shared_ptr<RemoteConfigService> RemoteConfigService::Create(platform::di::Resolver& resolver) {
  return std::make_shared<RemoteConfigService>(resolver.ResolveAll<IRemoteConfigResolver>());
}

RemoteConfigService::RemoteConfigService(ResolverList resolvers)
    : _resolvers(std::move(resolvers)) {
  std::erase(_resolvers, nullptr);
}

RemoteConfigService::~RemoteConfigService() {
  // Values read after the service is gone fall back to their defaults instead
  // of reaching freed memory.
  if (instance == this) instance = nullptr;
}

IRemoteFieldsService* RemoteConfigService::Instance() {
  return instance;
}

bool RemoteConfigService::IsInited() const {
  return _active_resolver && _active_resolver->IsInited();
}

bool RemoteConfigService::HasConnection() const {
  return _active_resolver && _active_resolver->HasConnection();
}

bool RemoteConfigService::IsLocalCacheUse() const {
  return _active_resolver && _active_resolver->IsLocalCacheUse();
}

platform::task::Task<void> RemoteConfigService::Init() {
  return InitResolvers(shared_from_this());
}

platform::task::Task<void> RemoteConfigService::InitResolvers(
    std::shared_ptr<RemoteConfigService> self) {
  std::sort(self->_resolvers.begin(), self->_resolvers.end(), Sorter);
  // A copy, so the walk does not depend on the list staying as it is.
  ResolverList resolvers = self->_resolvers;
  for (auto& resolver : resolvers) co_await resolver->InitAsync();
  self->_active_resolver = self->GetActivePriorityResolver();
  instance = self.get();
}

std::shared_ptr<IRemoteConfigResolver> RemoteConfigService::GetActivePriorityResolver() const {
  for (auto& resolver : _resolvers)
    if (resolver->IsInited()) return resolver;
  return nullptr;
}

int32_t RemoteConfigService::GetIntValue(const std::string& key, int32_t fallback) const {
  return _active_resolver ? _active_resolver->GetIntValue(key, fallback) : 0;
}

int64_t RemoteConfigService::GetLongValue(const std::string& key, int64_t fallback) const {
  return _active_resolver ? _active_resolver->GetLongValue(key, fallback) : 0;
}

float RemoteConfigService::GetFloatValue(const std::string& key, float fallback) const {
  return _active_resolver ? _active_resolver->GetFloatValue(key, fallback) : 0.0f;
}

double RemoteConfigService::GetDoubleValue(const std::string& key, double fallback) const {
  return _active_resolver ? _active_resolver->GetDoubleValue(key, fallback) : 0.0;
}

std::string RemoteConfigService::GetStringValue(const std::string& key) const {
  return _active_resolver ? _active_resolver->GetStringValue(key) : std::string();
}

bool RemoteConfigService::GetBoolValue(const std::string& key, bool fallback) const {
  return _active_resolver && _active_resolver->GetBoolValue(key, fallback);
}

nlohmann::json RemoteConfigService::GetJsonDocument(const std::string& key) const {
  return _active_resolver ? _active_resolver->GetJsonDocument(key) : nlohmann::json();
}

}  // namespace online::remote_config
