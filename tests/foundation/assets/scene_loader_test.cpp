// Scene loads by name through the asset catalogue: alone, next to the loaded
// scenes, left inactive until activated, and by a name no scene has.

#include "foundation/assets/scene_loader.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace {

using foundation::assets::SceneLoader;
using platform::assets::AssetCatalog;
using platform::assets::AssetLoadError;
using platform::assets::LoadSceneMode;
using platform::core::GameObject;

class SceneLoaderTest : public testing_support::EngineTest {
 protected:
  SceneLoaderTest() : catalog(content.Path()) {
    engine->RegisterScene(0, "Startup", [this] {
      ++builds["Startup"];
      GameObject::Create("splash");
    });
    engine->RegisterScene(1, "Game", [this] {
      ++builds["Game"];
      GameObject::Create("board");
    });
    engine->LoadSceneNow(0);
    splash = engine->ActiveScene().roots.front();
    sub = engine->OnSceneLoaded().Subscribe(
        [this](const std::string& name) { loaded.push_back(name); });
  }

  testing_support::TempDir content;
  AssetCatalog catalog;
  std::map<std::string, int> builds;
  std::vector<std::string> loaded;
  std::shared_ptr<GameObject> splash;
  platform::core::DisposablePtr sub;
};

TEST_F(SceneLoaderTest, SingleLoadReplacesTheLoadedSceneOnALaterFrame) {
  auto task = SceneLoader::LoadScene("Game");
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(builds["Game"], 0);
  Step();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  auto scene = task.Result();
  EXPECT_EQ(scene->Name(), "Game");
  EXPECT_EQ(scene->BuildIndex(), 1);
  EXPECT_TRUE(scene->IsActivated());
  EXPECT_FALSE(splash->IsAlive());
  EXPECT_EQ(engine->ActiveScene().name, "Game");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

TEST_F(SceneLoaderTest, AdditiveLoadKeepsTheActiveScene) {
  auto task = SceneLoader::LoadScene("Game", LoadSceneMode::Additive);
  Step();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result()->Mode(), LoadSceneMode::Additive);
  EXPECT_TRUE(splash->IsAlive());
  EXPECT_EQ(engine->ActiveScene().name, "Startup");
  ASSERT_EQ(engine->AdditiveScenes().size(), 1u);
  EXPECT_EQ(engine->AdditiveScenes().front().roots.front()->Name(), "board");
}

TEST_F(SceneLoaderTest, SceneLoadedInactiveIsBuiltOnlyWhenActivated) {
  auto task = SceneLoader::LoadScene("Game", LoadSceneMode::Single, false);
  Step();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  auto scene = task.Result();
  EXPECT_FALSE(scene->IsActivated());
  EXPECT_EQ(builds["Game"], 0);
  EXPECT_TRUE(splash->IsAlive());

  auto activation = scene->ActivateAsync();
  auto again = scene->ActivateAsync();
  EXPECT_FALSE(activation.IsCompleted());
  Step();
  EXPECT_TRUE(activation.IsCompletedSuccessfully());
  EXPECT_TRUE(again.IsCompletedSuccessfully());
  EXPECT_TRUE(scene->IsActivated());
  EXPECT_EQ(builds["Game"], 1);
  EXPECT_FALSE(splash->IsAlive());
  EXPECT_TRUE(scene->ActivateAsync().IsCompletedSuccessfully());
  Step();
  EXPECT_EQ(builds["Game"], 1);
}

TEST_F(SceneLoaderTest, NameThatNoSceneHasFailsTheLoad) {
  for (const char* name : {"Lobby", "game", ""}) {
    SCOPED_TRACE(name);
    auto task = SceneLoader::LoadScene(name);
    Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), AssetLoadError);
  }
  EXPECT_TRUE(splash->IsAlive());
  EXPECT_TRUE(loaded.empty());
}

}  // namespace
