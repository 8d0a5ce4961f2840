#pragma once
// The key-value preferences store: ints, floats and texts under string keys,
// kept in memory and saved as one JSON file on Save and when the engine
// quits, through the engine's disk writer. PlayerPrefs is the static facade the game calls; the
// composition root (or a test) opens the store for the persistent data folder and installs it.
//
// The file lives at <persistent data folder>/prefs/player_prefs.json, in a
// subfolder because deleting the player's data wipes the files directly in the
// persistent folder and clears this store on its own.

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/disposable.hpp"
#include "platform/core/engine.hpp"

namespace platform::prefs {

using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

class PreferencesFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of the preferences file: a JSON object with one member per key,
// each an object that names the value's kind: {"level": {"int": 3},
// "volume": {"float": 0.5}, "name": {"string": "x"}}. Floats that JSON cannot
// hold are the texts "NaN", "Infinity" and "-Infinity".
//
// Throws PreferencesFormatError for text of any other form, and for numbers
// beyond their kind.
PreferenceValues ParsePreferencesText(std::string_view text);
// Compact JSON; bytes that are not UTF-8 become U+FFFD.
std::string FormatPreferencesText(const PreferenceValues& values);

class PreferencesStore {
 public:
  // Loads the store of the persistent data folder. A missing file is an empty
  // store. A file that does not parse, cannot be read, or is past the cap for
  // saved files is set aside (core::SetAsideCorruptFile) with a warning and
  // the store starts empty. A file the game may not open (permission denied)
  // is not damaged: it stays in place, with a warning, the store starts empty
  // and its writes are shut off for the run. Temporary files that interrupted saves left in
  // the store's folder are removed first.
  static std::shared_ptr<PreferencesStore> Open(const std::filesystem::path& persistent_folder);

  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // A key of another kind reads as the default.
  int GetInt(const std::string& key, int default_value = 0) const;
  float GetFloat(const std::string& key, float default_value = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& default_value = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  // Clears the keys in memory; Save writes the empty store.
  void DeleteAll();

  // Unless writes are shut off, hands the file to the current engine's disk
  // writer, which writes it atomically after the frame and logs a failure; a
  // persistent data folder or "prefs" folder that is a symbolic link fails
  // the write (core::MakeSaveFolders).
  // With no engine running it writes at once and throws
  // std::filesystem::filesystem_error, leaving the old file in place, when it
  // fails.
  void Save();
  // Saves when the engine quits, for as long as this store lives.
  void SaveOnQuit(core::Engine& engine);

  // From now on Save, and so the save at quit, writes nothing while this store
  // lives, which is until the game restarts: once the player's data has been
  // deleted, nothing may write it back. Values still change in memory.
  void ShutOffWritesUntilRestart() { writes_shut_off_ = true; }
  bool WritesShutOff() const { return writes_shut_off_; }

  const std::filesystem::path& FilePath() const { return file_; }
  size_t Count() const { return values_.size(); }

 private:
  explicit PreferencesStore(std::filesystem::path file) : file_(std::move(file)) {}
  void Load();

  std::filesystem::path file_;
  PreferenceValues values_;
  core::DisposablePtr quit_subscription_;
  bool writes_shut_off_ = false;
};

class PlayerPrefs {
 public:
  // Installs the store the facade forwards to; null uninstalls it.
  static void SetStore(std::shared_ptr<PreferencesStore> store);
  static std::shared_ptr<PreferencesStore> CurrentStore();
  // The installed store; throws std::logic_error when there is none.
  static PreferencesStore& Store();

  static int GetInt(const std::string& key, int default_value = 0);
  static float GetFloat(const std::string& key, float default_value = 0.0f);
  static std::string GetString(const std::string& key, const std::string& default_value = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

// Opens the store of a folder and installs it for the lifetime of the object,
// putting back whatever was installed before.
class ScopedPlayerPrefs {
 public:
  explicit ScopedPlayerPrefs(const std::filesystem::path& persistent_folder);
  ~ScopedPlayerPrefs();
  ScopedPlayerPrefs(const ScopedPlayerPrefs&) = delete;
  ScopedPlayerPrefs& operator=(const ScopedPlayerPrefs&) = delete;

  PreferencesStore& Store() { return *store_; }

 private:
  std::shared_ptr<PreferencesStore> store_;
  std::shared_ptr<PreferencesStore> previous_;
};

}  // namespace platform::prefs
