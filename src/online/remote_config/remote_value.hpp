#pragma once
// Typed configuration fields: a key and an editor-set default. Value asks the
// remote configuration when it is available and otherwise answers the
// default with a warning. Nothing is remembered between reads.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "online/remote_config/remote_fields_service.hpp"

namespace online::remote_config {

// Reading a field that has no key: a fault of the settings record that owns it.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// Each returns true when the configuration is to be asked, after logging the
// warning of the state that forbids it otherwise. Throws NullReferenceError
// for an empty key, naming the field's class.
bool CanReadRemote(const std::string& key, const std::type_info& field_type,
                   const IRemoteFieldsService* service);
}  // namespace detail

template <class T>
class RemoteValue {
 public:
  explicit RemoteValue(std::string key) : key(std::move(key)) {}
  RemoteValue(std::string key, T default_value)
      : key(std::move(key)), default_value(std::move(default_value)) {}
  virtual ~RemoteValue() = default;
  RemoteValue(const RemoteValue&) = default;
  RemoteValue& operator=(const RemoteValue&) = default;

  IRemoteFieldsService* RemoteFieldsService() const { return RemoteConfigService::Instance(); }

  // The configured value (0, false or empty when the configuration lacks the
  // key), or the default while no configuration is available or when the
  // configured value is of the wrong kind (logged as an error).
  T Value() const {
    IRemoteFieldsService* service = RemoteFieldsService();
    if (!detail::CanReadRemote(key, typeid(*this), service)) return default_value;
    return GetRemoteValue(*service);
  }

  // The configuration key.
  std::string key;
  // Used while no configuration is available.
  T default_value{};
  // Shown in the editor only; never read or written.
  T remote_value{};

 protected:
  virtual T GetRemoteValue(const IRemoteFieldsService& remote_fields_service) const = 0;
};

class RemoteBool final : public RemoteValue<bool> {
 public:
  using RemoteValue::RemoteValue;

 protected:
  bool GetRemoteValue(const IRemoteFieldsService& service) const override {
    return service.GetBoolValue(key, default_value);
  }
};

class RemoteFloat final : public RemoteValue<float> {
 public:
  using RemoteValue::RemoteValue;

 protected:
  float GetRemoteValue(const IRemoteFieldsService& service) const override {
    return service.GetFloatValue(key, default_value);
  }
};

class RemoteInt final : public RemoteValue<int32_t> {
 public:
  using RemoteValue::RemoteValue;

 protected:
  int32_t GetRemoteValue(const IRemoteFieldsService& service) const override {
    return service.GetIntValue(key, default_value);
  }
};

class RemoteLong final : public RemoteValue<int64_t> {
 public:
  using RemoteValue::RemoteValue;

 protected:
  int64_t GetRemoteValue(const IRemoteFieldsService& service) const override {
    return service.GetLongValue(key, default_value);
  }
};

class RemoteString final : public RemoteValue<std::string> {
 public:
  using RemoteValue::RemoteValue;

 protected:
  std::string GetRemoteValue(const IRemoteFieldsService& service) const override {
    return service.GetStringValue(key);
  }
};

}  // namespace online::remote_config
