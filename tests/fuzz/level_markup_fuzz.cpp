// Feeds arbitrary bytes to the level parser, both as the mark-up of a level of every kind and as
// a level document: it must finish, and what it builds must keep the shape the screens expect.
// The document's index must agree with the whole-document reader on every level it finds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/levels/game_level.hpp"
#include "game/levels/level_document.hpp"
#include "platform/core/log.hpp"

namespace {

using namespace game::levels;

void CheckShape(const LevelInfo& info, LevelType type) {
  for (const StageInfo& stage : info.stageInfos) {
    if (!IsBrainLevel(type) && stage.descriptions.size() != 1) __builtin_trap();
    // A hint list exists only once it has a hint.
    if (stage.hintInfos && stage.hintInfos->empty()) __builtin_trap();
  }
}

void ParseMarkup(std::string_view text) {
  for (int kind = 0; kind <= 5; ++kind) {
    auto type = static_cast<LevelType>(kind);
    if (auto info = GameLevel::GetLevelInfo(text, type)) CheckShape(*info, type);
  }
  for (const char* tag : {"q", "s", "s0", "h", "t", "p"}) {
    std::string rest;
    size_t kept = 0;
    for (const auto& entry : GameLevel::GetEntriesByTag(text, tag, rest)) kept += entry.size();
    // Extraction only ever removes text.
    if (kept + rest.size() > text.size()) __builtin_trap();
  }
}

void ParseDocument(std::string_view text) {
  if (auto document = ParseLevelDocument(text)) {
    for (const auto& language : document->data.levels) {
      for (const auto& entry : language.levels) {
        if (!entry.level) continue;
        GameLevel level(entry.level);
        if (level.LevelBalanceId != entry.level->balance) __builtin_trap();
        if (level.LevelInfo) CheckShape(*level.LevelInfo, level.LevelType);
      }
    }
  }
  // A single level record, as it sits inside the document.
  auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) return;
  auto record = std::make_shared<RemoteLevel>();
  try {
    from_json(json, *record);
  } catch (const nlohmann::json::exception&) {
    return;
  }
  GameLevel level(record);
  if (level.LevelInfo) CheckShape(*level.LevelInfo, level.LevelType);
}

void IndexDocument(std::string_view text) {
  auto whole = ParseLevelDocument(text);
  auto index = LevelDocument::FromText(std::string(text));
  if (!index->Readable()) return;
  // Every level the index finds reads as a record with the id the index gave it.
  for (const auto& language : index->Languages())
    for (const auto& entry : language.levels)
      if (auto record = index->ReadLevel(entry); record && record->balance != entry.balance)
        __builtin_trap();
  if (!whole) return;
  // Where both read the document, they read the same languages and levels.
  const auto& languages = index->Languages();
  if (languages.size() != whole->data.levels.size()) __builtin_trap();
  for (size_t l = 0; l < languages.size(); ++l) {
    const auto& expected = whole->data.levels[l];
    if (languages[l].locale != expected.locale) __builtin_trap();
    if (languages[l].levels.size() != expected.levels.size()) __builtin_trap();
    for (size_t i = 0; i < expected.levels.size(); ++i) {
      const auto& entry = languages[l].levels[i];
      if (entry.HasLevel() != (expected.levels[i].level != nullptr)) __builtin_trap();
      if (!entry.HasLevel()) continue;
      auto record = index->ReadLevel(entry);
      if (!record || record->balance != expected.levels[i].level->balance ||
          record->stages.size() != expected.levels[i].level->stages.size())
        __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Malformed levels are logged; the fuzzer's own output should stay readable.
  static const bool quiet = (platform::core::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseMarkup(text);
  ParseDocument(text);
  IndexDocument(text);
  return 0;
}
