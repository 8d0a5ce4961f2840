// The preferences store: its JSON text, opening and loading (with unreadable
// files set aside), the typed getters and setters, saving, and the static
// PlayerPrefs facade over the store in use.

#include "platform/prefs/player_prefs.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/disk_writer.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/json_numbers/json_numbers.hpp"

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;
using core::Log;
using nlohmann::json;

// Each entry is an object with one member naming its kind, so that a float
// that happens to be whole still reads back as a float.
constexpr const char* kInt = "int";
// These kind names are part of the saved format: changing one makes ParsePreferencesText reject
// every file that holds an entry under the old name.
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

// JSON has no form for these, and writing them as null would lose the kind.
json FloatToJson(float value) {
  // FloatFromJson matches these three texts exactly, so both functions must change together.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Widening to double is exact, so the value narrows back to the same float: 0.1f is written as
  // 0.10000000149011612 and reads back as 0.1f.
  return static_cast<double>(value);
}

// Every format fault leaves through this one exception type, which Load catches. Being noreturn,
// it lets FloatFromJson end without a return value.
[[noreturn]] void Malformed(const std::string& why) {
  throw PreferencesFormatError(why);
}

float FloatFromJson(const json& value) {
  if (value.is_number()) {
    double number = value.get<double>();
    // Compared as a double before the cast, because narrowing a value outside float's range is
    // undefined. A stored 1e39 stops here, since the largest float is about 3.4e38.
    if (std::fabs(number) > std::numeric_limits<float>::max())
      Malformed("a float entry holds " + value.dump() + ", beyond a float");
    return static_cast<float>(number);
  }
  if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (value == "Infinity") return std::numeric_limits<float>::infinity();
  if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
  Malformed("a float entry holds " + value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Empty until SetStore is called. Ownership is shared, so a ScopedPlayerPrefs can keep the earlier
// store alive while another is in use.
std::shared_ptr<PreferencesStore> g_store;

}  // namespace

// All or nothing: a single bad entry throws, and the entries already read are lost with the local
// map.
PreferenceValues ParsePreferencesText(std::string_view text) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    Malformed(e.what());
  }
  if (!root.is_object()) Malformed("the top level is not an object");
  PreferenceValues values;
  for (auto& [key, entry] : root.items()) {
    if (!entry.is_object() || entry.size() != 1)
      Malformed("entry \"" + key + "\" is not an object with one kind");
    const std::string& kind = entry.begin().key();
    const json& value = entry.begin().value();
    // A number that is no int, such as 2147483648 or 3.0 under "int", gives none here. The kind
    // then matches neither branch below, so the entry ends in Malformed instead of being cut to
    // fit.
    std::optional<int> number = kind == kInt ? json_numbers::IntegerAs<int>(value) : std::nullopt;
    if (number) {
      values.emplace(key, *number);
    } else if (kind == kFloat) {
      values.emplace(key, FloatFromJson(value));
    } else if (kind == kString && value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else {
      Malformed("entry \"" + key + "\" has an unknown kind or a bad value");
    }
  }
  return values;
}

// An empty map gives "{}", which ParsePreferencesText reads back as no entries.
std::string FormatPreferencesText(const PreferenceValues& values) {
  json root = json::object();
  for (auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value)) {
      // The double braces matter: a list holding one pair that starts with a string becomes an
      // object, so 5 is stored as {"int":5}. Single braces would make the array ["int",5], which
      // the parser refuses.
      root[key] = {{kInt, *i}};
    } else if (auto* f = std::get_if<float>(&value)) {
      root[key] = {{kFloat, FloatToJson(*f)}};
    } else {
      root[key] = {{kString, std::get<std::string>(value)}};
    }
  }
  // Bytes that are not UTF-8 become U+FFFD rather than making every later
  // save fail.
  return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::shared_ptr<PreferencesStore> PreferencesStore::Open(const fs::path& persistent_folder) {
  std::shared_ptr<PreferencesStore> store(
      new PreferencesStore(persistent_folder / "prefs" / "player_prefs.json"));
  core::RemoveLeftoverTemporaries(store->file_.parent_path());
  store->Load();
  return store;
}

// The quit callback holds a bare this, so the subscription must end before the store does.
PreferencesStore::~PreferencesStore() {
  if (quit_subscription_) quit_subscription_->Dispose();
}

void PreferencesStore::Load() {
  if (!core::SavedFileExists(file_)) return;
  std::string problem;
  try {
    // The assignment happens only once the whole text has parsed, so values_ never holds half a
    // file.
    values_ = ParsePreferencesText(core::ReadSavedFile(file_));
    return;
  } catch (const PreferencesFormatError& e) {
    problem = std::string("is corrupt (") + e.what() + ")";
  } catch (const fs::filesystem_error& e) {
    // Tested before the general path below, which would try to move the file.
    if (core::IsAccessDenied(e.code())) {
      // Not damaged: what it holds may come back once the game may read it,
      // so this run neither moves it nor saves over it.
      values_.clear();
      // Save returns early on this flag, while the getters and setters go on working in memory.
      writes_shut_off_ = true;
      Log::Warning("Preferences file " + file_.string() + " cannot be opened (" +
                   e.code().message() +
                   "); it is left in place, and the preferences start empty and are not saved "
                   "in this run");
      return;
    }
    problem = std::string("cannot be read (") + e.code().message() + ")";
  }
  // The file is moved, never overwritten, so whatever it still holds can be
  // recovered by hand, and the game starts every time.
  values_.clear();
  try {
    fs::path aside = core::SetAsideCorruptFile(file_);
    Log::Warning("Preferences file " + file_.string() + " " + problem + "; it is kept as " +
                 aside.string() + " and the preferences start empty");
  } catch (const fs::filesystem_error& e) {
    Log::Warning("Preferences file " + file_.string() + " " + problem +
                 "; the preferences start empty. Could not set aside " + file_.string() + ": " +
                 e.code().message());
  }
}

// Kinds are never converted: after SetFloat("hp", 3), GetInt("hp", 7) answers 7, as if the key
// were missing.
int PreferencesStore::GetInt(const std::string& key, int default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : default_value;
}

float PreferencesStore::GetFloat(const std::string& key, float default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : default_value;
}

std::string PreferencesStore::GetString(const std::string& key,
                                        const std::string& default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : default_value;
}

// Replaces the kind as well as the value, and changes memory only; the file stays as it was until
// Save.
void PreferencesStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
}
void PreferencesStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
}
void PreferencesStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

// True for an entry of any kind, so a getter of another kind may still answer its default.
bool PreferencesStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}
void PreferencesStore::DeleteKey(const std::string& key) {
  values_.erase(key);
}
void PreferencesStore::DeleteAll() {
  values_.clear();
}

// Writes the whole map, not just what changed. A failure in SaveFile reaches the caller.
void PreferencesStore::Save() {
  if (writes_shut_off_) return;
  // Neither the persistent data folder nor "prefs" may be a symbolic link
  // that would take the file elsewhere.
  core::SaveFile(file_, FormatPreferencesText(values_), file_.parent_path().parent_path());
}

void PreferencesStore::SaveOnQuit(core::Engine& engine) {
  // Dropping the earlier subscription keeps repeated calls from saving several times at quit.
  if (quit_subscription_) quit_subscription_->Dispose();
  quit_subscription_ = engine.OnQuitting().Subscribe([this] {
    // Caught here so that a failed save does not throw into the engine's quit notification.
    try {
      Save();
    } catch (const std::exception& e) {
      Log::Error(std::string("Could not save the preferences at quit: ") + e.what());
    }
  });
}

// An empty pointer is accepted; ScopedPlayerPrefs relies on that to restore a state with no store.
void PlayerPrefs::SetStore(std::shared_ptr<PreferencesStore> store) {
  g_store = std::move(store);
}

std::shared_ptr<PreferencesStore> PlayerPrefs::CurrentStore() {
  return g_store;
}

// The static calls below go through here, so without a store even a getter throws instead of
// answering its default.
PreferencesStore& PlayerPrefs::Store() {
  if (!g_store) throw std::logic_error("No preferences store is open");
  return *g_store;
}

int PlayerPrefs::GetInt(const std::string& key, int default_value) {
  return Store().GetInt(key, default_value);
}
float PlayerPrefs::GetFloat(const std::string& key, float default_value) {
  return Store().GetFloat(key, default_value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& default_value) {
  return Store().GetString(key, default_value);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
  Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) {
  return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Store().DeleteAll();
}
void PlayerPrefs::Save() {
  Store().Save();
}

// Both members are set before SetStore runs, so if Open throws, the store in use stays in place.
ScopedPlayerPrefs::ScopedPlayerPrefs(const fs::path& persistent_folder)
    : store_(PreferencesStore::Open(persistent_folder)), previous_(PlayerPrefs::CurrentStore()) {
  PlayerPrefs::SetStore(store_);
}

// Nested scopes must end in reverse order, or a later one puts back a store whose scope is over.
// Nothing is saved here: changes since the last Save are lost with the store.
ScopedPlayerPrefs::~ScopedPlayerPrefs() {
  PlayerPrefs::SetStore(previous_);
}

}  // namespace platform::prefs
