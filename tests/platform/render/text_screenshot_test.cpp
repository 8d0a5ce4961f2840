// Text on the software renderer: italic faces lean, letter spacing moves the
// ink where the layout says.

#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.hpp"

namespace {
using namespace platform;
using namespace platform::ui;
using render::Pixel;
using render_testing::Dark;

using RenderText = render_testing::RenderScreenshot;

// The mean x of the dark pixels of one screen row inside [x0, x1), or -1.
float InkCentre(const render::Screenshot& shot, int y, int x0, int x1) {
  float sum = 0;
  int count = 0;
  for (int x = x0; x < x1; ++x)
    if (Dark(shot.At(x, y))) {
      sum += static_cast<float>(x);
      ++count;
    }
  return count ? sum / static_cast<float>(count) : -1;
}

TEST_F(RenderText, ItalicLeansAndLetterSpacingMovesTheInk) {
  auto add = [&](const std::string& name, float y, FontStyle style) {
    auto label = Box(name, canvas, 100, y, 900, 300)->AddComponent<Label>();
    label->SetFontSize(200);
    label->SetWordWrap(false);
    label->SetFontStyle(style);
    label->SetColor({0.12f, 0.14f, 0.19f, 1});
    label->SetText("I");
    return label;
  };
  auto upright = add("Upright", 1500, FontStyle::Normal);
  auto italic = add("Italic", 1150, FontStyle::Italic);
  auto bold_italic = add("BoldItalic", 800, FontStyle::BoldItalic);
  auto spaced = add("Spaced", 200, FontStyle::Normal);
  spaced->SetText("III");
  spaced->SetCharacterSpacing(120);
  auto shot = Shot();

  // Screen rows near the top and the bottom of the capital I of a label.
  auto lean = [&](const std::shared_ptr<Label>& label) {
    const auto& line = label->Layout().lines[0];
    Vector2 top = RectOf(label->Owner())->TransformPoint({0, line.baseline + 120});
    Vector2 bottom = RectOf(label->Owner())->TransformPoint({0, line.baseline + 20});
    int y_top = shot.Height() - 1 - static_cast<int>(top.y);
    int y_bottom = shot.Height() - 1 - static_cast<int>(bottom.y);
    float a = InkCentre(shot, y_top, 0, 540), b = InkCentre(shot, y_bottom, 0, 540);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    return a - b;
  };
  EXPECT_NEAR(lean(upright), 0, 1);
  // 100 units of height are 50 pixels; the oblique faces lean about 1 in 5.
  EXPECT_GT(lean(italic), 5);
  EXPECT_GT(lean(bold_italic), 5);

  // Each I of the spaced label starts its ink where the layout put it: the
  // ink's centre sits in the middle of the character's cell.
  const auto& layout = spaced->Layout();
  ASSERT_EQ(layout.characters.size(), 3u);
  auto spaced_rect = RectOf(spaced->Owner());
  float y_local = layout.lines[0].baseline + 60;
  for (int i = 0; i < 3; ++i) {
    const auto& c = layout.characters[i];
    Vector2 left = spaced_rect->TransformPoint({c.origin.x, y_local});
    Vector2 right = spaced_rect->TransformPoint({c.origin.x + c.advance, y_local});
    int y = shot.Height() - 1 - static_cast<int>(left.y);
    float centre = InkCentre(shot, y, static_cast<int>(left.x), static_cast<int>(right.x) + 1);
    EXPECT_NEAR(centre, (left.x + right.x) / 2, 2) << i;
  }
  // Between the cells lies the spacing, free of ink.
  for (int i = 0; i < 2; ++i) {
    const auto& c = layout.characters[i];
    Vector2 gap0 = spaced_rect->TransformPoint({c.origin.x + c.advance + 10, y_local});
    Vector2 gap1 = spaced_rect->TransformPoint({c.origin.x + c.advance + 110, y_local});
    int y = shot.Height() - 1 - static_cast<int>(gap0.y);
    EXPECT_LT(InkCentre(shot, y, static_cast<int>(gap0.x), static_cast<int>(gap1.x)), 0) << i;
  }
}

}  // namespace
