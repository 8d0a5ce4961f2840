// The preferences store: kinds survive a save and a reopen, nothing reaches the
// disk before Save or quit, and a corrupt file is set aside rather than lost.

#include "platform/prefs/player_prefs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/file_io.hpp"
#include "support/denied_reads.hpp"
#include "support/engine_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using platform::core::LogLevel;
using platform::core::ReadFile;
using platform::prefs::PlayerPrefs;
using platform::prefs::PreferencesStore;
using platform::prefs::ScopedPlayerPrefs;

class PrefsStore : public testing_support::EngineTest {
 protected:
  fs::path Folder() const { return engine->App().persistent_data_path; }
  fs::path File() const { return Folder() / "prefs" / "player_prefs.json"; }
  std::shared_ptr<PreferencesStore> Open() { return PreferencesStore::Open(Folder()); }
  void WriteRaw(const std::string& text) {
    fs::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary) << text;
  }
};

TEST_F(PrefsStore, EveryKindSurvivesSaveAndReopen) {
  auto store = Open();
  store->SetInt("min", std::numeric_limits<int>::min());
  store->SetInt("max", std::numeric_limits<int>::max());
  store->SetFloat("whole", 2.0f);
  store->SetFloat("tenth", 0.1f);
  store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->SetFloat("-inf", -std::numeric_limits<float>::infinity());
  store->SetString("text", "h\u00e9llo \"q\"\n");
  store->SetString("empty", "");
  store->Save();
  EXPECT_EQ(store->FilePath(), File());

  auto again = Open();
  EXPECT_EQ(again->Count(), 8u);
  EXPECT_EQ(again->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(again->GetInt("max"), std::numeric_limits<int>::max());
  // A whole float stays a float, not an int.
  EXPECT_EQ(again->GetFloat("whole", -1), 2.0f);
  EXPECT_EQ(again->GetInt("whole", -1), -1);
  EXPECT_EQ(again->GetFloat("tenth"), 0.1f);
  EXPECT_TRUE(std::isnan(again->GetFloat("nan")));
  EXPECT_EQ(again->GetFloat("-inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(again->GetString("text"), "h\u00e9llo \"q\"\n");
  EXPECT_TRUE(again->HasKey("empty"));
  EXPECT_EQ(again->GetString("empty", "d"), "");
}

TEST_F(PrefsStore, ReadingAKeyAsAnotherKindGivesTheDefault) {
  auto store = Open();
  store->SetInt("i", 7);
  store->SetFloat("f", 1.5f);
  store->SetString("s", "12");
  EXPECT_EQ(store->GetString("i", "dflt"), "dflt");
  EXPECT_EQ(store->GetFloat("i", -1), -1);
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("f", "dflt"), "dflt");
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetFloat("s", -1), -1);
  EXPECT_EQ(store->GetInt("absent", 42), 42);
  // Setting another kind replaces the entry.
  store->SetString("i", "now text");
  EXPECT_EQ(store->GetInt("i", -1), -1);
  EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_F(PrefsStore, NothingReachesDiskBeforeSave) {
  auto store = Open();
  store->SetInt("level", 3);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(Open()->HasKey("level"));
  store->Save();
  EXPECT_EQ(Open()->GetInt("level"), 3);
}

TEST_F(PrefsStore, DeleteKeyAndDeleteAllTakeEffectOnSave) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "3");
  store->Save();
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  store->Save();
  auto reopened = Open();
  EXPECT_FALSE(reopened->HasKey("a"));
  EXPECT_EQ(reopened->GetInt("b"), 2);

  reopened->DeleteAll();
  EXPECT_EQ(reopened->Count(), 0u);
  reopened->Save();
  EXPECT_EQ(Open()->Count(), 0u);
}

TEST_F(PrefsStore, SavesWhenTheEngineQuits) {
  auto store = Open();
  store->SaveOnQuit(*engine);
  store->SetInt("at_quit", 9);
  engine->Quit();
  EXPECT_EQ(Open()->GetInt("at_quit"), 9);
}

TEST_F(PrefsStore, QuitAfterTheStoreIsGoneDoesNothing) {
  auto store = Open();
  store->SaveOnQuit(*engine);
  store->SetInt("x", 1);
  store.reset();
  engine->Quit();
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsStore, WritesShutOffUntilRestartLeaveTheFileAsItWas) {
  auto store = Open();
  store->SetInt("kept", 1);
  store->Save();
  Flush();
  std::string on_disk = ReadFile(File());
  store->SaveOnQuit(*engine);
  EXPECT_FALSE(store->WritesShutOff());

  store->ShutOffWritesUntilRestart();
  EXPECT_TRUE(store->WritesShutOff());
  store->SetInt("later", 2);
  store->DeleteKey("kept");
  store->Save();
  engine->Quit();

  EXPECT_EQ(ReadFile(File()), on_disk);
  // Values still change in memory for the rest of the run.
  EXPECT_EQ(store->GetInt("later"), 2);
  EXPECT_FALSE(store->HasKey("kept"));
  // A restarted game opens a store that writes again.
  auto restarted = Open();
  EXPECT_FALSE(restarted->WritesShutOff());
  restarted->SetInt("after_restart", 3);
  restarted->Save();
  EXPECT_EQ(Open()->GetInt("after_restart"), 3);
}

TEST_F(PrefsStore, WritesShutOffBeforeTheFirstSaveCreateNoFile) {
  auto store = Open();
  store->ShutOffWritesUntilRestart();
  store->SetString("s", "x");
  store->Save();
  EXPECT_FALSE(fs::exists(File().parent_path()));
}

TEST_F(PrefsStore, FailedSaveIsLoggedNotThrownAndAgainAtQuit) {
  auto store = Open();
  // A non-empty folder under the file's name makes the rename fail.
  fs::create_directories(File() / "blocker");
  store->SetInt("x", 2);
  EXPECT_NO_THROW(store->Save());
  Flush();
  auto errors = log->Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Could not save " + File().string() + ": ", 0), 0u) << errors[0];

  log->Clear();
  store->SaveOnQuit(*engine);
  engine->Quit();
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not save " + File().string()));
  EXPECT_TRUE(fs::is_directory(File() / "blocker"));
}

TEST_F(PrefsStore, WithoutAnEngineSavesAreWrittenAtOnceAndFailuresThrown) {
  testing_support::TempDir folder;
  engine.reset();
  ASSERT_EQ(platform::core::Engine::TryCurrent(), nullptr);
  auto store = PreferencesStore::Open(folder.Path());
  store->SetInt("k", 1);
  store->Save();
  EXPECT_EQ(ReadFile(store->FilePath()), "{\"k\":{\"int\":1}}");
  fs::remove(store->FilePath());
  fs::create_directories(store->FilePath() / "blocker");
  EXPECT_THROW(store->Save(), fs::filesystem_error);
}

TEST_F(PrefsStore, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  const char* cases[] = {
      "{\"a\":{\"int\":1}",                    // cut short
      "[1,2,3]",                               // not an object
      "{\"a\":5}",                             // entry without a kind
      "{\"a\":{\"int\":\"5\"}}",               // int kind holding text
      "{\"a\":{\"int\":3000000000}}",          // beyond int
      "{\"a\":{\"int\":1,\"string\":\"x\"}}",  // two kinds
      "{\"a\":{\"float\":1e300}}",             // beyond float
      "{\"a\":{\"double\":1.0}}",              // unknown kind
      "{\"a\":{\"string\":\"\xff\xfe\"}}",     // not UTF-8
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    fs::remove_all(Folder() / "prefs");
    log->Clear();
    WriteRaw(text);
    auto store = Open();
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "is corrupt"));
    fs::path aside = File();
    aside += ".corrupt";
    EXPECT_EQ(ReadFile(aside), text);
    EXPECT_FALSE(fs::exists(File()));
    store->SetInt("fresh", 1);
    store->Save();
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
  }
}

TEST_F(PrefsStore, UnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"a folder in its place", [this] { fs::create_directories(File() / "inside"); }},
      // Opening a named pipe for reading would wait for a writer for ever.
      {"a named pipe in its place",
       [this] {
         fs::create_directories(File().parent_path());
         ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
       }},
      // Sparse, so it takes no disk; one byte past the cap for saved files.
      {"a file too big to load",
       [this] {
         WriteRaw("{}");
         fs::resize_file(File(), platform::core::kMaxSavedFileBytes + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder() / "prefs");
    log->Clear();
    c.make();
    std::shared_ptr<PreferencesStore> store;
    ASSERT_NO_THROW(store = Open());
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Preferences file " + File().string() + " cannot be read"));
    fs::path aside = File();
    aside += ".corrupt";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(File()));
    store->SetInt("fresh", 1);
    store->Save();
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
  }
}

// A file of another user, say: not damaged, so neither moved nor replaced by
// this run's values.
TEST_F(PrefsStore, AFileThatMayNotBeOpenedStaysAsItIs) {
  const std::string text = "{\"level\":{\"int\":7}}";
  WriteRaw(text);
  {
    testing_support::DeniedReads denied(File(), data_dir.Path());
    ASSERT_TRUE(denied.Works());
    auto store = Open();
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_TRUE(store->WritesShutOff());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Preferences file " + File().string() +
                                                     " cannot be opened (Permission denied); "
                                                     "it is left in place"));
    store->SetInt("level", 1);
    store->Save();
    Flush();
  }
  EXPECT_EQ(ReadFile(File()), text);
  EXPECT_FALSE(fs::exists(File().string() + ".corrupt"));
  EXPECT_EQ(Open()->GetInt("level"), 7);
}

TEST_F(PrefsStore, EveryCorruptFileKeepsItsOwnCopy) {
  WriteRaw("{\"first\":");
  Open();
  WriteRaw("{\"second\":");
  Open();
  fs::path aside = File();
  aside += ".corrupt";
  EXPECT_EQ(ReadFile(aside), "{\"second\":");
  EXPECT_EQ(ReadFile(aside.string() + ".1"), "{\"first\":");
}

TEST_F(PrefsStore, TextThatIsNotUtf8DoesNotBlockSaving) {
  auto store = Open();
  store->SetString("bad",
                   "a\xff"
                   "b");
  store->SetInt("good", 5);
  ASSERT_NO_THROW(store->Save());
  auto again = Open();
  EXPECT_EQ(again->GetString("bad"),
            "a\uFFFD"
            "b");
  EXPECT_EQ(again->GetInt("good"), 5);
}

TEST_F(PrefsStore, LeftoverTemporaryFileIsIgnoredAndRemovedAtOpen) {
  WriteRaw("{\"k\":{\"int\":4}}");
  fs::path leftover = File().parent_path() / ".player_prefs.json.Zz9yX8.tmp";
  std::ofstream(leftover) << "{\"k\":";
  auto store = Open();
  EXPECT_EQ(store->GetInt("k"), 4);
  EXPECT_FALSE(log->Contains(LogLevel::Warning, "corrupt"));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PrefsStore, FacadeNeedsAnInstalledStoreAndScopeRestoresThePrevious) {
  PlayerPrefs::SetStore(nullptr);
  EXPECT_THROW(PlayerPrefs::GetInt("k"), std::logic_error);
  {
    ScopedPlayerPrefs outer(Folder());
    PlayerPrefs::SetInt("k", 1);
    {
      testing_support::TempDir other;
      ScopedPlayerPrefs inner(other.Path());
      EXPECT_FALSE(PlayerPrefs::HasKey("k"));
      PlayerPrefs::SetString("s", "inner");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::SetFloat("f", 0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
  }
  EXPECT_EQ(PlayerPrefs::CurrentStore(), nullptr);
  EXPECT_EQ(PreferencesStore::Open(Folder())->GetFloat("f"), 0.25f);
}

}  // namespace
