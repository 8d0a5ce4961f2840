#pragma once
// Sources of remote configuration: the priority contract, the resolver
// interface that the configuration service drives, and the base of resolvers
// whose data is one JSON object.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/disposable.hpp"
#include "platform/core/log.hpp"
#include "platform/task/task.hpp"

namespace online::remote_config {

class IPriority {
 public:
  virtual ~IPriority() = default;
  virtual int32_t Priority() const = 0;
};

namespace detail {
// T read from a parsed JSON document, or T's default with an error line when
// the document does not convert.
template <class T>
T JsonDocumentAs(const nlohmann::json& document, const std::string& key) {
  if (document.is_null()) return T{};
  try {
    return document.get<T>();
  } catch (const std::exception& error) {
    platform::core::Log::Error("Error while trying to get [" + key + "] json value: [" +
                               error.what() + "]");
    return T{};
  }
}
}  // namespace detail

// A source of remote values. Resolvers are tried in ascending Priority.
class IRemoteConfigResolver : public IPriority {
 public:
  // Initialised at all; holds data fetched from its source in this run; holds
  // data from a local copy.
  virtual bool IsInited() const = 0;
  virtual bool HasConnection() const = 0;
  virtual bool IsLocalCacheUse() const = 0;

  virtual platform::task::Task<void> InitAsync() = 0;
  virtual platform::task::Task<void> FetchData() = 0;
  virtual void FlushLocalData() = 0;

  virtual bool IsKeyExists(const std::string& key) const = 0;
  // fallback is what a member of the wrong kind (a text that is no number, a
  // number beyond the type) reads as: the caller's default, 0 or false when
  // the caller has none. Every implementation gives the fallbacks the same
  // defaults.
  virtual int32_t GetIntValue(const std::string& key, int32_t fallback = 0) const = 0;
  virtual int64_t GetLongValue(const std::string& key, int64_t fallback = 0) const = 0;
  virtual float GetFloatValue(const std::string& key, float fallback = 0.0f) const = 0;
  virtual double GetDoubleValue(const std::string& key, double fallback = 0.0) const = 0;
  // The empty text also stands for a look-up that failed.
  virtual std::string GetStringValue(const std::string& key) const = 0;
  virtual bool GetBoolValue(const std::string& key, bool fallback = false) const = 0;
  // The member's text parsed as JSON; null when it is missing, empty or does
  // not parse (the last logged as an error).
  virtual nlohmann::json GetJsonDocument(const std::string& key) const = 0;

  template <class T>
  T GetJsonValue(const std::string& key) const {
    return detail::JsonDocumentAs<T>(GetJsonDocument(key), key);
  }
};

// A resolver whose values are the members of one JSON object, `data`. The
// subclass fetches the object and sets the flags; the look-ups live here.
class AbstractJsonResolver : public IRemoteConfigResolver, public platform::core::IDisposable {
 public:
  int32_t Priority() const override = 0;
  bool IsInited() const override = 0;
  virtual void SetIsInited(bool value) = 0;
  bool HasConnection() const override = 0;
  virtual void SetHasConnection(bool value) = 0;
  bool IsLocalCacheUse() const override = 0;
  virtual void SetIsLocalCacheUse(bool value) = 0;
  platform::task::Task<void> InitAsync() override = 0;
  platform::task::Task<void> FetchData() override = 0;
  void FlushLocalData() override = 0;
  void Dispose() override {}

  bool IsKeyExists(const std::string& key) const final;
  // A missing member yields 0 (false), and so does a look-up without a
  // configuration object, after its error line; a member that does not
  // convert yields the fallback after its error line. A text that spells a
  // number or true or false reads as that value (ValueSpelledBy).
  int32_t GetIntValue(const std::string& key, int32_t fallback = 0) const final;
  int64_t GetLongValue(const std::string& key, int64_t fallback = 0) const final;
  float GetFloatValue(const std::string& key, float fallback = 0.0f) const final;
  double GetDoubleValue(const std::string& key, double fallback = 0.0) const final;
  bool GetBoolValue(const std::string& key, bool fallback = false) const final;
  // A missing member yields the empty text, and so does a failure, which is
  // logged as an error naming the key.
  std::string GetStringValue(const std::string& key) const final;
  nlohmann::json GetJsonDocument(const std::string& key) const final;

 protected:
  // Null until the subclass sets it; an object once there is configuration.
  nlohmann::json data;
};

}  // namespace online::remote_config
