// Layout components that templates carry.

#include "foundation/layout/layout_components.hpp"

#include <gtest/gtest.h>

#include "foundation/labels/labels.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"

namespace {

using foundation::layout::CameraConstantWidth;
using foundation::layout::SafeArea;
using foundation::layout::SafeAreaPosition;
using platform::core::GameObject;
using platform::ui::Rect;
using platform::ui::Screen;

class LayoutComponents : public testing_support::EngineTest {
 protected:
  ~LayoutComponents() override { engine.reset(); }
};

TEST_F(LayoutComponents, SafeAreaPullsTheChosenAnchorsInOnItsFirstFrameOnly) {
  Screen::SetSize(1000, 2000);
  Screen::SetSafeArea(Rect{50, 100, 900, 1700});
  auto object = platform::ui::CreateUiObject("Panel");
  auto rect = platform::ui::RectOf(object);
  rect->SetAnchors({0, 0}, {1, 1});
  auto safe = object->AddComponent<SafeArea>();
  safe->top = true;
  safe->bottom = true;
  EXPECT_EQ(rect->AnchorMax(), (platform::ui::Vector2{1, 1}));
  Step();
  EXPECT_FLOAT_EQ(rect->AnchorMax().x, 0.95f);
  EXPECT_FLOAT_EQ(rect->AnchorMax().y, 0.9f);
  EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.05f);
  EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.05f);

  Screen::SetSafeArea(Rect{0, 0, 1000, 2000});
  Step();
  EXPECT_FLOAT_EQ(rect->AnchorMax().x, 0.95f);
}

TEST_F(LayoutComponents, SafeAreaLeavesTheAnchorsOnAScreenWithoutArea) {
  for (auto size : {std::pair{0, 1920}, std::pair{1080, 0}}) {
    Screen::SetSize(size.first, size.second);
    auto object = platform::ui::CreateUiObject("Panel");
    auto rect = platform::ui::RectOf(object);
    rect->SetAnchors({0, 0}, {1, 1});
    auto safe = object->AddComponent<SafeArea>();
    safe->top = safe->bottom = true;
    Step();
    EXPECT_EQ(rect->AnchorMin(), (platform::ui::Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (platform::ui::Vector2{1, 1}));
  }
}

TEST_F(LayoutComponents, SafeAreaPositionMovesByTheInsetOfOneEdgeInWholePixels) {
  struct Case {
    SafeAreaPosition::Offset offset;
    Rect safe;
    platform::ui::Vector2 moved;
  };
  const Case cases[] = {
      {SafeAreaPosition::Offset::Top, {0, 0, 1080, 2300}, {10, 20 - 100}},
      {SafeAreaPosition::Offset::Bottom, {0, 48.7f, 1080, 2300}, {10, 20 + 48}},
      {SafeAreaPosition::Offset::Left, {30.9f, 0, 1000, 2400}, {10 + 30, 20}},
      {SafeAreaPosition::Offset::Right, {30, 0, 1000, 2400}, {10 - 50, 20}},
  };
  Screen::SetSize(1080, 2400);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.offset));
    Screen::SetSafeArea(c.safe);
    auto object = platform::ui::CreateUiObject("Header");
    auto rect = platform::ui::RectOf(object);
    rect->SetAnchoredPosition({10, 20});
    object->AddComponent<SafeAreaPosition>()->offset = c.offset;
    Step();
    EXPECT_EQ(rect->AnchoredPosition(), c.moved);
  }
}

TEST_F(LayoutComponents, CameraConstantWidthWidensOnlyForScreensNarrowerThanItsTarget) {
  struct Case {
    int width, height;
    float factor;
  };
  const Case cases[] = {
      {1080, 2340, 0.5625f / (1080.0f / 2340.0f)},  // 9:19.5, about 1.219
      {1536, 2048, 1},                              // 3:4 tablet
      {1080, 1920, 1},
      {0, 1920, 1},
      {1080, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    auto object = GameObject::Create("Camera");
    auto camera = object->AddComponent<platform::ui::Camera>();
    camera->SetOrthographicSize(5);
    object->AddComponent<CameraConstantWidth>();
    Step();
    EXPECT_NEAR(camera->OrthographicSize(), 5 * c.factor, 1e-4);
    GameObject::Destroy(object);
  }
  EXPECT_NEAR(0.5625 / (1080.0 / 2340.0), 1.219, 1e-3);
}

TEST_F(LayoutComponents, DestroyInProductionBuildRemovesTheObjectOnlyInPhoneReleaseBuilds) {
  using platform::core::RuntimePlatform;
  struct Case {
    RuntimePlatform platform;
    bool debug;
    bool destroyed;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, false, true},
      {RuntimePlatform::IPhonePlayer, false, true},
      {RuntimePlatform::Android, true, false},
      {RuntimePlatform::LinuxPlayer, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform) * 10 + c.debug);
    engine->App().platform = c.platform;
    engine->App().is_debug_build = c.debug;
    auto object = GameObject::Create("Debug panel");
    object->AddComponent<foundation::layout::DestroyInProductionBuild>();
    Step();
    EXPECT_EQ(!object->IsAlive(), c.destroyed);
  }
}

TEST_F(LayoutComponents, RectDrawerRemovesItselfAtRunTime) {
  auto object = platform::ui::CreateUiObject("Outlined");
  object->AddComponent<foundation::layout::RectDrawer>();
  EXPECT_EQ(object->GetComponent<foundation::layout::RectDrawer>(), nullptr);
  Step();
  EXPECT_TRUE(object->IsAlive());
}

}  // namespace
