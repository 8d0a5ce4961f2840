#pragma once
// Whole-file reads and crash-safe writes. Every file the game writes goes
// through WriteFileAtomic (the disk writer calls it off the frame loop), so a
// crash or a full disk never leaves a half-written file in place of the old
// one. Errors are thrown as
// std::filesystem::filesystem_error carrying the path and the system's reason.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::core {

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk, renames it over the target and syncs the folder. On any failure before
// the rename the old file is untouched and the temporary file is removed.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that interrupted writes left directly in the
// folder: only names of the form WriteFileAtomic gives them
// (".<target name>.XXXXXX.tmp", X a letter or digit), and only files. Returns
// how many went; a failure is logged, never thrown, and a missing folder has
// none, nor does a folder that is a symbolic link. Waits for the current
// engine's disk writer first, whose writes have such files too.
size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// Whether the file name is one WriteFileAtomic gives its temporary files.
bool IsTemporaryFileName(std::string_view name);

// The name of the saved file that a file name belongs to: the target's name
// for a temporary file of WriteFileAtomic (".<target>.XXXXXX.tmp") and for a
// set-aside copy ("<target>.corrupt", "<target>.corrupt.<n>"), else the name
// itself.
std::string_view SavedFileNameOf(std::string_view name);

// Makes the folders from root down to the file's folder that are missing
// (root's own parents as create_directories does). Root and every folder
// below it on the way must be a real folder: a symbolic link there would
// send the save into whatever folder it points to, so it fails with
// SymlinkedFolderError() naming the link. Throws
// std::filesystem::filesystem_error. A file outside root is refused too.
void MakeSaveFolders(const std::filesystem::path& file, const std::filesystem::path& root);

// Whether the path itself (not what it points to) is a symbolic link.
bool IsSymlink(const std::filesystem::path& path);

// The largest saved file the game reads back: 16 MiB. The game's own files
// are a few kilobytes; one past this is not one of them, and loading it whole
// would stall the start or exhaust memory, so it counts as unreadable.
inline constexpr std::uintmax_t kMaxSavedFileBytes = 16u * 1024u * 1024u;

// The whole content of the file. A file of more than max_bytes is not read:
// the error's code is std::errc::file_too_large. Only a regular file is read:
// a folder fails with std::errc::is_a_directory, and a named pipe, a device
// or a socket with NotARegularFileError() at once, without waiting for a
// writer. Temporary files left by an interrupted write have their own names,
// so they are never read in place of the target.
std::string ReadFile(const std::filesystem::path& path,
                     std::uintmax_t max_bytes = std::numeric_limits<std::uintmax_t>::max());

// The error of a read whose path names something other than a regular file
// or a folder.
std::error_code NotARegularFileError();
// The error of a save whose way goes through a symbolic link (MakeSaveFolders).
std::error_code SymlinkedFolderError();

// Whether a failed open means the file is there but this process may not
// open it (permission denied), as opposed to a missing or damaged file.
bool IsAccessDenied(const std::error_code& code);

// How many set-aside copies of one saved file are kept.
inline constexpr int kKeptCorruptCopies = 3;

// Moves a saved file that cannot be read (or whatever stands in its place, a
// folder too) out of the way, so that the next save does not overwrite it and
// someone can still look at it. Waits for the current engine's disk writer
// first, so that what moves is the newest content. The newest copy is "<file>.corrupt", older
// ones "<file>.corrupt.1" and "<file>.corrupt.2"; a fourth drops the oldest.
// A folder is never deleted to make room: when the oldest copy is a folder
// with content, nothing moves and the error is thrown. Returns where the file
// went; throws std::filesystem::filesystem_error and leaves the file in place
// when it cannot be moved.
std::filesystem::path SetAsideCorruptFile(const std::filesystem::path& path);

}  // namespace platform::core
