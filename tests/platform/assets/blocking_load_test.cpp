// Loads finished at once by a caller that blocks on them: the load's work runs
// once, ahead of its frame, and the handle behaves as after a normal load.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/assets/assets.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using platform::assets::AssetCatalog;
using platform::assets::AsyncOperationStatus;
using platform::assets::DataAsset;
using platform::assets::Picture;

class AssetBlockingLoad : public testing_support::EngineTest {
 protected:
  AssetBlockingLoad() : catalog(std::make_unique<AssetCatalog>(content.Path())) {
    fs::create_directories(content.Path() / "data");
    std::ofstream(content.Path() / "data/a.json") << R"({"n": 1})";
  }
  ~AssetBlockingLoad() override { catalog.reset(); }

  testing_support::TempDir content;
  std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(AssetBlockingLoad, FinishesWithoutAFrameAndOnlyOnce) {
  auto handle = catalog->LoadAssetAsync<DataAsset>("data/a.json");
  auto awaited = handle.Task();
  auto asset = handle.WaitForCompletion();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->json.at("n"), 1);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
  // Whoever awaited the load heard of it at once.
  ASSERT_TRUE(awaited.IsCompletedSuccessfully());
  EXPECT_EQ(awaited.Result(), asset);
  EXPECT_EQ(engine->FrameCount(), 0);

  // The frame the load was meant for does not load it a second time: one
  // release gives the one hold back.
  Step();
  EXPECT_EQ(handle.Result(), asset);
  EXPECT_EQ(handle.WaitForCompletion(), asset);
  std::weak_ptr<DataAsset> weak = asset;
  asset.reset();
  awaited = {};
  EXPECT_TRUE(catalog->Release(weak.lock().get()));
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(handle.IsValid());
}

TEST_F(AssetBlockingLoad, GivesNullForWhatCannotBeLoaded) {
  auto missing = catalog->LoadAssetAsync<DataAsset>("data/none.json");
  EXPECT_EQ(missing.WaitForCompletion(), nullptr);
  EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
  auto wrong_type = catalog->LoadAssetAsync<Picture>("data/a.json");
  EXPECT_EQ(wrong_type.WaitForCompletion(), nullptr);
  EXPECT_EQ(wrong_type.Status(), AsyncOperationStatus::Failed);

  auto released = catalog->LoadAssetAsync<DataAsset>("data/a.json");
  released.Release();
  EXPECT_EQ(released.WaitForCompletion(), nullptr);
  EXPECT_EQ(platform::assets::AsyncOperationHandle<DataAsset>().WaitForCompletion(), nullptr);
}

TEST_F(AssetBlockingLoad, FinishedLoadOutlivesTheFrameItWasMeantFor) {
  auto handle = catalog->LoadAssetAsync<DataAsset>("data/a.json");
  ASSERT_NE(handle.WaitForCompletion(), nullptr);
  // The engine goes before its next frame: the unrun frame work must not
  // undo a load that is already done.
  engine.reset();
  EXPECT_TRUE(handle.IsValid());
  EXPECT_NE(handle.Result(), nullptr);
}

}  // namespace
