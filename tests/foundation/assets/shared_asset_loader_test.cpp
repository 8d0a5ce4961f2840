// The shared asset cache: owner counting, stale entries, bad and missing
// keys, independent caches per type, joined overlapping loads, and releases
// that never free an asset still in use; and one owner's slot, which gives up
// the key it held when it asks for another.

#include "foundation/assets/shared_asset_loader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/assets/asset_provider.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using foundation::assets::AssetProvider;
using foundation::assets::SharedAssetLoader;
using foundation::assets::SharedAssetSlot;
using platform::assets::AssetCatalog;
using platform::assets::DataAsset;
using platform::core::Engine;
using platform::core::LogLevel;
using platform::task::Task;

// A second asset type, loaded from the same JSON files.
struct Wrapped {
  std::shared_ptr<DataAsset> data;
};

using DataLoader = SharedAssetLoader<DataAsset>;
using WrappedLoader = SharedAssetLoader<Wrapped>;

class SharedAssetLoaderTest : public testing_support::EngineTest {
 protected:
  SharedAssetLoaderTest() : catalog(content.Path()) {
    catalog.RegisterConversion<Wrapped, DataAsset>([](const std::shared_ptr<DataAsset>& data) {
      return std::make_shared<Wrapped>(Wrapped{data});
    });
    Write("LevelPictures/moon.json", R"({"name": "moon"})");
    Write("LevelPictures/sun.json", R"({"name": "sun"})");
    DataLoader::ForceReleaseAllAssets();
    WrappedLoader::ForceReleaseAllAssets();
  }
  ~SharedAssetLoaderTest() override {
    DataLoader::ForceReleaseAllAssets();
    WrappedLoader::ForceReleaseAllAssets();
  }

  void Write(const std::string& key, const std::string& text) {
    fs::create_directories((content.Path() / key).parent_path());
    std::ofstream(content.Path() / key) << text;
  }

  template <class T>
  std::shared_ptr<T> Await(const Task<std::shared_ptr<T>>& task) {
    EXPECT_TRUE(engine->StepUntil([&] { return task.IsCompleted(); }, 20));
    return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
  }

  std::shared_ptr<DataAsset> Load(const std::string& key, const DataLoader::Owner& owner) {
    return Await(DataLoader::LoadAssetAsync(key, owner));
  }

  testing_support::TempDir content;
  AssetCatalog catalog;
  std::shared_ptr<int> image_a = std::make_shared<int>(1);
  std::shared_ptr<int> image_b = std::make_shared<int>(2);
};

TEST_F(SharedAssetLoaderTest, FirstLoadEndsOnALaterFrameAndCachedLoadsAnswerAtOnce) {
  auto first = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_a);
  EXPECT_FALSE(first.IsCompleted());
  auto asset = Await(first);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->json.at("name"), "moon");
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);

  auto second = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_b);
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), asset);
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 2u);

  // The same owner asking again is listed once.
  auto again = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_a);
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 2u);
}

TEST_F(SharedAssetLoaderTest, NullOwnerMakesOrReusesTheEntryWithoutBeingListed) {
  ASSERT_NE(Load("LevelPictures/moon.json", nullptr), nullptr);
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 0u);

  auto reused = DataLoader::LoadAssetAsync("LevelPictures/moon.json", nullptr);
  EXPECT_TRUE(reused.IsCompleted());
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 0u);
}

TEST_F(SharedAssetLoaderTest, OnlyTheLastOwnersReleaseGivesTheAssetBack) {
  std::weak_ptr<DataAsset> weak = Load("LevelPictures/moon.json", image_a);
  Load("LevelPictures/moon.json", image_b);
  auto stranger = std::make_shared<int>(3);

  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_a);
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));
  // An owner that is not listed changes nothing while others remain.
  DataLoader::ReleaseAsset("LevelPictures/moon.json", stranger);
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
  EXPECT_FALSE(weak.expired());

  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
  // The handle went back to the catalogue, so nothing holds the asset now.
  EXPECT_TRUE(weak.expired());

  // Releasing a key that is not cached changes nothing.
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  DataLoader::ReleaseAsset("LevelPictures/sun.json", image_a);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(SharedAssetLoaderTest, EntryWithoutOwnersGoesWithAnyReleaseOfItsKey) {
  Load("LevelPictures/moon.json", nullptr);
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_a);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
}

TEST_F(SharedAssetLoaderTest, OwnersThatWentAwayCountAsNullOnRelease) {
  auto short_lived = std::make_shared<int>(4);
  Load("LevelPictures/moon.json", short_lived);
  Load("LevelPictures/moon.json", image_a);
  short_lived.reset();

  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_a);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
}

TEST_F(SharedAssetLoaderTest, BlankKeysAnswerNullWithTheNullKeyError) {
  for (const char* key : {"", " ", " \t\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(key)));
    log->Clear();
    auto task = DataLoader::LoadAssetAsync(key, image_a);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"Asset key is null!"});

    log->Clear();
    DataLoader::ReleaseAsset(key, image_a);
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"Asset key is null!"});
  }
}

TEST_F(SharedAssetLoaderTest, KeysTheCatalogueLacksForTheTypeAnswerNull) {
  Write("settings/readme.txt", "not an asset");
  for (const char* key : {"LevelPictures/none.json", "settings/readme.txt", "../outside.json"}) {
    SCOPED_TRACE(key);
    log->Clear();
    EXPECT_EQ(Load(key, image_a), nullptr);
    EXPECT_FALSE(DataLoader::IsCached(key));
    EXPECT_EQ(log->Messages(LogLevel::Error),
              std::vector<std::string>{"Asset key " + std::string(key) + " dont exist!"});
  }
}

TEST_F(SharedAssetLoaderTest, LoadThatFailsMakesNoEntryAndLogsNothing) {
  Write("LevelPictures/broken.json", "{ not json");
  EXPECT_EQ(Load("LevelPictures/broken.json", image_a), nullptr);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/broken.json"));
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(SharedAssetLoaderTest, EachTypeHasItsOwnCache) {
  auto data = Load("LevelPictures/moon.json", image_a);
  auto wrapped = Await(WrappedLoader::LoadAssetAsync("LevelPictures/moon.json", image_b));
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->data->json.at("name"), "moon");
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
  EXPECT_EQ(WrappedLoader::OwnerCount("LevelPictures/moon.json"), 1u);

  WrappedLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(WrappedLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));
  WrappedLoader::ForceReleaseAllAssets();
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));
}

TEST_F(SharedAssetLoaderTest, OverlappingLoadsOfOneKeyAreJoined) {
  auto first = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_a);
  auto second = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());
  std::weak_ptr<DataAsset> weak = Await(first);
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), weak.lock());
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 2u);

  // One entry with one handle for both: the first release keeps the asset,
  // the last gives back the only hold, and no orphaned load keeps it.
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_a);
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
  first = {};
  second = {};
  EXPECT_TRUE(weak.expired());
}

TEST_F(SharedAssetLoaderTest, JoinedLoadsOfAMissingKeyAllAnswerNullWithOneError) {
  auto first = DataLoader::LoadAssetAsync("LevelPictures/none.json", image_a);
  auto second = DataLoader::LoadAssetAsync("LevelPictures/none.json", image_b);
  EXPECT_EQ(Await(first), nullptr);
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), nullptr);
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  // Nothing is left waiting: the next load starts afresh.
  log->Clear();
  EXPECT_EQ(Load("LevelPictures/none.json", image_a), nullptr);
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST_F(SharedAssetLoaderTest, ReleaseNeverFreesAnAssetStillInUse) {
  // A user without an owner listing still holds the asset it was given.
  auto in_use = Load("LevelPictures/moon.json", nullptr);
  Load("LevelPictures/moon.json", image_a);
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_a);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_EQ(in_use->json.at("name"), "moon");

  auto also_in_use = Load("LevelPictures/sun.json", image_b);
  DataLoader::ForceReleaseAllAssets();
  EXPECT_EQ(also_in_use->json.at("name"), "sun");
}

TEST_F(SharedAssetLoaderTest, StaleEntryIsDroppedAndTheKeyLoadedAgain) {
  std::weak_ptr<DataAsset> old = Load("LevelPictures/moon.json", image_a);
  // Someone hands the asset back to the catalogue behind the cache's back.
  AssetProvider::Release(old.lock());
  EXPECT_TRUE(old.expired());
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));

  auto reload = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(reload.IsCompleted());
  auto fresh = Await(reload);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->json.at("name"), "moon");
  // The stale entry's owners went with it.
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
}

TEST_F(SharedAssetLoaderTest, CallbackFormCallsBackWithTheResultOnALaterFrame) {
  std::vector<std::shared_ptr<DataAsset>> answers;
  DataLoader::LoadAssetAsync(
      "LevelPictures/moon.json",
      [&](std::shared_ptr<DataAsset> asset) { answers.push_back(asset); }, image_a);
  DataLoader::LoadAssetAsync(
      "LevelPictures/none.json",
      [&](std::shared_ptr<DataAsset> asset) { answers.push_back(asset); }, image_a);
  DataLoader::LoadAssetAsync("LevelPictures/sun.json", nullptr, image_a);
  EXPECT_TRUE(answers.empty());
  Step(5);
  // The missing key answers first, with null; the picture follows.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], nullptr);
  ASSERT_NE(answers[1], nullptr);
  EXPECT_EQ(answers[1]->json.at("name"), "moon");
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/sun.json"));
}

TEST_F(SharedAssetLoaderTest, EngineEndingMidLoadLeavesNoLoadToWaitFor) {
  auto first = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_a);
  auto joined = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_b);
  engine.reset();
  EXPECT_FALSE(first.IsCompletedSuccessfully());
  EXPECT_FALSE(joined.IsCompletedSuccessfully());

  engine = std::make_unique<Engine>();
  auto again = DataLoader::LoadAssetAsync("LevelPictures/moon.json", image_a);
  ASSERT_NE(Await(again), nullptr);
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
}

// The slot of an image that shows one picture after another.
TEST_F(SharedAssetLoaderTest, ASlotGivesUpTheKeyItHeldAndASharedAssetStays) {
  SharedAssetSlot<DataAsset> slot_a;
  std::vector<std::string> got;
  auto record = [&got](std::shared_ptr<DataAsset> asset) {
    got.push_back(asset ? asset->json.at("name").get<std::string>() : "null");
  };
  slot_a.Load("LevelPictures/moon.json", image_a, record);
  ASSERT_TRUE(engine->StepUntil([&] { return got.size() == 1; }, 20));
  std::weak_ptr<DataAsset> moon =
      DataLoader::LoadAssetAsync("LevelPictures/moon.json", nullptr).Result();
  // The same key again keeps its entry: it answers at once from the cache.
  slot_a.Load("LevelPictures/moon.json", image_a, record);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);

  // Another owner shows the moon too: it stays while that owner holds it.
  Load("LevelPictures/moon.json", image_b);
  slot_a.Load("LevelPictures/sun.json", image_a, record);
  ASSERT_TRUE(engine->StepUntil([&] { return got.size() == 3; }, 20));
  EXPECT_EQ(got.back(), "sun");
  EXPECT_TRUE(DataLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
  DataLoader::ReleaseAsset("LevelPictures/moon.json", image_b);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_TRUE(moon.expired()) << "nothing holds the moon any more";

  slot_a.Release();
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/sun.json"));
  EXPECT_TRUE(slot_a.Key().empty());
}

TEST_F(SharedAssetLoaderTest, ASlotsSupersededLoadIsNotDeliveredAndLeavesNoOwnerBehind) {
  SharedAssetSlot<DataAsset> slot;
  std::vector<std::string> got;
  auto record = [&got](std::shared_ptr<DataAsset> asset) {
    got.push_back(asset ? asset->json.at("name").get<std::string>() : "null");
  };
  // Asked for the moon, then the sun before the moon has come.
  slot.Load("LevelPictures/moon.json", image_a, record);
  slot.Load("LevelPictures/sun.json", image_a, record);
  engine->StepSeconds(0.2);
  EXPECT_EQ(got, std::vector<std::string>{"sun"});
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/sun.json"), 1u);

  // A release while a load is under way: nothing is delivered or kept.
  slot.Load("LevelPictures/moon.json", image_a, record);
  slot.Release();
  engine->StepSeconds(0.2);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/moon.json"));
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/sun.json"));

  // Moon, sun, moon again before either came: the moon is delivered once and kept.
  slot.Load("LevelPictures/moon.json", image_a, record);
  slot.Load("LevelPictures/sun.json", image_a, record);
  slot.Load("LevelPictures/moon.json", image_a, record);
  engine->StepSeconds(0.2);
  EXPECT_EQ(got, (std::vector<std::string>{"sun", "moon"}));
  EXPECT_EQ(DataLoader::OwnerCount("LevelPictures/moon.json"), 1u);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/sun.json"));

  // A slot that goes away with its load under way leaves nothing either.
  {
    SharedAssetSlot<DataAsset> gone;
    gone.Load("LevelPictures/sun.json", image_b, record);
  }
  engine->StepSeconds(0.2);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_FALSE(DataLoader::IsCached("LevelPictures/sun.json"));
}

}  // namespace
