// One-shot loads by reference, typed reference and address, awaited and
// blocking, built-in resources, release, and the key set behind IsAddressed.

#include "foundation/assets/asset_provider.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/engine_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using foundation::assets::AssetProvider;
using platform::assets::AssetCatalog;
using platform::assets::AssetLoadError;
using platform::assets::AssetReference;
using platform::assets::AssetReferenceT;
using platform::assets::DataAsset;
using platform::assets::Picture;
using platform::assets::Template;
using platform::core::GameObject;

// Checks the static AssetProvider against a catalogue built over a temporary folder, with
// templates registered under ids and files written under their relative paths. The provider is
// never handed a catalogue; it answers from the one the fixture, or later a test, has created.
// Asynchronous loads finish only after Step, while blocking ones answer within the call. A missing
// asset is an error for the first kind and null for the second.
constexpr const char* kLobbyGuid = "194f6de2dca24f045b6e33817988f8b7";
constexpr const char* kWinGuid = "26895675b5023d248ad51030fe38f45a";

// The factory captures the name by value, since it is kept in the template and runs after this
// function has returned.
Template Named(const std::string& name) {
  return Template(name, [name](const std::shared_ptr<GameObject>& parent) {
    return GameObject::Create(name, parent);
  });
}

class AssetProviderTest : public testing_support::EngineTest {
 protected:
  AssetProviderTest() : catalog(content.Path()) {}

  // The parent folders are made first because opening a stream does not create them. The temporary
  // stream closes at the end of its statement, so the text is on disk before a load looks for it.
  void Write(const std::string& key, const std::string& text) {
    fs::create_directories((content.Path() / key).parent_path());
    std::ofstream(content.Path() / key) << text;
  }

  // Declared before the catalogue, because members are built in this order and the catalogue's
  // constructor needs the folder's path.
  testing_support::TempDir content;
  AssetCatalog catalog;
};

TEST_F(AssetProviderTest, LoadsByReferenceTypedReferenceAndAddressOnALaterFrame) {
  catalog.RegisterTemplate(kLobbyGuid, Named("LobbyScreen"));

  auto by_reference = AssetProvider::LoadAddressedAssetAsync<Template>(AssetReference(kLobbyGuid));
  auto by_typed =
      AssetProvider::LoadAddressedAssetAsync<Template>(AssetReferenceT<Template>(kLobbyGuid));
  auto by_address = AssetProvider::LoadAddressedAssetAsync<Template>(kLobbyGuid);
  EXPECT_FALSE(by_reference.IsCompleted());
  EXPECT_FALSE(by_typed.IsCompleted());
  EXPECT_FALSE(by_address.IsCompleted());

  Step();
  for (const auto* task : {&by_reference, &by_typed, &by_address}) {
    ASSERT_TRUE(task->IsCompletedSuccessfully());
    EXPECT_EQ(task->Result()->Name(), "LobbyScreen");
  }
  // Equal pointers, not just equal names: both loads of one key share a single asset.
  EXPECT_EQ(by_reference.Result(), by_address.Result());
}

TEST_F(AssetProviderTest, LoadThatFindsNoAssetFailsWithTheAssetSystemsError) {
  catalog.RegisterTemplate(kLobbyGuid, Named("LobbyScreen"));
  // Two different failures: the first id was never registered, while the second is registered but
  // holds a Template where a Picture is asked for.
  auto unknown = AssetProvider::LoadAddressedAssetAsync<Template>(AssetReference(kWinGuid));
  auto wrong_type = AssetProvider::LoadAddressedAssetAsync<Picture>(AssetReference(kLobbyGuid));
  Step();
  ASSERT_TRUE(unknown.IsFaulted());
  EXPECT_THROW(unknown.Result(), AssetLoadError);
  ASSERT_TRUE(wrong_type.IsFaulted());
  EXPECT_THROW(wrong_type.Result(), AssetLoadError);
}

TEST_F(AssetProviderTest, BlockingLoadsAnswerAtOnceAndNullForWhatIsNotThere) {
  catalog.RegisterTemplate(kLobbyGuid, Named("LobbyScreen"));
  Write("data/a.json", R"({"n": 1})");

  auto by_reference = AssetProvider::LoadAddressedAsset<Template>(AssetReference(kLobbyGuid));
  auto by_typed =
      AssetProvider::LoadAddressedAsset<Template>(AssetReferenceT<Template>(kLobbyGuid));
  auto by_address = AssetProvider::LoadAddressedAsset<DataAsset>("data/a.json");
  ASSERT_NE(by_reference, nullptr);
  EXPECT_EQ(by_reference->Name(), "LobbyScreen");
  EXPECT_EQ(by_typed, by_reference);
  ASSERT_NE(by_address, nullptr);
  EXPECT_EQ(by_address->json.at("n"), 1);
  // No frame has run so far, so the blocking loads cannot have depended on one.
  EXPECT_EQ(engine->FrameCount(), 0);

  // A later asynchronous load shares what the blocking one loaded.
  auto later = AssetProvider::LoadAddressedAssetAsync<DataAsset>("data/a.json");
  Step();
  EXPECT_EQ(later.Result(), by_address);

  // Null covers an unregistered id, an asset of another type and a file that does not exist.
  EXPECT_EQ(AssetProvider::LoadAddressedAsset<Template>(AssetReference(kWinGuid)), nullptr);
  EXPECT_EQ(AssetProvider::LoadAddressedAsset<Picture>(AssetReference(kLobbyGuid)), nullptr);
  EXPECT_EQ(AssetProvider::LoadAddressedAsset<DataAsset>("data/none.json"), nullptr);
}

TEST_F(AssetProviderTest, ReleaseHandsTheAssetBack) {
  Write("data/a.json", "{}");
  auto task = AssetProvider::LoadAddressedAssetAsync<DataAsset>("data/a.json");
  Step();
  std::weak_ptr<DataAsset> weak = task.Result();
  // Dropping the task removes the test's own strong reference. The asset must still be alive after
  // that, which shows that the asset system holds it until Release.
  task = {};
  ASSERT_FALSE(weak.expired());
  AssetProvider::Release(weak.lock());
  EXPECT_TRUE(weak.expired());
}

TEST_F(AssetProviderTest, BuiltInResourcesOfTheRequestedType) {
  Write("resources/levels/one.json", R"({"n": 1})");
  Write("resources/levels/two.json", R"({"n": 2})");

  // The path leaves out both the resources folder and the extension: "levels/one" finds
  // resources/levels/one.json.
  auto found = AssetProvider::LoadResourceAsset<DataAsset>("levels/one");
  auto wrong_type = AssetProvider::LoadResourceAsset<Picture>("levels/one");
  EXPECT_FALSE(found.IsCompleted());
  Step();
  ASSERT_TRUE(found.IsCompletedSuccessfully());
  EXPECT_EQ(found.Result()->json.at("n"), 1);
  // Unlike an addressed load, a built-in resource of the wrong type completes normally with a null
  // result.
  ASSERT_TRUE(wrong_type.IsCompletedSuccessfully());
  EXPECT_EQ(wrong_type.Result(), nullptr);

  auto all = AssetProvider::LoadResourceAssets<DataAsset>("levels");
  ASSERT_EQ(all.size(), 2u);
  // The second result must be two.json, so the order of the list is checked as well as its size.
  EXPECT_EQ(all[1]->json.at("n"), 2);
}

TEST_F(AssetProviderTest, IsAddressedKeepsTheKeySetOfItsFirstCallForTheRun) {
  catalog.RegisterTemplate(kLobbyGuid, Named("LobbyScreen"));
  // The content need not be a real picture, as only the file's key is asked for.
  Write("LevelPictures/moon.png", "bytes");

  // This first question fixes the key set, so whatever should count as addressed has to be
  // registered or written before it.
  EXPECT_TRUE(AssetProvider::IsAddressed(kLobbyGuid));
  EXPECT_TRUE(AssetProvider::IsAddressed("LevelPictures/moon.png"));
  EXPECT_FALSE(AssetProvider::IsAddressed(kWinGuid));

  catalog.RegisterTemplate(kWinGuid, Named("WinScreen"));
  EXPECT_FALSE(AssetProvider::IsAddressed(kWinGuid));

  // A new catalogue is a new run, with its own key set.
  AssetCatalog next_run(content.Path());
  // Registered before the new catalogue is first asked. The fixture's catalogue still exists, yet
  // its lobby id is no longer found, so the answers come from the newer one alone.
  next_run.RegisterTemplate(kWinGuid, Named("WinScreen"));
  EXPECT_TRUE(AssetProvider::IsAddressed(kWinGuid));
  EXPECT_FALSE(AssetProvider::IsAddressed(kLobbyGuid));
}

}  // namespace
