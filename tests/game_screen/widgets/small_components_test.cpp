// The theme switcher against the real dark mode service, the long-press trigger under a held
// mouse button, and the hint waves' delays.

#include "game_screen/widgets/small_components.hpp"

#include <gtest/gtest.h>

#include "game_screen/widgets/dark_mode_listener.hpp"
#include "support/game_screen/widget_world.hpp"

namespace game_screen_testing {
namespace {

using game_screen::widgets::AdditionRoot;
using game_screen::widgets::DarkModeListener;
using game_screen::widgets::LongPressTrigger;
using Locker = DarkModeListener::DarkModeLocker;

// Checks three small widget components by changing what they depend on and looking at the result
// after a controlled amount of clock time. The theme tests toggle the dark mode service and read
// colours and sprites back from a label, an image and a camera. The long-press tests hold a
// simulated pointer and compare the recorded times of the raises. The hint tests choose a delay,
// request the waves, and look just before and just after the delay ends. In each group the
// fixture's constructor starts the world before it creates the component.
const platform::core::Color kLightInk{0, 0, 0, 1}, kDarkInk{1, 1, 1, 1};
const platform::core::Color kLightFace{1, 1, 1, 1}, kDarkFace{0.2f, 0.2f, 0.2f, 1};

class ThemeSwitcher : public WidgetWorld {
 protected:
  ThemeSwitcher() {
    Start();
    // Created inactive, so the listener gets its service and entries before it is first enabled;
    // each test calls Enable when its own setup is done.
    object = platform::ui::CreateUiObject("Themed", root, false);
    auto labelObject = platform::ui::CreateUiObject("Label", object);
    label = labelObject->AddComponent<platform::ui::Label>();
    imageObject = platform::ui::CreateUiObject("Image", object);
    image = imageObject->AddComponent<platform::ui::Image>();
    // Two separate sprite objects, because the tests compare sprites by pointer.
    lightSprite = platform::ui::Sprite::Create(platform::ui::Texture::Solid(2, 2, {1, 1, 1, 1}));
    darkSprite = platform::ui::Sprite::Create(platform::ui::Texture::Solid(2, 2, {0, 0, 0, 1}));
    image->SetSprite(lightSprite);
    camera = GameObject::Create("Camera", object)->AddComponent<platform::ui::Camera>();
    listener = object->AddComponent<DarkModeListener>();
    listener->Construct(darkMode);
    listener->texts.emplace_back(label, DarkModeListener::Colors(kLightInk, kDarkInk));
    // The image entry carries a colour pair and a sprite pair, so one theme change has to switch
    // both.
    listener->images.emplace_back(image, true, DarkModeListener::Colors(kLightFace, kDarkFace),
                                  true, DarkModeListener::Sprites(lightSprite, darkSprite));
    listener->cameras.emplace_back(camera, DarkModeListener::Colors(kLightFace, kDarkFace));
  }
  void Enable() { object->SetActive(true); }

  std::shared_ptr<GameObject> object, imageObject;
  std::shared_ptr<platform::ui::Label> label;
  std::shared_ptr<platform::ui::Image> image;
  std::shared_ptr<platform::ui::Camera> camera;
  std::shared_ptr<platform::ui::Sprite> lightSprite, darkSprite;
  std::shared_ptr<DarkModeListener> listener;
};

TEST_F(ThemeSwitcher, FollowsTheServiceWhileEnabledAndAppliesOnlyChanges) {
  Enable();
  // An empty optional would mean no look applied yet; after enabling it holds false, the service's
  // current state.
  EXPECT_EQ(listener->DarkModeStatus(), std::optional<bool>(false));
  EXPECT_EQ(label->GetColor(), kLightInk);
  darkMode->SetDarkModeUserToggle(true);
  EXPECT_EQ(label->GetColor(), kDarkInk);
  EXPECT_EQ(image->GetColor(), kDarkFace);
  EXPECT_EQ(image->GetSprite(), darkSprite);
  EXPECT_EQ(camera->BackgroundColor(), kDarkFace);

  // The same look again is not applied again.
  label->SetColor({1, 0, 0, 1});
  // The label was painted red by hand, so applying the look again would turn it back to the dark
  // ink. Red staying shows that an unchanged status is skipped.
  listener->SetDarkModeStatus(true);
  EXPECT_EQ(label->GetColor(), (platform::core::Color{1, 0, 0, 1}));

  // Disabled, it misses changes and catches up when enabled again.
  object->SetActive(false);
  // The service changes while the listener is disabled: the image stays dark until Enable, which
  // reads the current state again.
  darkMode->SetDarkModeUserToggle(false);
  EXPECT_EQ(image->GetColor(), kDarkFace);
  Enable();
  EXPECT_EQ(image->GetColor(), kLightFace);
  EXPECT_EQ(label->GetColor(), kLightInk);
}

TEST_F(ThemeSwitcher, ALockPinsOneLookUntilItIsLifted) {
  Enable();
  // The service is still light here, so the dark ink comes from the lock alone and is applied
  // without waiting for a toggle.
  listener->SetDarkModeLocker(Locker::AlwaysDark);
  EXPECT_EQ(label->GetColor(), kDarkInk);
  // On and off again: both changes reach a locked listener, and neither may alter the label.
  darkMode->SetDarkModeUserToggle(true);
  darkMode->SetDarkModeUserToggle(false);
  EXPECT_EQ(label->GetColor(), kDarkInk);
  // Lifting the lock returns to the service's state, which is light after the two toggles, not to
  // the look before the lock.
  listener->SetDarkModeLocker(Locker::None);
  EXPECT_EQ(label->GetColor(), kLightInk);
  darkMode->SetDarkModeUserToggle(true);
  listener->SetDarkModeLocker(Locker::AlwaysLight);
  EXPECT_EQ(label->GetColor(), kLightInk);
}

TEST_F(ThemeSwitcher, AMissingDarkSpriteKeepsTheSpriteWhileTheColourSwitches) {
  // Changed before Enable, so the entry never had a dark sprite. Colour and sprite are decided
  // separately: the colour turns dark while the null sprite leaves the light one in place.
  listener->images[0].sprites = DarkModeListener::Sprites(lightSprite, nullptr);
  Enable();
  darkMode->SetDarkModeUserToggle(true);
  EXPECT_EQ(image->GetSprite(), lightSprite);
  EXPECT_EQ(image->GetColor(), kDarkFace);
}

TEST_F(ThemeSwitcher, EntriesWhoseElementIsGoneAreSkipped) {
  Enable();
  // Only the object is destroyed; the fixture's image pointer still holds the component.
  GameObject::Destroy(imageObject);
  label.reset();
  darkMode->SetDarkModeUserToggle(true);
  // The camera turning dark shows that a missing element does not stop the switch for the
  // remaining entries.
  EXPECT_EQ(camera->BackgroundColor(), kDarkFace);
  EXPECT_EQ(log->Count(platform::core::LogLevel::Error), 0u);
}

TEST_F(ThemeSwitcher, TheAuthoringAidCopiesTheSharedPairsIntoEveryEntry) {
  listener->overrideForAllTexts = true;
  // Four channels for the light colour, then four for the dark one, so Dark() below is 0.7, 0.8,
  // 0.9, 1.
  listener->colorsForText = DarkModeListener::Colors(0.1f, 0.2f, 0.3f, 1, 0.7f, 0.8f, 0.9f, 1);
  // Called by hand and without enabling the object, since it edits the entries rather than the
  // look on screen.
  listener->OnValidate();
  EXPECT_EQ(listener->texts[0].Colors()->Dark(), (platform::core::Color{0.7f, 0.8f, 0.9f, 1}));
  // Image entries keep theirs while their override is off.
  EXPECT_EQ(listener->images[0].Colors()->Dark(), kDarkFace);
}

class LongPress : public WidgetWorld {
 protected:
  LongPress() {
    Start();
    auto object = platform::ui::CreateUiObject("Backspace", root);
    platform::ui::RectOf(object)->Place({0.5f, 0.5f}, {200, 200});
    object->AddComponent<platform::ui::Image>();
    trigger = object->AddComponent<LongPressTrigger>();
    // Keeps the clock time of each raise, so the tests can check the first delay and the spacing
    // as well as the number.
    subscription =
        trigger->onLongPress.Subscribe([this] { times.push_back(engine->TimeSeconds()); });
    Step();
  }
  ~LongPress() override { subscription->Dispose(); }
  // Holds the mouse down on the trigger from now for the seconds.
  double Hold(double seconds) {
    Pointer(540, 960, true);
    // The start is returned so that raises can be measured from the press. The button stays down
    // afterwards; a test that wants a release sends it itself.
    double start = engine->TimeSeconds();
    engine->StepSeconds(seconds);
    return start;
  }
  std::shared_ptr<LongPressTrigger> trigger;
  std::vector<double> times;
  platform::core::DisposablePtr subscription;
};

TEST_F(LongPress, AShortPressRaisesNothing) {
  Hold(0.7);
  Pointer(540, 960, false);
  // The clock passes the 0.8 second mark after the release at 0.7, so a delay that was still
  // pending would raise here.
  engine->StepSeconds(1);
  EXPECT_TRUE(times.empty());
}

TEST_F(LongPress, AHeldPressRaisesAfterEightTenthsAndThenAboutEveryTenth) {
  double start = Hold(2.0);
  // The first raise at 0.8 leaves 1.2 seconds, or about 12 repeats. Even at the widest gap allowed
  // below, 0.125, nine more fit, which makes 10. Fatal, because times[0] is read next.
  ASSERT_GE(times.size(), 10u);
  EXPECT_NEAR(times[0] - start, 0.8, 0.04);
  // The clock moves in whole frames, so the tolerance lets a gap be a frame longer or shorter than
  // a tenth.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1, 0.025);
  size_t held = times.size();
  Pointer(540, 960, false);
  engine->StepSeconds(1);
  EXPECT_EQ(times.size(), held);
}

TEST_F(LongPress, LeavingTheAreaStopsTheRepeats) {
  Hold(1.0);
  size_t held = times.size();
  EXPECT_GE(held, 1u);
  // The button is still down; only the position changes, to a point far from the trigger at (540,
  // 960). So it is the leaving that ends the repeats, not a release.
  Pointer(100, 200, true);
  engine->StepSeconds(1);
  EXPECT_EQ(times.size(), held);
}

class HintWaves : public WidgetWorld {
 protected:
  HintWaves() {
    Start();
    addition = MakeWith<AdditionRoot>(game_screen::widgets::kAdditionRootTemplateGuid);
    Step();
  }
  bool Playing() const {
    // Both are needed: the object must be visible and its animator in the wave state. The state is
    // not read when the object is hidden.
    return addition->animatorWaves->Owner()->ActiveInHierarchy() &&
           addition->animatorWaves->CurrentStateInfo().IsName("Base Layer.Del");
  }
  std::shared_ptr<AdditionRoot> addition;
};

TEST_F(HintWaves, WaitForTheirDelayAfterOneWasChosen) {
  // No delay has been chosen yet, so the request shows nothing even after five seconds.
  addition->TryShowAnimationWaves();
  engine->StepSeconds(5);
  EXPECT_FALSE(Playing());

  game->levelIndex = 3;
  // On level 3 this picks a wait of about 1.5 seconds: nothing at 1.4, playing at 1.4 + 0.15 =
  // 1.55.
  addition->SetDelayAnimation(true);
  addition->TryShowAnimationWaves();
  engine->StepSeconds(1.4);
  EXPECT_FALSE(Playing());
  engine->StepSeconds(0.15);
  EXPECT_TRUE(Playing());
  addition->HideAnimationWaves();
  EXPECT_FALSE(Playing());

  // A later level of the run: the longer wait, and the level sequence's first-level mark goes.
  game->levelIndex = 4;
  // The same argument on level 4 picks about 4 seconds: nothing at 3.9, playing at 4.05. The
  // unmark count of 1 also shows that the call on level 3 removed no mark.
  addition->SetDelayAnimation(true);
  EXPECT_EQ(game->unmarks, 1);
  addition->TryShowAnimationWaves();
  engine->StepSeconds(3.9);
  EXPECT_FALSE(Playing());
  engine->StepSeconds(0.15);
  EXPECT_TRUE(Playing());
}

TEST_F(HintWaves, ASecondRequestRestartsTheWait) {
  // False gives the wait of about four seconds, whatever the level index.
  addition->SetDelayAnimation(false);
  addition->TryShowAnimationWaves();
  engine->StepSeconds(3);
  addition->TryShowAnimationWaves();
  // Six seconds after the first request but three after the second, so waves playing now would
  // mean that the first wait was still running.
  engine->StepSeconds(3);
  EXPECT_FALSE(Playing());
  // 3 + 1.1 = 4.1 seconds after the second request, just past its wait.
  engine->StepSeconds(1.1);
  EXPECT_TRUE(Playing());
  // The arrows are independent of the waves and change at once: no step separates the call from
  // the alpha check.
  addition->ShowArrows();
  EXPECT_FLOAT_EQ(addition->arrowPull->Alpha(), 1);
  addition->HideArrows();
  EXPECT_FLOAT_EQ(addition->arrowPush->Alpha(), 0);
}

}  // namespace
}  // namespace game_screen_testing
