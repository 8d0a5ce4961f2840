// Sliced images on the software renderer: rounded corners stay round at any
// size, and the pixels-per-unit multiplier draws them larger.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render_fixture.hpp"

namespace {
using namespace platform;
using namespace platform::ui;
using render::Pixel;
using render_testing::kBackground;
using render_testing::Near;

// A white square of side 2r with quarter circles of radius r at its corners,
// transparent outside them, and a border of r on every side.
std::shared_ptr<Sprite> RoundedSprite(int r) {
  int side = 2 * r + 2;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      float cx = std::clamp(x + 0.5f, float(r), float(side - r));
      float cy = std::clamp(y + 0.5f, float(r), float(side - r));
      bool inside = std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r;
      for (uint8_t v : {uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(inside ? 255 : 0)})
        pixels.push_back(v);
    }
  }
  auto sprite = Sprite::Create(Texture::FromRgba(side, side, pixels, "rounded"));
  sprite->SetBorder(float(r), float(r), float(r), float(r));
  return sprite;
}

using RenderSlicedImage = render_testing::RenderScreenshot;

TEST_F(RenderSlicedImage, CornersStayRoundWhereAStretchedSpriteWouldBulge) {
  const Pixel accent{28, 115, 255, 255};
  auto sprite = RoundedSprite(16);
  // Three cards of 800x300 units: simple, sliced, and sliced with its corners
  // drawn four times larger.
  auto simple = Box("Simple", canvas, 140, 1500, 800, 300);
  auto sliced = Box("Sliced", canvas, 140, 1100, 800, 300);
  auto large = Box("Large", canvas, 140, 700, 800, 300);
  for (auto& object : {simple, sliced, large}) {
    auto image = Fill(object, {28 / 255.0f, 115 / 255.0f, 1, 1});
    image->SetSprite(sprite);
  }
  sliced->GetComponent<Image>()->SetType(ImageType::Sliced);
  auto large_image = large->GetComponent<Image>();
  large_image->SetType(ImageType::Sliced);
  large_image->SetPixelsPerUnitMultiplier(0.25f);
  auto shot = Shot();

  // The centre and the middle of each edge are filled on all three.
  for (auto& object : {simple, sliced, large}) {
    EXPECT_TRUE(Near(At(shot, object, {400, 150}), accent));
    EXPECT_TRUE(Near(At(shot, object, {400, 6}), accent));
    EXPECT_TRUE(Near(At(shot, object, {6, 150}), accent));
  }
  // 40 units in from a corner: inside a round corner of radius 16, but
  // outside the stretched one (266 units wide, 94 tall).
  EXPECT_TRUE(Near(At(shot, sliced, {40, 40}), accent));
  EXPECT_TRUE(Near(At(shot, sliced, {760, 260}), accent));
  EXPECT_TRUE(Near(At(shot, simple, {40, 40}), kBackground));
  // The very corner is left out by both sliced cards; 12 units in is inside
  // the corner of radius 16 and outside the one of radius 64.
  EXPECT_TRUE(Near(At(shot, sliced, {2, 2}), kBackground));
  EXPECT_TRUE(Near(At(shot, sliced, {12, 12}), accent));
  EXPECT_TRUE(Near(At(shot, large, {12, 12}), kBackground));
  EXPECT_TRUE(Near(At(shot, large, {788, 288}), kBackground));
  EXPECT_TRUE(Near(At(shot, large, {40, 40}), accent));
}

}  // namespace
