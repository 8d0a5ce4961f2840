#include "platform/ui/image.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.hpp"

namespace {
using namespace platform::ui;
using ui_testing::UiTest;

// Keeps the quads a graphic describes.
class RecordingSink : public MeshSink {
 public:
  struct Quad {
    Rect rect;
    Rect uv;
  };
  void AddQuad(const Corners& corners, Color, const std::shared_ptr<Texture>&,
               const Rect& uv) override {
    quads.push_back({Rect::MinMax(corners[0], corners[2]), uv});
  }
  void AddText(const TextRun&) override {}
  std::vector<Quad> quads;
};

class UiImage : public UiTest {
 protected:
  // A 32x32 sprite cut from the middle of a 64x64 texture, border 8 all round.
  std::shared_ptr<Image> SlicedImage(float w, float h) {
    auto texture = Texture::Solid(64, 64, {1, 1, 1, 1});
    auto sprite = Sprite::Create(texture, Rect{16, 16, 32, 32});
    sprite->SetBorder(8, 8, 8, 8);
    auto image = Box("Image", canvas, 0, 0, w, h)->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    return image;
  }
  static std::vector<RecordingSink::Quad> Quads(const Image& image, const Rect& rect) {
    RecordingSink sink;
    image.Populate(sink, rect);
    return sink.quads;
  }
};

TEST_F(UiImage, ASlicedImageKeepsItsCornersAndStretchesTheMiddle) {
  auto image = SlicedImage(200, 100);
  auto quads = Quads(*image, Rect{0, 0, 200, 100});
  ASSERT_EQ(quads.size(), 9u);
  // Rows from the bottom, columns from the left.
  EXPECT_EQ(quads[0].rect, (Rect{0, 0, 8, 8}));
  EXPECT_EQ(quads[4].rect, (Rect{8, 8, 184, 84}));
  EXPECT_EQ(quads[8].rect, (Rect{192, 92, 8, 8}));
  // Texture rows count from the top: the bottom-left corner is the last 8
  // rows of the sprite, the top-right one the first 8.
  EXPECT_EQ(quads[0].uv, (Rect{16 / 64.0f, 40 / 64.0f, 8 / 64.0f, 8 / 64.0f}));
  EXPECT_EQ(quads[4].uv, (Rect{24 / 64.0f, 24 / 64.0f, 16 / 64.0f, 16 / 64.0f}));
  EXPECT_EQ(quads[8].uv, (Rect{40 / 64.0f, 16 / 64.0f, 8 / 64.0f, 8 / 64.0f}));

  // Fewer sprite pixels per unit draw the corners larger.
  image->SetPixelsPerUnitMultiplier(0.5f);
  quads = Quads(*image, Rect{0, 0, 200, 100});
  ASSERT_EQ(quads.size(), 9u);
  EXPECT_EQ(quads[0].rect, (Rect{0, 0, 16, 16}));
  EXPECT_EQ(quads[0].uv, (Rect{16 / 64.0f, 40 / 64.0f, 8 / 64.0f, 8 / 64.0f}));
}

TEST_F(UiImage, ARectangleNarrowerThanTheBorderShrinksItsEdgesAndDropsTheCentre) {
  auto image = SlicedImage(10, 100);
  auto quads = Quads(*image, Rect{0, 0, 10, 100});
  // Two columns of three rows; each column is half of the rectangle.
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_EQ(quads[0].rect, (Rect{0, 0, 5, 8}));
  EXPECT_EQ(quads[1].rect, (Rect{5, 0, 5, 8}));
  // The texture cells stay the whole border.
  EXPECT_FLOAT_EQ(quads[0].uv.width, 8 / 64.0f);
}

TEST_F(UiImage, WithoutABorderOrAsSimpleTheWholeSpriteIsStretched) {
  auto image = SlicedImage(200, 100);
  image->SetType(ImageType::Simple);
  auto quads = Quads(*image, Rect{0, 0, 200, 100});
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].uv, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));

  image->SetType(ImageType::Sliced);
  image->GetSprite()->SetBorder({0, 0, 0, 0});
  EXPECT_EQ(Quads(*image, Rect{0, 0, 200, 100}).size(), 1u);

  // A border wider than the sprite is cut back to fit it.
  image->GetSprite()->SetBorder(30, -4, 10, 0);
  EXPECT_EQ(image->GetSprite()->Border(), (SpriteBorder{24, 0, 8, 0}));
}

}  // namespace
