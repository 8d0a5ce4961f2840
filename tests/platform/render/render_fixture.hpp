#pragma once
// Frames drawn by the software renderer on SDL's display-less video driver: a
// hidden 540x960 window, a root canvas, helpers to place boxes in reference
// units and to read pixels. Every frame taken with Shot() is written as a PNG
// under the build folder's screenshots/render/, to look at.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/window.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"
#include "support/screenshots.hpp"

namespace render_testing {

using platform::render::Pixel;

class RenderScreenshot : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    window = testing_support::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_EQ(platform::ui::Screen::Width(), 540);
    ASSERT_EQ(platform::ui::Screen::Height(), 960);
    canvas = platform::ui::CreateCanvas("Canvas");
  }
  void TearDown() override {
    engine.reset();
    window.reset();
  }

  // A box in reference units (1080x1920, y up) placed by its bottom-left.
  std::shared_ptr<platform::core::GameObject> Box(
      const std::string& name, const std::shared_ptr<platform::core::GameObject>& parent, float x,
      float y, float w, float h) {
    auto object = platform::ui::CreateUiObject(name, parent);
    auto rect = platform::ui::RectOf(object);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({w, h});
    return object;
  }
  std::shared_ptr<platform::ui::Image> Fill(
      const std::shared_ptr<platform::core::GameObject>& object, platform::ui::Color color) {
    auto image = object->AddComponent<platform::ui::Image>();
    image->SetColor(color);
    return image;
  }
  // The frame after a normal step of the loop, saved as a PNG.
  platform::render::Screenshot Shot() {
    Step();
    auto shot = window->Renderer()->Capture();
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    testing_support::SaveScreenshot(shot, "render", name + "-" + std::to_string(shots_++));
    return shot;
  }
  // The screenshot pixel at a point of a rectangle's local space.
  static Pixel At(const platform::render::Screenshot& shot,
                  const std::shared_ptr<platform::core::GameObject>& object,
                  platform::ui::Vector2 local) {
    platform::ui::Vector2 p = platform::ui::RectOf(object)->TransformPoint(local);
    return shot.AtUi(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  int shots_ = 0;
  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<platform::core::GameObject> canvas;
};

inline testing::AssertionResult Near(Pixel actual, Pixel expected, int tolerance = 3) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
    return testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") instead of (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
  return testing::AssertionSuccess();
}

inline bool Dark(Pixel p) {
  return p.r < 90 && p.g < 90 && p.b < 90;
}
inline bool Green(Pixel p) {
  return p.g > 90 && p.g > p.r + 50 && p.g > p.b + 50;
}

inline const Pixel kBackground{246, 241, 231, 255};

}  // namespace render_testing
