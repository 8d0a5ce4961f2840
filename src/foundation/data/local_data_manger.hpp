#pragma once
// Named local data files: one text per file, kept as
// <persistent data folder>/<name>.dat in the data-file stream format. The
// player's progress and the remote-configuration cache live here. The first
// use of a persistent data folder in a run removes the temporary files that
// interrupted saves left there.

#include <filesystem>
#include <optional>
#include <string>

namespace foundation::data {

// A data file that is there but that the game may not open (permission
// denied). It is not damaged, so it is not set aside: it stays as it is, and
// Save leaves it alone for the rest of the run, so that a fresh record never
// replaces what the player may still get back.
class DataFileAccessError : public std::filesystem::filesystem_error {
 public:
  using std::filesystem::filesystem_error::filesystem_error;
};

class LocalDataManger {
 public:
  static bool IsDataExist(const std::string& name);

  // Replaces the file of that name with the text, through the engine's disk
  // writer (platform/core/disk_writer.hpp): the file is written atomically
  // after the frame, a failure is logged and leaves the old file as it was,
  // and Load and IsDataExist see the new text at once. Saving into the
  // application's resources (from_resources) is not available in this build
  // and throws std::logic_error. Once writes are shut off (below), and for a
  // file that Load found it may not open, it writes nothing.
  static void Save(const std::string& name, const std::string& data, bool from_resources = false);

  // The stored text; none when the file is missing (logged as an error) or
  // holds a null root. A malformed file throws DataFileFormatError, one the
  // game may not open DataFileAccessError, and any other unreadable one, or
  // one past platform::core::kMaxSavedFileBytes,
  // std::filesystem::filesystem_error.
  static std::optional<std::string> Load(const std::string& name);

  static void DeleteData(const std::string& name);

  // Deletes every preference, saves the emptied preferences store, waits
  // until every save made so far is on disk, removes the leftover temporary
  // files and set-aside copies of the store's file, then deletes the files
  // that the game writes directly in the persistent data folder: the data
  // files ("<name>.dat"), the camera snapshot, and their temporary files and
  // set-aside copies. Every other file stays, and so do subfolders, symbolic
  // links and whatever they point to. A persistent data folder that is itself
  // a symbolic link has nothing deleted in it and throws
  // std::filesystem::filesystem_error, as do other failures.
  static void DeleteAll();

  // From now on Save writes nothing into the persistent data folder of this
  // run, until the game restarts: once the player's data has been deleted,
  // nothing may write it back before the game quits. Nothing turns writes on
  // again; a run over another persistent data folder (a test's) is not
  // affected.
  static void ShutOffWritesUntilRestart();
  static bool WritesShutOff();
};

}  // namespace foundation::data
