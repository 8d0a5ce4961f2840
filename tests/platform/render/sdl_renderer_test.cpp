// The SDL renderer on the display-less driver: screenshots of images, text,
// groups, masks, tinted and turned sprites and labels, glyph and text caches,
// saved frames, the mouse as the finger, and the headless renderer.

#include "platform/render/sdl_renderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/picture.hpp"
#include "platform/render/window.hpp"
#include "platform/ui/redraw.hpp"
#include "platform/ui/ui.hpp"
#include "render_fixture.hpp"

namespace {
using namespace platform;
using namespace platform::ui;
using render::Pixel;
using render_testing::Dark;
using render_testing::Green;
using render_testing::kBackground;
using render_testing::Near;
using render_testing::RenderScreenshot;

// Builds small scenes on a hidden window, draws them and checks the pixels and the renderer's
// counters. Shot() steps the engine and captures the frame, so a change to the scene shows up in
// the next shot, not in one already taken. At() turns a point in an object's own space into a
// screenshot pixel; where AtUi is called directly, reference units are halved first, as 1080 units
// span 540 pixels. Cache sizes and the last frame's statistics tell what was reused or let go. The
// final test needs no window and counts headless frames.
TEST_F(RenderScreenshot, ATestScreenShowsItsImageTextAndGroupWhereTheyBelong) {
  auto red = Box("Red", canvas, 100, 1400, 400, 200);
  Fill(red, {1, 0, 0, 1});

  // Covers x 300 to 900 and y 1300 to 1500, so it overlaps the red box where x is below 500 and y
  // above 1400. The point (100, 150) read below is (400, 1450) on the canvas, inside both.
  auto overlay = Box("Overlay", canvas, 300, 1300, 600, 200);
  overlay->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Fill(Box("Blue", overlay, 0, 0, 600, 200), {0, 0, 1, 1});

  auto text = Box("Text", canvas, 60, 600, 960, 200);
  auto label = text->AddComponent<Label>();
  label->SetFontSize(80);
  // Keeps the text on one line, which word_box relies on when it takes both heights from the first
  // character.
  label->SetWordWrap(false);
  label->SetText("Plain <color=#00A000FF>green</color> <u>under</u>");

  auto shot = Shot();
  ASSERT_FALSE(shot.Empty());
  ASSERT_EQ(shot.Width(), 540);

  // The opaque red image, outside the group.
  EXPECT_TRUE(Near(At(shot, red, {50, 150}), {255, 0, 0, 255}));
  // Half-transparent blue over the red image and over the background.
  EXPECT_TRUE(Near(At(shot, overlay, {100, 150}), {128, 0, 128, 255}));
  // Half of the background (246, 241, 231) plus half of blue gives about (123, 120, 243).
  EXPECT_TRUE(Near(At(shot, overlay, {500, 50}), {123, 120, 243, 255}));
  // Untouched background around them.
  EXPECT_TRUE(Near(At(shot, red, {-40, 100}), kBackground));

  // Each word's cells, from the label's own layout.
  const auto& layout = label->Layout();
  // Indices count laid-out characters without the tags: "Plain" is 0 to 4, "green" 6 to 10 and
  // "under" 12 to 16, with a space between them. The box runs from the first origin to the end of
  // the last advance.
  auto word_box = [&](int first, int last) {
    const auto& a = layout.characters[first];
    const auto& b = layout.characters[last];
    return Rect::MinMax({a.origin.x, a.origin.y + layout.descent},
                        {b.origin.x + b.advance, a.origin.y + layout.ascent});
  };
  // Steps of 2 units move one screenshot pixel at a time.
  auto count = [&](const Rect& box, bool (*test)(Pixel)) {
    int n = 0;
    for (float x = box.XMin(); x < box.XMax(); x += 2)
      for (float y = box.YMin(); y < box.YMax(); y += 2)
        if (test(At(shot, text, {x, y}))) ++n;
    return n;
  };
  Rect plain = word_box(0, 4), green = word_box(6, 10), under = word_box(12, 16);
  EXPECT_GT(count(plain, Dark), 20);
  EXPECT_EQ(count(plain, Green), 0);
  EXPECT_GT(count(green, Green), 20);
  // The green word is (0, 160, 0), and a green value of 90 or more is not Dark, so a dark pixel
  // here would mean ink of the wrong colour.
  EXPECT_EQ(count(green, Dark), 0);
  EXPECT_GT(count(under, Dark), 20);

  // A dark line runs under the whole underlined word, and under no other.
  ASSERT_EQ(layout.underlines.size(), 1u);
  const auto& line = layout.underlines[0];
  // The line's y is its upper edge, and y points up, so the middle lies half a thickness lower.
  float line_y = line.y - line.thickness / 2;
  int covered = 0, samples = 0;
  for (float x = line.x0 + 2; x < line.x1 - 2; x += 4, ++samples)
    if (Dark(At(shot, text, {x, line_y}))) ++covered;
  EXPECT_EQ(covered, samples);
  // "Plain" has no letter reaching below the baseline, so dark pixels at this height could come
  // only from a line drawn too far.
  int below_plain = 0;
  for (float x = plain.XMin() + 2; x < plain.XMax() - 2; x += 4)
    if (Dark(At(shot, text, {x, line_y}))) ++below_plain;
  EXPECT_EQ(below_plain, 0);
}

TEST_F(RenderScreenshot, LaterSiblingsDrawOnTopAndTransformsTurnTheQuads) {
  auto under = Box("Under", canvas, 100, 100, 400, 400);
  Fill(under, {1, 0, 0, 1});
  auto over = Box("Over", canvas, 300, 100, 400, 400);
  Fill(over, {0, 1, 0, 1});
  // A tall thin bar turned a quarter covers a wide flat strip.
  auto bar = Box("Bar", canvas, 500, 1500, 40, 400);
  // The anchored position places the pivot, so the bar's centre now sits at (500, 1500). Turned,
  // it covers x 300 to 700 and y 1480 to 1520.
  RectOf(bar)->SetPivot({0.5f, 0.5f});
  RectOf(bar)->SetLocalRotation(90);
  Fill(bar, {0, 0, 1, 1});
  auto shot = Shot();
  EXPECT_TRUE(Near(At(shot, under, {350, 200}), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(shot, under, {100, 200}), {255, 0, 0, 255}));
  // Turned: 150 units left of the pivot is blue; 150 above it is not.
  EXPECT_TRUE(Near(shot.AtUi((500 - 150) / 2, 1500 / 2), {0, 0, 255, 255}));
  // Without the turn the bar would reach from y 1300 to 1700 and cover this point at 1650.
  EXPECT_TRUE(Near(shot.AtUi(500 / 2, (1500 + 150) / 2), kBackground));

  // The index lies past the last of the three siblings and puts the box at the end, so it is drawn
  // over the green one.
  under->SetSiblingIndex(5);
  shot = Shot();
  EXPECT_TRUE(Near(At(shot, under, {350, 200}), {255, 0, 0, 255}));
}

TEST_F(RenderScreenshot, AMaskShowsItsContentOnlyInsideIt) {
  auto view = Box("View", canvas, 200, 200, 400, 400);
  view->AddComponent<RectMask>();
  // Reaches 100 units beyond the mask on all four sides, so the points checked at x -50 and y 450
  // lie on the content and are empty because of the clipping alone.
  Fill(Box("Content", view, -100, -100, 600, 600), {0, 0.5f, 0, 1});
  auto after = Fill(Box("After", canvas, 800, 200, 100, 100), {1, 0, 0, 1});
  auto shot = Shot();
  EXPECT_TRUE(Near(At(shot, view, {200, 200}), {0, 128, 0, 255}));
  EXPECT_TRUE(Near(At(shot, view, {-50, 200}), kBackground));
  EXPECT_TRUE(Near(At(shot, view, {200, 450}), kBackground));
  // Graphics after the masked ones are not clipped.
  EXPECT_TRUE(Near(At(shot, after->Owner(), {50, 50}), {255, 0, 0, 255}));
}

TEST_F(RenderScreenshot, SpritesAreTintedAndDroppedWithTheirTexture) {
  auto object = Box("Sprite", canvas, 200, 200, 200, 200);
  auto image = object->AddComponent<Image>();
  // Left half white, right half transparent.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      for (uint8_t v : {uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(x < 2 ? 255 : 0)})
        pixels.push_back(v);
  image->SetSprite(Sprite::Create(Texture::FromRgba(4, 4, pixels, "half")));
  // The colour multiplies the texture: white times (1, 0.5, 0) gives (255, 128, 0), and
  // transparent texels stay transparent.
  image->SetColor({1, 0.5f, 0, 1});
  auto shot = Shot();
  EXPECT_TRUE(Near(At(shot, object, {30, 100}), {255, 128, 0, 255}));
  EXPECT_TRUE(Near(At(shot, object, {170, 100}), kBackground));
  EXPECT_EQ(window->Renderer()->CachedTextures(), 1u);
  image->SetSprite(nullptr);
  // The texture leaves the cache in the course of a frame, so one more has to be drawn before the
  // count is read.
  Shot();
  EXPECT_EQ(window->Renderer()->CachedTextures(), 0u);
}

TEST_F(RenderScreenshot, TurnedSpritesShowTheirPictureTurned) {
  // Left half white, right half transparent, tinted orange.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      for (uint8_t v : {uint8_t(255), uint8_t(255), uint8_t(255), uint8_t(x < 2 ? 255 : 0)})
        pixels.push_back(v);
  auto sprite = Sprite::Create(Texture::FromRgba(4, 4, pixels, "half"));
  const Pixel orange{255, 128, 0, 255};
  std::vector<std::shared_ptr<core::GameObject>> turned;
  for (int i = 0; i < 4; ++i) {
    auto object = Box("Sprite", canvas, 0, 0, 200, 200);
    RectOf(object)->SetPivot({0.5f, 0.5f});
    // Centres 250 units apart leave gaps of 50 between the 200-unit sprites, so no sample can fall
    // on a neighbour.
    RectOf(object)->SetAnchoredPosition({200 + 250.0f * i, 1000});
    RectOf(object)->SetLocalRotation(90.0f * i);
    auto image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor({1, 0.5f, 0, 1});
    turned.push_back(object);
  }
  // And one mirrored, then turned a quarter.
  auto mirrored = Box("Mirrored", canvas, 0, 0, 200, 200);
  RectOf(mirrored)->SetPivot({0.5f, 0.5f});
  RectOf(mirrored)->SetAnchoredPosition({200, 600});
  // The negative x scale flips the picture about its central pivot, and the turn is applied after
  // it.
  RectOf(mirrored)->SetLocalScale({-1, 1, 1});
  RectOf(mirrored)->SetLocalRotation(90);
  auto image = mirrored->AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetColor({1, 0.5f, 0, 1});
  turned.push_back(mirrored);
  auto shot = Shot();
  // In each sprite's own space its left half is orange, whatever the turn.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The sample point goes through the same transform as the sprite. For the half turn, (-60, 0)
    // lands at (760, 1000), right of the centre at x 700, where an unturned picture would be
    // transparent.
    EXPECT_TRUE(Near(At(shot, turned[i], {-60, 0}), orange));
    EXPECT_TRUE(Near(At(shot, turned[i], {60, 0}), kBackground));
  }
}

TEST_F(RenderScreenshot, GlyphsAreRenderedOnceAndReused) {
  auto label = Box("Text", canvas, 0, 0, 1000, 200)->AddComponent<Label>();
  label->SetText("abcabc");
  Shot();
  size_t cached = window->Renderer()->CachedGlyphs();
  // Six characters are drawn from three cached glyphs, as a, b and c occur twice each.
  EXPECT_EQ(cached, 3u);
  EXPECT_EQ(window->Renderer()->LastFrame().glyphs, 6);
  label->SetText("cab");
  Shot();
  EXPECT_EQ(window->Renderer()->CachedGlyphs(), cached);
}

TEST_F(RenderScreenshot, ALabelsTextIsPutTogetherOnceAndRedrawnFromItsTexture) {
  auto object = Box("Text", canvas, 60, 1200, 960, 200);
  auto label = object->AddComponent<Label>();
  label->SetFontSize(80);
  label->SetWordWrap(false);
  label->SetText("Ink <color=#00A000FF>green</color>");
  const auto& layout = label->Layout();
  // Counts green samples over characters 4 to 8, the word after "Ink ", from the baseline to 40
  // units above it.
  auto green_ink = [&](const render::Screenshot& shot) {
    int n = 0;
    for (int i = 4; i < 9; ++i) {
      const auto& c = layout.characters[i];
      for (float x = c.origin.x; x < c.origin.x + c.advance; x += 2)
        for (float y = c.origin.y; y < c.origin.y + 40; y += 2)
          if (Green(At(shot, object, {x, y}))) ++n;
    }
    return n;
  };
  auto shot = Shot();
  // A reference, not a copy: after each later Shot() it shows that frame's figures without being
  // fetched again.
  const auto& stats = window->Renderer()->LastFrame();
  EXPECT_EQ(stats.text_uploads, 1);
  EXPECT_EQ(window->Renderer()->CachedTextRuns(), 1u);
  int ink = green_ink(shot);
  EXPECT_GT(ink, 20);

  // Drawn again as it was, tinted, or faded by a group: the same texture.
  Shot();
  EXPECT_EQ(stats.text_uploads, 0);
  label->SetTint({1, 1, 1, 0.3f});
  shot = Shot();
  EXPECT_EQ(stats.text_uploads, 0);
  // At 0.3 opacity the green ink over the background comes to about (172, 217, 162). Its green is
  // less than 50 above its red, so it no longer counts as Green.
  EXPECT_LT(green_ink(shot), ink / 2);
  // Back to no tint, so the next shot tests the group's opacity alone.
  label->SetTint({1, 1, 1, 1});
  object->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
  Shot();
  EXPECT_EQ(stats.text_uploads, 0);

  // A new colour, a new text or a new size on screen make it again.
  label->SetColor({0.2f, 0.2f, 0.2f, 1});
  Shot();
  EXPECT_EQ(stats.text_uploads, 1);
  label->SetText("Ink <color=#00A000FF>green</color>!");
  Shot();
  EXPECT_EQ(stats.text_uploads, 1);
  RectOf(object)->SetLocalScale({1.5f, 1.5f, 1});
  Shot();
  EXPECT_EQ(stats.text_uploads, 1);
  // The remade textures replaced the earlier ones instead of piling up beside them.
  EXPECT_EQ(window->Renderer()->CachedTextRuns(), 1u);

  // A label no longer drawn lets its texture go.
  core::GameObject::Destroy(object);
  Shot();
  EXPECT_EQ(window->Renderer()->CachedTextRuns(), 0u);
}

TEST_F(RenderScreenshot, ATurnedLabelDrawsItsTextTurned) {
  auto object = Box("Text", canvas, 0, 0, 600, 100);
  RectOf(object)->SetPivot({0.5f, 0.5f});
  RectOf(object)->SetAnchoredPosition({540, 810});
  RectOf(object)->SetLocalRotation(90);
  auto label = object->AddComponent<Label>();
  label->SetFontSize(80);
  label->SetWordWrap(false);
  // Centring both ways makes the text pass through the pivot, where the dark pixels are looked
  // for.
  label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  label->SetText("IIIIIIIIIIII");
  auto shot = Shot();
  // The pivot sits at (540, 810): the text runs up and down through it, not
  // across.
  auto dark_in = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    // Steps of 1 unit read each screenshot pixel four times, so a count over 100 means more than
    // 25 dark pixels.
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (Dark(shot.AtUi(x / 2, y / 2))) ++n;
    return n;
  };
  EXPECT_GT(dark_in(500, 580, 600, 1020), 100);
  // This area and the next lie inside the box as it was before the turn, x 240 to 840 and y 760 to
  // 860, to either side of the upright text.
  EXPECT_EQ(dark_in(300, 480, 770, 850), 0);
  EXPECT_EQ(dark_in(600, 780, 770, 850), 0);
}

TEST_F(RenderScreenshot, AFrameSavedAsPngLoadsBackAsATexture) {
  // The lower half of the 1920 units, which is rows 480 to 959 of the picture.
  Fill(Box("Red", canvas, 0, 0, 1080, 960), {1, 0, 0, 1});
  auto shot = Shot();
  std::string path = (data_dir.Path() / "frame.png").string();
  ASSERT_TRUE(shot.SavePng(path));
  std::string error;
  auto texture = render::LoadTexture(path, &error);
  ASSERT_NE(texture, nullptr) << error;
  EXPECT_EQ(texture->Width(), 540);
  EXPECT_EQ(texture->Height(), 960);
  // Row 900 from the top is in the red lower half.
  size_t i = (900u * 540 + 10) * 4;
  // Four bytes a pixel, rows from the top: the first byte is red, the next green.
  EXPECT_EQ(texture->Pixels()[i], 255);
  EXPECT_EQ(texture->Pixels()[i + 1], 0);
  EXPECT_EQ(render::LoadTexture((data_dir.Path() / "missing.png").string(), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(RenderScreenshot, TheMouseActsAsTheFingerOnTheWindow) {
  auto events = core::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto object = Box("Button", canvas, 0, 0, 400, 400);
  Fill(object, {1, 1, 1, 1});
  int clicks = 0;
  auto sub = object->AddComponent<Button>()->OnClick().Subscribe([&] { ++clicks; });
  auto send = [&](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    window->HandleEvent(event, *engine);
    Step();
  };
  // Window pixels count from the top: y 900 is near the bottom, on the button.
  // A mouse moved without its button is a finger off the screen: over nothing.
  send(SDL_MOUSEMOTION, 50, 900);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  send(SDL_MOUSEBUTTONDOWN, 50, 900);
  EXPECT_TRUE(engine->Pointer().primary_down);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  send(SDL_MOUSEBUTTONUP, 50, 900);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(events->IsPointerOverGameObject());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  window->HandleEvent(quit, *engine);
  EXPECT_TRUE(engine->App().quit_requested);
}

TEST(RenderHeadless, DrawsTheFirstFrameThenOnlyAfterAChangeAndNothingOnceDisposed) {
  core::Engine engine;
  auto renderer = std::make_shared<render::HeadlessRenderer>();
  auto hook = render::AttachToFrameLoop(engine, renderer);
  engine.StepFrame();
  engine.StepFrame();
  EXPECT_EQ(renderer->FramesDrawn(), 1);
  // Nothing in a scene has changed; the request alone is enough for one more frame.
  ui::RequestRedraw();
  engine.StepFrame();
  EXPECT_EQ(renderer->FramesDrawn(), 2);
  hook->Dispose();
  // This request comes after the hook is gone, so the step that follows leaves the count at 2.
  ui::RequestRedraw();
  engine.StepFrame();
  EXPECT_EQ(renderer->FramesDrawn(), 2);
}

}  // namespace
