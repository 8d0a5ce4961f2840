#include "foundation/data/local_data_manger.hpp"

#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include "foundation/data/data_file_stream.hpp"
#include "platform/core/disk_writer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace foundation::data {
namespace {

namespace fs = std::filesystem;

// The first use of a persistent data folder in a run removes the temporary
// files that saves interrupted in an earlier run left there. Keyed by folder,
// so that each test's run over its own folder is a start of its own.
void RemoveLeftoversOnFirstUse(const std::string& folder) {
  static std::set<std::string> cleaned;
  if (cleaned.insert(folder).second) platform::core::RemoveLeftoverTemporaries(folder);
}

fs::path DataFolder() {
  const std::string& folder = platform::core::Application::persistentDataPath();
  RemoveLeftoversOnFirstUse(folder);
  return folder;
}

std::string FilePath(const std::string& name) {
  return DataFolder().string() + "/" + name + ".dat";
}

// Keyed by folder rather than one flag, so that each test's run over its own
// folder starts with writes on, as a restarted game does.
std::set<std::string>& ShutOffFolders() {
  static std::set<std::string> folders;
  return folders;
}

// The files of this run that Load may not open, by full path; Save leaves
// them alone until the game restarts.
std::set<std::string>& LeftAloneFiles() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

bool LocalDataManger::IsDataExist(const std::string& name) {
  return platform::core::SavedFileExists(FilePath(name));
}

void LocalDataManger::Save(const std::string& name, const std::string& data, bool from_resources) {
  if (from_resources)
    throw std::logic_error("Saving data into the application's resources is not supported");
  if (WritesShutOff()) return;
  std::string path = FilePath(name);
  if (LeftAloneFiles().contains(path)) return;
  platform::core::SaveFile(path, EncodeDataFileStream(data));
}

std::optional<std::string> LocalDataManger::Load(const std::string& name) {
  std::string path = FilePath(name);
  if (!IsDataExist(name)) {
    platform::core::Log::Error("File doesn't exist " + path);
    return std::nullopt;
  }
  std::string bytes;
  try {
    bytes = platform::core::ReadSavedFile(path);
  } catch (const fs::filesystem_error& e) {
    if (!platform::core::IsAccessDenied(e.code())) throw;
    LeftAloneFiles().insert(path);
    throw DataFileAccessError("Could not open", path, e.code());
  }
  try {
    return DecodeDataFileStream(bytes);
  } catch (const DataFileFormatError& e) {
    throw DataFileFormatError(path + ": " + e.what());
  }
}

void LocalDataManger::DeleteData(const std::string& name) {
  platform::core::RemoveSavedFile(FilePath(name));
}

void LocalDataManger::DeleteAll() {
  platform::prefs::PlayerPrefs::DeleteAll();
  // Without this the deleted keys come back from the file on the next start.
  platform::prefs::PlayerPrefs::Save();
  // Every save made so far, the emptied store's too, is on disk before the
  // files go, so none of them lands after the deletion.
  platform::core::FlushSavedFiles();
  // The store's folder is not emptied, but what interrupted saves left there
  // holds the player's data too.
  platform::core::RemoveLeftoverTemporaries(
      platform::prefs::PlayerPrefs::Store().FilePath().parent_path());

  fs::path folder = DataFolder();
  if (!fs::exists(folder)) return;
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(entry.path());
  for (auto& file : files) fs::remove(file);
}

void LocalDataManger::ShutOffWritesUntilRestart() {
  ShutOffFolders().insert(platform::core::Application::persistentDataPath());
}

bool LocalDataManger::WritesShutOff() {
  return ShutOffFolders().contains(platform::core::Application::persistentDataPath());
}

}  // namespace foundation::data
