// The UI service: showing by type, shown types returned as they are, payload
// screens, templates made once, where new screens go, and the failures of a
// type without a template.

#include "foundation/ui_core/ui_service.hpp"

#include <gtest/gtest.h>

#include "ui_core_fixture.hpp"

namespace ui_core_testing {
namespace {

using platform::core::GameObject;

class UiCoreService : public UiCoreTest {
 protected:
  UiCoreService() { StartContainer(); }
};

TEST_F(UiCoreService, AShownTypeIsReturnedUnchangedWithoutAnotherShow) {
  auto first = service->ShowScreenAsync<LobbyProbe>(true);
  Step();
  // Registered but still fading in.
  auto again = service->ShowScreenAsync<LobbyProbe>(true);
  ASSERT_TRUE(again.IsCompleted());
  engine->StepUntil([&] { return first.IsCompleted(); }, 60);
  EXPECT_EQ(again.Result(), first.Result());
  EXPECT_EQ(first.Result()->shows, 1);

  auto later = service->ShowScreenAsync<LobbyProbe>(false);
  ASSERT_TRUE(later.IsCompleted());
  EXPECT_EQ(later.Result(), first.Result());
  EXPECT_EQ(first.Result()->shows, 1);
}

TEST_F(UiCoreService, APayloadReachesANewScreenButNotOneThatIsShown) {
  auto task = service->ShowScreenAsync<PayloadProbe, ProbePayload>({"first"}, false);
  engine->StepUntil([&] { return task.IsCompleted(); }, 10);
  auto screen = task.Result();
  EXPECT_EQ(screen->received, std::vector<std::string>{"first"});
  EXPECT_EQ(screen->shows, 1);

  auto again = service->ShowScreenAsync<PayloadProbe, ProbePayload>({"second"}, false);
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_EQ(again.Result(), screen);
  EXPECT_EQ(screen->received, std::vector<std::string>{"first"});

  // Fire and forget takes the same road.
  screen->Hide(false);
  ui->ShowScreen<PayloadProbe, ProbePayload>({"third"}, false);
  auto shown = ui->ShownScreens().Find(typeid(PayloadProbe));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<PayloadProbe>(*shown)->received,
            std::vector<std::string>{"third"});
}

TEST_F(UiCoreService, APayloadScreenShownPlainlyBehavesLikeAPlainScreen) {
  auto screen = ShowNow<PayloadProbe>();
  EXPECT_TRUE(screen->received.empty());
  EXPECT_EQ(screen->shows, 1);
  EXPECT_TRUE(service->IsScreenShown<PayloadProbe>());
}

TEST_F(UiCoreService, TheFirstShowLoadsTheTemplateAndLaterShowsReuseIt) {
  auto factory = Factory();
  EXPECT_EQ(factory->CachedPrototype(typeid(LobbyProbe)), nullptr);
  auto first = service->ShowScreenAsync<LobbyProbe>(false);
  EXPECT_FALSE(first.IsCompleted());
  Step();
  ASSERT_TRUE(first.IsCompleted());
  auto cached = factory->CachedPrototype(typeid(LobbyProbe));
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->Name(), "LobbyScreen");

  first.Result()->Hide(false);
  auto second = service->ShowScreenAsync<LobbyProbe>(false);
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(factory->CachedPrototype(typeid(LobbyProbe)), cached);
}

TEST_F(UiCoreService, ANewScreenIsTheLastChildOfTheScreenContainerAndCarriesTheTemplateName) {
  auto lobby = ShowNow<LobbyProbe>();
  auto popup = ShowNow<PopupProbe>();
  auto& children = ui->ScreenTransform()->Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], lobby->Owner());
  EXPECT_EQ(children[1], popup->Owner());
  EXPECT_EQ(popup->Owner()->Name(), "PopupScreen");

  // A new show of a type while its old screen fades out makes a new screen
  // above it.
  lobby->Hide(true);
  auto newer = ShowNow<LobbyProbe>();
  ASSERT_NE(newer, lobby);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children.back(), newer->Owner());
  EXPECT_EQ(newer->Owner()->Name(), "LobbyScreen");
  EXPECT_TRUE(lobby->IsAlive());
}

TEST_F(UiCoreService, ShowsOfOneTypeThatOverlapDuringItsCreationShareOneScreen) {
  auto first = service->ShowScreenAsync<LobbyProbe>(false);
  auto second = service->ShowScreenAsync<LobbyProbe>(false);
  engine->StepUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 10);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_EQ(ui->ScreenTransform()->Children().size(), 1u);
  EXPECT_EQ(first.Result()->shows, 1);
}

TEST_F(UiCoreService, ATypeHiddenDuringItsFadeInShowsAgainAtOnceAsANewScreen) {
  for (bool animated_hide : {true, false}) {
    SCOPED_TRACE(animated_hide);
    auto first = service->ShowScreenAsync<LobbyProbe>(true);
    engine->StepUntil([&] { return service->IsScreenShown<LobbyProbe>(); }, 10);
    ASSERT_FALSE(first.IsCompleted());
    auto dying =
        std::dynamic_pointer_cast<LobbyProbe>(*ui->ShownScreens().Find(typeid(LobbyProbe)));

    ui->HideScreen<LobbyProbe>(animated_hide);
    auto again = service->ShowScreenAsync<LobbyProbe>(true);
    EXPECT_TRUE(service->IsScreenShown<LobbyProbe>());
    engine->StepUntil([&] { return again.IsCompleted(); }, 60);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    auto fresh = again.Result();
    EXPECT_NE(fresh, dying);
    EXPECT_EQ(fresh->shows, 1);

    // Once the old screen's hide has run, the new one is still up.
    Step(60);
    EXPECT_FALSE(dying->IsAlive());
    ASSERT_TRUE(fresh->IsAlive());
    EXPECT_FLOAT_EQ(AlphaOf(fresh), 1.0f);
    auto held = ui->ShownScreens().Find(typeid(LobbyProbe));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, fresh);
    EXPECT_TRUE(InputOn());
    fresh->Hide(false);
  }
}

TEST_F(UiCoreService, HidingATypeThatIsNotShownDoesNothing) {
  auto popup = ShowNow<PopupProbe>();
  auto hide = service->HideScreenAsync<LobbyProbe>(true);
  EXPECT_TRUE(hide.IsCompleted());
  ui->HideScreen<LobbyProbe>(false);
  EXPECT_TRUE(popup->IsAlive());
  EXPECT_TRUE(service->IsScreenShown<PopupProbe>());
  EXPECT_TRUE(InputOn());
}

TEST_F(UiCoreService, HideScreenAsyncWaitsForTheAnimatedHide) {
  auto popup = ShowNow<PopupProbe>();
  auto hide = service->HideScreenAsync<PopupProbe>(true);
  EXPECT_FALSE(service->IsScreenShown<PopupProbe>());
  Step(29);
  EXPECT_FALSE(hide.IsCompleted());
  Step();
  EXPECT_TRUE(hide.IsCompleted());
  EXPECT_FALSE(popup->IsAlive());
}

TEST_F(UiCoreService, HideAllScreensHidesEveryShownScreen) {
  auto lobby = ShowNow<LobbyProbe>();
  auto popup = ShowNow<PopupProbe>();
  int removed = 0;
  auto subscription = ui->ShownScreens().ObserveRemove().Subscribe([&](const auto&) { ++removed; });
  ui->HideAllScreens(false);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(ui->ShownScreens().Count(), 0u);
  EXPECT_FALSE(lobby->IsAlive());
  EXPECT_FALSE(popup->IsAlive());
  subscription->Dispose();
}

TEST_F(UiCoreService, ATypeWithoutATemplateFailsEveryTimeWithAMessageNamingIt) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    auto task = service->ShowScreenAsync<UnlistedProbe>(false);
    engine->StepUntil([&] { return task.IsCompleted(); }, 10);
    ASSERT_TRUE(task.IsFaulted());
    try {
      task.Result();
      FAIL();
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find("UnlistedProbe"), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(Factory()->CachedPrototype(typeid(UnlistedProbe)), nullptr);

  log->Clear();
  ui->ShowScreen<UnlistedProbe>(false);
  Step(2);
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Error, "UnlistedProbe"));
  EXPECT_EQ(ui->ScreenTransform()->Children().size(), 0u);
}

TEST_F(UiCoreService, AFailedPreloadFailsItsWaitersClearsItsMarkAndCachesNothing) {
  auto factory = Factory();
  service->PreloadScreenAsync<MissingTemplateProbe>();
  ASSERT_TRUE(factory->IsPrototypeInLoad(typeid(MissingTemplateProbe)));
  auto waiter = service->ShowScreenAsync<MissingTemplateProbe>(false);

  Step(3);
  ASSERT_TRUE(waiter.IsCompleted());
  EXPECT_TRUE(waiter.IsFaulted());
  EXPECT_FALSE(factory->IsPrototypeInLoad(typeid(MissingTemplateProbe)));
  EXPECT_EQ(factory->CachedPrototype(typeid(MissingTemplateProbe)), nullptr);
  EXPECT_TRUE(log->Contains(platform::core::LogLevel::Error, kMissingGuid));
  waiter.Exception();

  // Once the template exists, the type shows: nothing stale was kept.
  catalog.RegisterTemplate(kMissingGuid, ProbeTemplate<MissingTemplateProbe>("LateScreen"));
  auto shown = service->ShowScreenAsync<MissingTemplateProbe>(false);
  engine->StepUntil([&] { return shown.IsCompleted(); }, 10);
  ASSERT_TRUE(shown.IsCompletedSuccessfully());
  EXPECT_EQ(shown.Result()->Owner()->Name(), "LateScreen");
}

TEST_F(UiCoreService, APreloadedTemplateServesACreationThatWaitedForIt) {
  auto factory = Factory();
  service->PreloadScreenAsync<PopupProbe>();
  auto waiter = service->ShowScreenAsync<PopupProbe>(false);
  engine->StepUntil([&] { return waiter.IsCompleted(); }, 10);
  ASSERT_TRUE(waiter.IsCompletedSuccessfully());
  EXPECT_FALSE(factory->IsPrototypeInLoad(typeid(PopupProbe)));
  EXPECT_NE(factory->CachedPrototype(typeid(PopupProbe)), nullptr);
}

TEST_F(UiCoreService, TheUiRootLivesAcrossSceneLoadsWithItsPartsAndTheCurtainAboveTheScreens) {
  ASSERT_NE(ui->UIRoot(), nullptr);
  EXPECT_NE(ui->UIRootScaler(), nullptr);
  EXPECT_NE(ui->UIRootRaycaster(), nullptr);
  EXPECT_NE(ui->Camera(), nullptr);
  auto root = ui->Owner();
  EXPECT_EQ(root->Name(), "UIRoot");
  EXPECT_GT(ui->GetScreenFade()->Owner()->SiblingIndex(), ui->ScreenTransform()->SiblingIndex());

  engine->RegisterScene(1, "Game", [] {});
  engine->LoadScene(1);
  Step();
  EXPECT_TRUE(root->IsAlive());
  EXPECT_EQ(container->Resolve<foundation::ui_core::IAsyncUIService>().get(),
            static_cast<foundation::ui_core::IAsyncUIService*>(ui.get()));
}

TEST_F(UiCoreService, TheUiRootTemplateIsRegisteredUnderItsGuid) {
  foundation::ui_core::RegisterUiRootTemplate(catalog);
  auto load =
      catalog.LoadAssetAsync<platform::assets::Template>(foundation::ui_core::kUiRootTemplateGuid);
  Step();
  ASSERT_NE(load.Result(), nullptr);
  EXPECT_EQ(load.Result()->Name(), "UIRoot");
}

}  // namespace
}  // namespace ui_core_testing
