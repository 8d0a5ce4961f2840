#include "platform/ui/label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/font.hpp"
#include "ui_fixture.hpp"

namespace {
using namespace platform::ui;
using ui_testing::UiTest;

class UiLabel : public UiTest {
 protected:
  // A label whose rectangle spans x 0..w and y 0..h in its own space.
  std::shared_ptr<Label> MakeLabel(const std::string& text, float size = 40, float w = 800,
                                   float h = 200) {
    auto object = Box("Label", canvas, 100, 100, w, h);
    RectOf(object)->SetPivot({0, 0});
    auto label = object->AddComponent<Label>();
    label->SetFontSize(size);
    label->SetText(text);
    return label;
  }
  Font& Face(int size, FontStyle style = FontStyle::Normal) {
    Font* font = FontLibrary::Get(style, size);
    EXPECT_NE(font, nullptr) << "DejaVu fonts (fonts-dejavu-core) must be installed";
    return *font;
  }
};

TEST_F(UiLabel, CaretPositionsComeFromTheFontsAdvances) {
  auto label = MakeLabel("AVE");
  Font& font = Face(40);
  float a = font.Advance('A');
  float av = a + font.Kerning('A', 'V');
  float ave = av + font.Advance('V') + font.Kerning('V', 'E');
  float end = ave + font.Advance('E');
  // A real proportional face: wide and narrow letters differ.
  EXPECT_GT(font.Advance('W'), font.Advance('i'));
  float bottom = label->Layout().lines[0].baseline + font.Metrics().descent;

  EXPECT_FLOAT_EQ(label->CaretLocalPosition(0).x, 0);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(1).x, av);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(2).x, ave);
  // After the last letter: just past its advance.
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(3).x, end);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(3).y, bottom);
  // Out-of-range indices clamp to the start and the end.
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(-4).x, 0);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(99).x, end);
  // The top line sits under the rectangle's top edge.
  EXPECT_FLOAT_EQ(label->Layout().lines[0].baseline, 200 - font.Metrics().ascent);
}

TEST_F(UiLabel, TagsTakeNoRoomAndMonospaceCellsHaveTheirWidth) {
  auto plain = MakeLabel("CAT");
  auto marked = MakeLabel("C<color=#e13939ff>A</color>T");
  ASSERT_EQ(marked->CharacterCount(), 3);
  for (int i = 0; i <= 3; ++i)
    EXPECT_FLOAT_EQ(marked->CaretLocalPosition(i).x, plain->CaretLocalPosition(i).x) << i;
  EXPECT_NEAR(marked->Layout().characters[1].color.r, 0xe1 / 255.0f, 1e-6);

  auto mono = MakeLabel("<mspace=48>WiW</mspace>");
  EXPECT_FLOAT_EQ(mono->CaretLocalPosition(1).x, 48);
  EXPECT_FLOAT_EQ(mono->CaretLocalPosition(2).x, 96);
  EXPECT_FLOAT_EQ(mono->CaretLocalPosition(3).x, 144);
  // The narrow glyph is centred in its cell.
  const auto& i = mono->Layout().characters[1];
  EXPECT_FLOAT_EQ(i.glyph_offset, (48 - Face(40).Advance('i')) / 2.0f);
}

TEST_F(UiLabel, CyrillicIsLaidOutFromItsOwnGlyphs) {
  auto label = MakeLabel("Жук");
  Font& font = Face(40);
  ASSERT_TRUE(font.HasGlyph(U'Ж'));
  ASSERT_EQ(label->CharacterCount(), 3);
  float zh = font.Advance(U'Ж');
  EXPECT_GT(zh, 0);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(1).x, zh + font.Kerning(U'Ж', U'у'));
  EXPECT_TRUE(label->Layout().characters[0].visible);
}

TEST_F(UiLabel, WrapsAtSpacesAndAligns) {
  Font& font = Face(40);
  float word = font.Advance('a') * 4 + font.Kerning('a', 'a') * 3;
  // Room for one word and a half on each line.
  auto label = MakeLabel("aaaa aaaa aaaa", 40, word * 1.5f, 400);
  const auto& layout = label->Layout();
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(layout.lines[1].first_character, 5);
  EXPECT_FLOAT_EQ(layout.lines[0].width, word);
  EXPECT_FLOAT_EQ(layout.lines[0].baseline - layout.lines[1].baseline,
                  static_cast<float>(font.Metrics().line_skip));
  // The preferred height follows the wrapped lines, the width the long line.
  EXPECT_FLOAT_EQ(label->PreferredHeight(),
                  font.Metrics().ascent - font.Metrics().descent + 2.0f * font.Metrics().line_skip);
  EXPECT_GT(label->PreferredWidth(), word * 3);

  label->SetWordWrap(false);
  label->SetAlignment(HorizontalAlignment::Right, VerticalAlignment::Bottom);
  const auto& one = label->Layout();
  ASSERT_EQ(one.lines.size(), 1u);
  float right = RectOf(label->Owner())->GetRect().XMax();
  EXPECT_FLOAT_EQ(one.lines[0].x + one.lines[0].width, right);
  EXPECT_FLOAT_EQ(one.lines[0].baseline, -font.Metrics().descent);
}

TEST_F(UiLabel, LineBreaksAndTheCaretAfterThem) {
  auto label = MakeLabel("ab\ncd\n");
  const auto& layout = label->Layout();
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(label->CharacterCount(), 6);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(3).x, 0);
  EXPECT_LT(label->CaretLocalPosition(3).y, label->CaretLocalPosition(0).y);
  // After the final line break the caret starts the empty last line.
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(6).x, 0);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(6).y, layout.lines[2].baseline + layout.descent);
}

TEST_F(UiLabel, CaretOfAnEmptyTextFollowsTheAlignment) {
  auto label = MakeLabel("", 40, 600, 100);
  EXPECT_EQ(label->CharacterCount(), 0);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(0).x, 0);
  label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(0).x, 300);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(5).x, 300);
}

TEST_F(UiLabel, UnderlineRunsSpanTheUnderlinedWordsOnly) {
  auto label = MakeLabel("go <u>far away</u> now");
  const auto& layout = label->Layout();
  ASSERT_EQ(layout.underlines.size(), 1u);
  const auto& u = layout.underlines[0];
  EXPECT_FLOAT_EQ(u.x0, layout.characters[3].origin.x);
  const auto& y = layout.characters[10];
  ASSERT_EQ(y.code, U'y');
  EXPECT_FLOAT_EQ(u.x1, y.origin.x + y.advance);
  EXPECT_LT(u.y, layout.lines[0].baseline);
}

TEST_F(UiLabel, TapPositionsMapToTheNearestCaretIndex) {
  auto label = MakeLabel("AVE");
  float mid_y = label->Layout().lines[0].baseline + 10;
  float a_mid = Face(40).Advance('A') / 2.0f;
  EXPECT_EQ(label->CharacterIndexAt({a_mid - 2, mid_y}), 0);
  EXPECT_EQ(label->CharacterIndexAt({a_mid + 2, mid_y}), 1);
  EXPECT_EQ(label->CharacterIndexAt({700, mid_y}), 3);
  EXPECT_EQ(label->CharacterIndexAt({-50, -500}), 0);
}

TEST_F(UiLabel, ColourChangesRecolourWithoutLosingTags) {
  auto label = MakeLabel("a<color=#00FF00>b</color>");
  label->SetColor({0, 0, 1, 0.5f});
  const auto& layout = label->Layout();
  EXPECT_EQ(layout.characters[0].color, (Color{0, 0, 1, 0.5f}));
  // A tag keeps its own colour but is never more opaque than the label.
  EXPECT_EQ(layout.characters[1].color, (Color{0, 1, 0, 0.5f}));
}

TEST_F(UiLabel, LetterSpacingMovesCharactersCaretsAndLineBreaks) {
  auto plain = MakeLabel("AVE");
  auto spaced = MakeLabel("AVE");
  spaced->SetCharacterSpacing(12);
  for (int i = 0; i <= 3; ++i) {
    // Each character after the first moves by the spacing once more; the end
    // of the text moves with the last one.
    float shift = 12.0f * std::max(0, std::min(i, 2));
    EXPECT_FLOAT_EQ(spaced->CaretLocalPosition(i).x, plain->CaretLocalPosition(i).x + shift) << i;
  }
  EXPECT_FLOAT_EQ(spaced->Layout().lines[0].width, plain->Layout().lines[0].width + 24);
  EXPECT_FLOAT_EQ(spaced->PreferredWidth(), plain->PreferredWidth() + 24);
  // A tap just right of the middle of the spaced V picks the caret after it.
  const auto& v = spaced->Layout().characters[1];
  float mid_y = spaced->Layout().lines[0].baseline + 10;
  EXPECT_EQ(spaced->CharacterIndexAt({v.origin.x + v.advance * 0.5f + 1, mid_y}), 2);
  // Negative spacing brings the characters closer.
  spaced->SetCharacterSpacing(-3);
  EXPECT_FLOAT_EQ(spaced->CaretLocalPosition(2).x, plain->CaretLocalPosition(2).x - 6);

  // A line break starts the next line without spacing; wrapping counts it.
  Font& font = Face(40);
  float word = font.Advance('a') * 4 + font.Kerning('a', 'a') * 3;
  auto wrapped = MakeLabel("aaaa aaaa", 40, word * 2 + font.Advance(' ') + 20, 400);
  EXPECT_EQ(wrapped->Layout().lines.size(), 1u);
  wrapped->SetCharacterSpacing(5);
  ASSERT_EQ(wrapped->Layout().lines.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped->CaretLocalPosition(5).x, 0);
  auto broken = MakeLabel("ab\ncd");
  broken->SetCharacterSpacing(10);
  EXPECT_FLOAT_EQ(broken->CaretLocalPosition(3).x, 0);
  EXPECT_FLOAT_EQ(broken->CaretLocalPosition(4).x, font.Advance('c') + font.Kerning('c', 'd') + 10);
  // The caret before the line break sits right after the b, as at a text's end.
  const auto& b = broken->Layout().characters[1];
  EXPECT_FLOAT_EQ(broken->CaretLocalPosition(2).x, b.origin.x + b.advance);
}

TEST_F(UiLabel, ItalicStylesUseTheObliqueFaces) {
  EXPECT_NE(FontLibrary::PathOf(FontStyle::Italic).find("DejaVuSans-Oblique.ttf"),
            std::string::npos);
  EXPECT_NE(FontLibrary::PathOf(FontStyle::BoldItalic).find("DejaVuSans-BoldOblique.ttf"),
            std::string::npos);
  Font& italic = Face(40, FontStyle::Italic);
  Font& bold_italic = Face(40, FontStyle::BoldItalic);
  EXPECT_EQ(italic.Style(), FontStyle::Italic);
  // The bold oblique face is wider than the plain oblique one, as bold is.
  EXPECT_GT(bold_italic.Advance('m'), italic.Advance('m'));
  auto label = MakeLabel("mm");
  label->SetFontStyle(FontStyle::BoldItalic);
  EXPECT_FLOAT_EQ(label->CaretLocalPosition(1).x, bold_italic.Advance('m'));
}

TEST_F(UiLabel, TheFontLibraryKeepsABoundedSetOfFacesAndTheBusyOnesOpen) {
  // Text shrunk to fit asks for size after size; the faces of sizes no longer
  // asked for are closed, the one in use all along stays open.
  Font& busy = Face(40);
  const int busy_advance = busy.Advance('m');
  std::vector<int> first_advances;
  const FontStyle styles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic};
  for (FontStyle style : styles) {
    for (int size = 1; size <= static_cast<int>(FontLibrary::kMaxOpenFaces); ++size) {
      first_advances.push_back(Face(size, style).Advance('m'));
      EXPECT_LE(FontLibrary::OpenFaces(), FontLibrary::kMaxOpenFaces);
      EXPECT_EQ(&Face(40), &busy);
    }
  }
  EXPECT_EQ(busy.Advance('m'), busy_advance);
  // A closed face opened again measures as it did.
  size_t i = 0;
  for (FontStyle style : styles)
    for (int size = 1; size <= static_cast<int>(FontLibrary::kMaxOpenFaces); ++size, ++i)
      EXPECT_EQ(Face(size, style).Advance('m'), first_advances[i]) << size;
  EXPECT_LE(FontLibrary::OpenFaces(), FontLibrary::kMaxOpenFaces);
}

}  // namespace
