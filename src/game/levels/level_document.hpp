#pragma once
// LevelDocument: the authored level document read once, front to back, into an index of where
// each language's level records lie, with no tree of the levels kept; a level's record is read
// from the document when it is asked for. A document of ten thousand levels costs its index (a
// few bytes a level), not its records.
//
// The index pass checks the document's outer shape as the whole-document reader does (the
// records around the levels, the locales and each level's "balance"); what a level holds besides
// its id is checked when the level is read, so a level with a wrong field fails on its own.
// A document opened from a file is indexed on a worker thread, so the game's first frames do not
// wait for it; every question to the document waits for the index. Reads of levels happen on the
// caller's thread.

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/remote_level.hpp"

namespace game::levels {

class LevelDocument {
 public:
  // One entry of a language's "levels" array.
  struct Entry {
    // The bytes of the entry's level record in the document; a length of 0 for an entry without
    // a level record.
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    // The record's "balance" (1 when it has none).
    int balance = 1;

    bool HasLevel() const { return length > 0; }
  };
  struct Language {
    std::string locale;
    std::vector<Entry> levels;
  };

  // Indexes a document held in memory, at once.
  static std::shared_ptr<LevelDocument> FromText(std::string text, std::string name = {});
  // Starts indexing the file on a worker thread; level records are read from the file later.
  static std::shared_ptr<LevelDocument> OpenFile(std::filesystem::path file, std::string name = {});

  ~LevelDocument();
  LevelDocument(const LevelDocument&) = delete;
  LevelDocument& operator=(const LevelDocument&) = delete;

  // What the document was opened as (the asset key), for messages.
  const std::string& Name() const { return name_; }
  // False when the document is not JSON or does not have the document's shape; Error() then
  // says why.
  bool Readable() const;
  const std::string& Error() const;
  // Every language entry, in document order; empty for a document that does not read.
  const std::vector<Language>& Languages() const;
  // The first language entry of the locale; null when there is none.
  const Language* FindLanguage(std::string_view locale) const;

  // Reads the entry's level record, as the whole-document reader reads it. Null for an entry
  // without a level, or when the record cannot be read (`error` then says why).
  std::shared_ptr<const RemoteLevel> ReadLevel(const Entry& entry,
                                               std::string* error = nullptr) const;

  struct Index {
    bool readable = false;
    std::string error;
    std::vector<Language> languages;
  };

 private:
  LevelDocument() = default;
  const Index& Wait() const;
  bool ReadRecordText(const Entry& entry, std::string& out, std::string* error) const;

  std::string name_;
  // Set for a document from memory.
  std::string text_;
  // Set for a document from a file.
  std::filesystem::path file_;
  std::shared_future<Index> index_;
};

}  // namespace game::levels
