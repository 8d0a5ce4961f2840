// Reading the level document at start-up: JSON text to records, and records to parsed levels,
// for a document of 10,000 levels made from a few sample levels of each kind; and the road the
// game takes, the one-pass index of the document and a level read from it when asked for.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/game_level.hpp"
#include "game/levels/level_document.hpp"

namespace {

using game::levels::GameLevel;
using game::levels::LevelDocument;
using game::levels::ParseLevelDocument;
using game::levels::RemoteLevelDataObject;

constexpr int kLevelCount = 10000;

const char* const kSampleLevels[] = {
    R"({"orderNum": 1, "balance": 1, "stages": [
      {"stage": [{"stage": 0, "clueNumber": 0, "clueType": "quote", "answer": "well",
        "text": "<q>Benjamin Franklin</q><s0>Well</s0> <s1>done</s1> is better than <s2>well</s2> <s3>said</s3>."}]},
      {"stage": [{"stage": 1, "clueNumber": 1, "answer": "done", "text": "Finished"}]},
      {"stage": [{"stage": 2, "clueNumber": 2, "answer": "dell", "text": "A small valley"},
                 {"stage": 2, "clueNumber": 3, "answer": "well", "text": "Source of water"}]},
      {"stage": [{"stage": 3, "clueNumber": 4, "answer": "sell", "text": "Trade for money"},
                 {"stage": 3, "clueNumber": 5, "answer": "said", "text": "Spoken"}]}]})",
    R"({"orderNum": 2, "balance": 2, "stages": [
      {"stage": [{"stage": 0, "clueNumber": 0, "clueType": "decode", "answer": "xqzw",
        "text": "<q>Seneca</q><s0>XQZWKLMP</s0><s1>Luck</s1> is what happens when <s2>preparation</s2> meets <s3>opportunity</s3>."}]},
      {"stage": [{"stage": 1, "clueNumber": 1, "answer": "luck", "text": "Fortune"}]},
      {"stage": [{"stage": 2, "clueNumber": 2, "answer": "preparation", "text": "Getting ready"}]},
      {"stage": [{"stage": 3, "clueNumber": 3, "answer": "opportunity", "text": "A chance"}]}]})",
    R"({"orderNum": 3, "balance": 3, "stages": [
      {"stage": [{"stage": 0, "clueNumber": 0, "clueType": "brain_riddle", "answer": ""}]},
      {"stage": [{"stage": 1, "clueNumber": 1, "answer": "piano",
        "text": "<s><t>What has many keys but cannot open a lock?</t><p>riddle_piano</p><p>riddle_piano_hidden</p><h><t>It makes music</t><p>hint_note</p></h><h><t>Black and white</t></h></s>"}]},
      {"stage": [{"stage": 2, "clueNumber": 2, "answer": "echo",
        "text": "<s><t>I speak without a mouth. What am I?</t><p>riddle_echo</p><h><t>Mountains</t></h></s>"}]}]})",
};

std::string MakeDocument() {
  std::vector<nlohmann::json> samples;
  for (const char* sample : kSampleLevels) samples.push_back(nlohmann::json::parse(sample));
  nlohmann::json levels = nlohmann::json::array();
  for (int i = 0; i < kLevelCount; ++i) {
    nlohmann::json level = samples[i % samples.size()];
    level["orderNum"] = i + 1;
    level["balance"] = i + 1;
    levels.push_back({{"level", std::move(level)}});
  }
  nlohmann::json document = {
      {"data", {{"levels", {{{"locale", "EN"}, {"levels", std::move(levels)}}}}}}};
  return document.dump();
}

std::vector<std::shared_ptr<const GameLevel>> ParseLevels(const RemoteLevelDataObject& document) {
  std::vector<std::shared_ptr<const GameLevel>> parsed;
  for (const auto& language : document.data.levels) {
    if (language.locale != "EN") continue;
    parsed.reserve(language.levels.size());
    for (const auto& entry : language.levels) {
      if (entry.level) parsed.push_back(std::make_shared<const GameLevel>(entry.level));
    }
    break;
  }
  return parsed;
}

// The whole road: document text to playable levels.
void BM_LevelDocumentTextToLevels(benchmark::State& state) {
  const std::string text = MakeDocument();
  for (auto _ : state) {
    auto document = ParseLevelDocument(text);
    if (!document) {
      state.SkipWithError("the generated document did not parse");
      return;
    }
    auto levels = ParseLevels(*document);
    benchmark::DoNotOptimize(levels.data());
  }
  state.SetItemsProcessed(state.iterations() * kLevelCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LevelDocumentTextToLevels)->Unit(benchmark::kMillisecond);

// The mark-up parser alone, on records already read.
void BM_LevelRecordsToLevels(benchmark::State& state) {
  const auto document = ParseLevelDocument(MakeDocument());
  if (!document) {
    state.SkipWithError("the generated document did not parse");
    return;
  }
  for (auto _ : state) {
    auto levels = ParseLevels(*document);
    benchmark::DoNotOptimize(levels.data());
  }
  state.SetItemsProcessed(state.iterations() * kLevelCount);
}
BENCHMARK(BM_LevelRecordsToLevels)->Unit(benchmark::kMillisecond);

// The index pass: document text to where each level lies, without records.
void BM_LevelDocumentIndex(benchmark::State& state) {
  const std::string text = MakeDocument();
  for (auto _ : state) {
    auto document = LevelDocument::FromText(text);
    if (!document->Readable()) {
      state.SkipWithError("the generated document did not index");
      return;
    }
    benchmark::DoNotOptimize(document->Languages().data());
  }
  state.SetItemsProcessed(state.iterations() * kLevelCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LevelDocumentIndex)->Unit(benchmark::kMillisecond);

// One level read from the indexed document and parsed, as a level start asks for it.
void BM_LevelDocumentReadOneLevel(benchmark::State& state) {
  auto document = LevelDocument::FromText(MakeDocument());
  const auto* english = document->FindLanguage("EN");
  if (!english || english->levels.size() != kLevelCount) {
    state.SkipWithError("the generated document did not index");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    auto record = document->ReadLevel(english->levels[next]);
    next = (next + 7919) % english->levels.size();
    if (!record) {
      state.SkipWithError("a level did not read");
      return;
    }
    GameLevel level(std::move(record));
    benchmark::DoNotOptimize(level.LevelInfo);
  }
}
BENCHMARK(BM_LevelDocumentReadOneLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
