#pragma once
// A playable level parsed from its authored record, the texts the screens show for it, and the
// tag mark-up parser that produces them.
//
// Mark-up, as authored in step texts: "q" elements hold the author; "s0", "s1", ... the
// segments of a quote ("s0" holds the code of a decode level); riddle stages are "s" elements
// holding "t" (text), "p" (picture name) and "h" (hint) elements, each hint holding "t" and "p".

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/levels/level_document.hpp"
#include "game/levels/level_types.hpp"
#include "game/levels/remote_level.hpp"

namespace game::levels {

struct HintInfo {
  std::vector<std::string> descriptions;
  std::vector<std::string> pictureNames;

  // The first entry, or empty text.
  std::string Description() const;
  std::string PictureName() const;
};

struct StageInfo {
  // Start text of the level field for this stage.
  std::string initialFieldText;
  // Display texts; exactly one on quote and decode levels.
  std::vector<std::string> descriptions;
  // Riddle levels: the first is the visible picture, the second the hidden one.
  std::vector<std::string> pictureNames;
  // Riddle levels; none (not empty) when the stage has no hint.
  std::optional<std::vector<HintInfo>> hintInfos;

  std::string Description() const;
  std::string PictureName() const;
};

struct LevelInfo {
  // Set by the quote and decode builders; empty on riddle levels.
  std::string author;
  std::vector<StageInfo> stageInfos;
};

class GameLevel {
 public:
  // Parses the level at once. `remoteLevel` must not be null.
  explicit GameLevel(std::shared_ptr<const levels::RemoteLevel> remoteLevel);

  // Kind from the intro step; quote when it cannot be determined.
  levels::LevelType LevelType = levels::LevelType::quote;
  // Set before any validation, so even a rejected level keeps its id.
  int LevelBalanceId = 0;
  // None when the level is malformed.
  std::optional<levels::LevelInfo> LevelInfo;
  // The authored record, shared and never changed.
  std::shared_ptr<const levels::RemoteLevel> RemoteLevel;

  // Riddle kinds go to ForBrain, decode to ForDecode, quote to ForQuote; other values: none.
  static std::optional<levels::LevelInfo> GetLevelInfo(std::string_view textForParse,
                                                       levels::LevelType levelType);
  // Each yields none for empty or white-space text.
  static std::optional<levels::LevelInfo> ForQuote(std::string_view textForParse);
  static std::optional<levels::LevelInfo> ForDecode(std::string_view textForParse);
  static std::optional<levels::LevelInfo> ForBrain(std::string_view textForParse);

  // Cuts every element whose tag starts with `firstPartOfTag` (case-insensitively) out of
  // `originText` and returns their contents in document order. An element whose opening or
  // closing tag lacks its ">", or that is never closed, ends the search: it and the rest of the
  // text stay in `textWithoutEntries`.
  static std::vector<std::string> GetEntriesByTag(std::string_view originText,
                                                  std::string_view firstPartOfTag,
                                                  std::string& textWithoutEntries);

 private:
  void InitLevel();
};

// Every level of the chosen language, in authored order, over the level document's index: a
// level is read and parsed when it is first asked for, and kept while anyone holds it.
class GameLevels {
 public:
  GameLevels() = default;
  // The entries must all hold a level record of the document.
  GameLevels(std::shared_ptr<const LevelDocument> document,
             std::vector<LevelDocument::Entry> entries);

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // The balance ids in authored order.
  std::vector<int> BalanceIds() const;
  // The level at the position; null past the end or when its record cannot be read, which is
  // logged once.
  std::shared_ptr<const GameLevel> At(size_t index) const;
  // The first level with the balance id in authored order; null when there is none or its
  // record cannot be read.
  std::shared_ptr<const GameLevel> FindByBalanceId(int balanceId) const;

 private:
  std::shared_ptr<const LevelDocument> document_;
  std::vector<LevelDocument::Entry> entries_;
  // The position of each id's first level.
  std::unordered_map<int, size_t> firstOfId_;
  // The levels parsed so far, while someone holds them; and the positions that did not read.
  mutable std::vector<std::weak_ptr<const GameLevel>> parsed_;
  mutable std::vector<bool> unreadable_;
};

}  // namespace game::levels
