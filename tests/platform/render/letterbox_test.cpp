// Where the logical screen goes in a window: whole, aspect kept, centred, in
// whole pixels; and where a UI screen of a given size is drawn in an output.

#include <gtest/gtest.h>

#include "platform/render/renderer.hpp"

namespace {

using platform::render::FitScreen;
using platform::render::PlaceScreen;
using platform::render::ScreenPlacement;

TEST(RenderLetterbox, TheLogicalScreenFitsWholeAndCentred) {
  struct Case {
    int width, height;
    ScreenPlacement expected;
  };
  for (const Case& c : {
           Case{540, 960, {0, 0, 540, 960}},
           // Tall: the width decides, bands above and below.
           Case{540, 1200, {0, 120, 540, 960}},
           // Wide: the height decides, bands left and right.
           Case{800, 700, {203, 0, 394, 700}},
           Case{1080, 1920, {0, 0, 1080, 1920}},
           // Odd sizes round to whole pixels and never spill over.
           Case{333, 577, {4, 0, 325, 577}},
           Case{1, 1, {0, 0, 1, 1}},
       }) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ScreenPlacement fit = FitScreen(c.width, c.height, 540, 960);
    EXPECT_EQ(fit, c.expected);
    EXPECT_LE(fit.x + fit.width, c.width);
    EXPECT_LE(fit.y + fit.height, c.height);
  }
  EXPECT_EQ(FitScreen(0, 700, 540, 960), ScreenPlacement{});
  EXPECT_EQ(FitScreen(800, 700, 0, 960), ScreenPlacement{});
}

TEST(RenderLetterbox, AScreenIsCentredWhenItFitsAndKeptAtTheBottomLeftWhenNot) {
  EXPECT_EQ(PlaceScreen(800, 700, 394, 700), (ScreenPlacement{203, 0, 394, 700}));
  EXPECT_EQ(PlaceScreen(540, 960, 540, 960), (ScreenPlacement{0, 0, 540, 960}));
  // A UI screen larger than the output (a test's own size) is drawn from the
  // output's bottom-left corner, as it always was.
  EXPECT_EQ(PlaceScreen(540, 960, 1080, 1920), (ScreenPlacement{0, -960, 1080, 1920}));
}

}  // namespace
