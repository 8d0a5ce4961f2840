#include "foundation/data/local_data_manger.hpp"

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>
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

// Whether a file directly in the persistent data folder is one the game
// writes there: a data file ("<name>.dat"), the camera snapshot
// (foundation/snapshot), or a temporary file or set-aside copy of one of them.
bool IsOwnFileName(std::string_view name) {
  std::string_view saved = platform::core::SavedFileNameOf(name);
  constexpr std::string_view kDataExtension = ".dat";
  return (saved.size() > kDataExtension.size() && saved.ends_with(kDataExtension)) ||
         saved == "snapshot.png";
}

// Removes the regular files directly in the folder whose names pass the
// test; links and folders stay, and so does everything a link points to.
void RemoveOwnFiles(const fs::path& folder, const std::function<bool(std::string_view)>& own) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory)
      throw fs::filesystem_error("Could not list", folder, ec);
    return;
  }
  std::vector<fs::path> files;
  for (const auto& entry : it) {
    std::error_code type_error;
    if (entry.symlink_status(type_error).type() == fs::file_type::regular &&
        own(entry.path().filename().native()))
      files.push_back(entry.path());
  }
  // A file swapped for a link since the listing: remove unlinks the link
  // itself, never what it points to.
  for (const auto& file : files) fs::remove(file);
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
  // The data folder itself may not be a symbolic link that takes the file
  // elsewhere.
  platform::core::SaveFile(path, EncodeDataFileStream(data), DataFolder());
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
  fs::path folder = DataFolder();
  // Whatever a link in place of the data folder points to is not the game's
  // to delete; the stores never write through one either.
  if (platform::core::IsSymlink(folder))
    throw fs::filesystem_error("Will not delete the data in", folder,
                               platform::core::SymlinkedFolderError());
  // The store's folder keeps the emptied store, but what interrupted saves
  // and set-aside copies left there holds the player's data too.
  const fs::path store_file = platform::prefs::PlayerPrefs::Store().FilePath();
  const fs::path store_folder = store_file.parent_path();
  if (!platform::core::IsSymlink(store_folder)) {
    const std::string store_name = store_file.filename().native();
    RemoveOwnFiles(store_folder, [&store_name](std::string_view name) {
      return name != store_name && platform::core::SavedFileNameOf(name) == store_name;
    });
  }
  RemoveOwnFiles(folder, IsOwnFileName);
}

void LocalDataManger::ShutOffWritesUntilRestart() {
  ShutOffFolders().insert(platform::core::Application::persistentDataPath());
}

bool LocalDataManger::WritesShutOff() {
  return ShutOffFolders().contains(platform::core::Application::persistentDataPath());
}

}  // namespace foundation::data
