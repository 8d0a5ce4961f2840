// The level parser: tag extraction, the quote, decode and riddle builders, and the set-up of a
// GameLevel from its authored record.

#include "game/levels/game_level.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/log.hpp"

namespace game::levels {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Tags are ASCII, so folding ASCII letters alone is enough and never splits a UTF-8 sequence.
size_t FindIgnoreCase(std::string_view text, std::string_view needle, size_t from) {
  if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < needle.size() && AsciiLower(text[at + i]) == AsciiLower(needle[i])) ++i;
    if (i == needle.size()) return at;
  }
  return std::string_view::npos;
}

bool Contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) joined += part;
  return joined;
}

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Spans and code are measured in characters, not bytes, so a letter of the code never gets
// split across two spans.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += IsUtf8Continuation(c) ? 0 : 1;
  return count;
}

// Bytes taken by the first `characters` characters of `text`.
size_t BytesOfFirst(std::string_view text, size_t characters) {
  size_t at = 0;
  while (at < text.size() && characters > 0) {
    ++at;
    while (at < text.size() && IsUtf8Continuation(text[at])) ++at;
    --characters;
  }
  return at;
}

// Reads the exact tag "<s" + k + ">" or "</s" + k + ">" at `at`, k written in plain decimal
// (no sign, no leading zero); -1 when there is none.
int SegmentTagAt(std::string_view text, size_t at, bool closing, size_t& tag_end) {
  size_t i = at + (closing ? 3 : 2);
  if (i > text.size() || text.substr(at, i - at) != (closing ? "</s" : "<s")) return -1;
  size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  size_t length = i - digits;
  if (length == 0 || length > 9 || (length > 1 && text[digits] == '0')) return -1;
  if (i >= text.size() || text[i] != '>') return -1;
  tag_end = i + 1;
  int k = 0;
  for (size_t d = digits; d < i; ++d) k = k * 10 + (text[d] - '0');
  return k;
}

// Replaces the segment tags of segments `first` to `count` - 1 in one pass: a shown segment is
// underlined, a hidden one stays in the layout but fully transparent until its closing tag.
// One pass gives the same text as replacing tag by tag, because two segment tags never overlap
// and no replacement forms a new one, and it keeps a text with many segments linear per stage.
template <typename IsShown>
std::string RevealSegments(std::string_view text, int first, int count, IsShown is_shown) {
  std::string out;
  out.reserve(text.size() + 32);
  size_t copied = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    size_t tag_end = 0;
    bool closing = at + 1 < text.size() && text[at + 1] == '/';
    int k = SegmentTagAt(text, at, closing, tag_end);
    if (k < first || k >= count) {
      ++at;
      continue;
    }
    out.append(text, copied, at - copied);
    bool shown = is_shown(k);
    if (closing) {
      out += shown ? "</u>" : "</u><alpha=#FF>";
    } else {
      out += shown ? "<u>" : "<u><alpha=#00>";
    }
    copied = at = tag_end;
  }
  out.append(text, copied);
  return out;
}

// Cuts the "q" elements; their joined contents are the author line.
std::string CutAuthor(std::string_view text, std::string& rest) {
  return Join(GameLevel::GetEntriesByTag(text, "q", rest));
}

// Puts the code letter for letter in place of the contents of the "<s1>" spans.
std::string PourCode(const std::string& plain, std::string code) {
  std::string poured = plain;
  size_t search = 0;
  while (true) {
    size_t open = FindIgnoreCase(poured, "<s1>", search);
    if (open == std::string::npos) {
      if (!code.empty()) poured.insert(search, code);
      return poured;
    }
    size_t content = open + 4;
    size_t close = FindIgnoreCase(poured, "</s1>", content);
    if (close == std::string::npos) return poured;
    size_t span_bytes = close - content;
    size_t piece_bytes = BytesOfFirst(code, CharacterCount({poured.data() + content, span_bytes}));
    poured.replace(content, span_bytes, code, 0, piece_bytes);
    code.erase(0, piece_bytes);
    search = content + piece_bytes;
  }
}

std::vector<std::string> CutPictures(std::string_view text) {
  std::string rest;
  return GameLevel::GetEntriesByTag(text, "p", rest);
}

}  // namespace

std::string HintInfo::Description() const {
  return descriptions.empty() ? std::string() : descriptions.front();
}

std::string HintInfo::PictureName() const {
  return pictureNames.empty() ? std::string() : pictureNames.front();
}

std::string StageInfo::Description() const {
  return descriptions.empty() ? std::string() : descriptions.front();
}

std::string StageInfo::PictureName() const {
  return pictureNames.empty() ? std::string() : pictureNames.front();
}

GameLevel::GameLevel(std::shared_ptr<const levels::RemoteLevel> remoteLevel)
    : RemoteLevel(std::move(remoteLevel)) {
  if (!RemoteLevel) throw std::invalid_argument("GameLevel needs its level record");
  InitLevel();
}

void GameLevel::InitLevel() {
  const auto& stages = RemoteLevel->stages;
  LevelBalanceId = RemoteLevel->balance;

  bool malformed = stages.empty();
  for (const auto& stage : stages) malformed = malformed || stage.steps.empty();
  if (malformed) {
    platform::core::Log::Error(
        "Что-то не так с уровнем LevelBalanceId: " + std::to_string(LevelBalanceId) + ";");
    return;
  }

  const RemoteLevelStep& intro = stages.front().steps.front();
  LevelType =
      ParseLevelType(RuleInteractTypeName(intro.clueType)).value_or(levels::LevelType::quote);

  std::string text;
  if (IsBrainLevel(LevelType)) {
    for (size_t stage = 1; stage < stages.size(); ++stage) text += stages[stage].steps.front().text;
  } else {
    text = intro.text;
  }

  LevelInfo = GetLevelInfo(text, LevelType);
  if (!LevelInfo) return;

  // The intro's answer starts play stage 1; each later stage starts with the final answer of
  // the stage before it.
  for (size_t i = 0; i < LevelInfo->stageInfos.size(); ++i) {
    const RemoteLevelStep* source = &intro;
    if (i > 0) source = &stages[std::min(i - 1, stages.size() - 1)].steps.back();
    LevelInfo->stageInfos[i].initialFieldText = source->answer;
  }
}

std::optional<LevelInfo> GameLevel::GetLevelInfo(std::string_view textForParse,
                                                 levels::LevelType levelType) {
  switch (levelType) {
    case levels::LevelType::brain_riddle:
    case levels::LevelType::brain_missing:
    case levels::LevelType::brain_find:
    case levels::LevelType::brain_MaRRs:
      return ForBrain(textForParse);
    case levels::LevelType::decode:
      return ForDecode(textForParse);
    case levels::LevelType::quote:
      return ForQuote(textForParse);
  }
  return std::nullopt;
}

std::optional<LevelInfo> GameLevel::ForQuote(std::string_view textForParse) {
  if (IsBlank(textForParse)) return std::nullopt;
  levels::LevelInfo info;
  std::string text;
  info.author = CutAuthor(textForParse, text);

  int count = 0;
  while (Contains(text, "<s" + std::to_string(count))) ++count;

  for (int j = 0; j < count; ++j) {
    info.stageInfos.emplace_back().descriptions.push_back(
        RevealSegments(text, 0, count, [j](int k) { return k <= j; }));
  }
  return info;
}

std::optional<LevelInfo> GameLevel::ForDecode(std::string_view textForParse) {
  if (IsBlank(textForParse)) return std::nullopt;
  levels::LevelInfo info;
  std::string without_author;
  info.author = CutAuthor(textForParse, without_author);

  std::string plain;
  std::string code = Join(GetEntriesByTag(without_author, "s0", plain));
  std::string poured = PourCode(plain, std::move(code));

  int count = 1;
  while (Contains(poured, "<s" + std::to_string(count))) ++count;

  // Entry 0 is the coded message, entry 1 the decoded first segment, each later entry one more.
  for (int j = 0; j < count; ++j) {
    info.stageInfos.emplace_back().descriptions.push_back(
        RevealSegments(j == 0 ? poured : plain, 1, count, [j](int k) { return k == 1 || k <= j; }));
  }
  return info;
}

std::optional<LevelInfo> GameLevel::ForBrain(std::string_view textForParse) {
  if (IsBlank(textForParse)) return std::nullopt;
  levels::LevelInfo info;
  std::string unused;
  for (const std::string& stage_text : GetEntriesByTag(textForParse, "s", unused)) {
    StageInfo& stage = info.stageInfos.emplace_back();

    std::string without_hints;
    for (const std::string& hint_text : GetEntriesByTag(stage_text, "h", without_hints)) {
      HintInfo hint;
      std::string hint_rest;
      hint.descriptions = GetEntriesByTag(hint_text, "t", hint_rest);
      hint.pictureNames = CutPictures(hint_rest);
      if (!stage.hintInfos) stage.hintInfos.emplace();
      stage.hintInfos->push_back(std::move(hint));
    }

    std::string rest;
    stage.descriptions = GetEntriesByTag(without_hints, "t", rest);
    stage.pictureNames = CutPictures(rest);
  }
  return info;
}

std::vector<std::string> GameLevel::GetEntriesByTag(std::string_view originText,
                                                    std::string_view firstPartOfTag,
                                                    std::string& textWithoutEntries) {
  // Appended rather than concatenated: GCC 12 misreads "<" + string as an overlapping copy.
  const std::string opening = std::string("<").append(firstPartOfTag);
  const std::string closing = std::string("</").append(firstPartOfTag);
  std::string text(originText);
  std::vector<std::string> entries;
  while (true) {
    size_t open = FindIgnoreCase(text, opening, 0);
    if (open == std::string::npos) break;
    // An opening tag without its ">" would otherwise never be consumed.
    size_t open_end = text.find('>', open);
    if (open_end == std::string::npos) break;
    size_t content = open_end + 1;
    size_t close = FindIgnoreCase(text, closing, content);
    if (close == std::string::npos) break;
    size_t close_end = text.find('>', close + closing.size());
    if (close_end == std::string::npos) break;
    entries.push_back(text.substr(content, close - content));
    text.erase(open, close_end + 1 - open);
  }
  textWithoutEntries = std::move(text);
  return entries;
}

GameLevels::GameLevels(std::shared_ptr<const LevelDocument> document,
                       std::vector<LevelDocument::Entry> entries)
    : document_(std::move(document)),
      entries_(std::move(entries)),
      parsed_(entries_.size()),
      unreadable_(entries_.size(), false) {
  if (!document_ && !entries_.empty())
    throw std::invalid_argument("GameLevels needs the document its entries come from");
  for (size_t i = 0; i < entries_.size(); ++i) firstOfId_.try_emplace(entries_[i].balance, i);
}

std::vector<int> GameLevels::BalanceIds() const {
  std::vector<int> ids;
  ids.reserve(entries_.size());
  for (const auto& entry : entries_) ids.push_back(entry.balance);
  return ids;
}

std::shared_ptr<const GameLevel> GameLevels::At(size_t index) const {
  if (index >= entries_.size() || unreadable_[index]) return nullptr;
  if (auto level = parsed_[index].lock()) return level;
  std::string error;
  auto record = document_->ReadLevel(entries_[index], &error);
  if (!record) {
    unreadable_[index] = true;
    platform::core::Log::Error(
        "Level " + std::to_string(entries_[index].balance) + " of " +
        (document_->Name().empty() ? "the level document" : document_->Name()) +
        " cannot be read: " + error);
    return nullptr;
  }
  auto level = std::make_shared<const GameLevel>(std::move(record));
  parsed_[index] = level;
  return level;
}

std::shared_ptr<const GameLevel> GameLevels::FindByBalanceId(int balanceId) const {
  auto it = firstOfId_.find(balanceId);
  return it == firstOfId_.end() ? nullptr : At(it->second);
}

}  // namespace game::levels
