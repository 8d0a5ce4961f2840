#pragma once
// Lays rich text out character by character from the font's own metrics:
// advances and kerning of each glyph, line breaks at spaces when wrapping,
// alignment inside a rectangle. Positions are in the label's local units,
// y up; a font size of N units uses the face at N pixels.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/font.hpp"
#include "platform/ui/geometry.hpp"

namespace platform::ui {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextSettings {
  float font_size = 36;
  FontStyle style = FontStyle::Normal;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool word_wrap = true;
  bool rich_text = true;
  // Extra room between neighbouring characters of a line, in label units;
  // negative values bring them closer.
  float character_spacing = 0;
  Color color{0, 0, 0, 1};
  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct CharacterInfo {
  char32_t code = 0;
  int source_index = 0;
  int line = 0;
  // The left end of the character's cell on the baseline.
  Vector2 origin;
  float advance = 0;
  // How far right of the cell's left end the glyph's own origin sits (a glyph
  // is centred in a monospace cell).
  float glyph_offset = 0;
  // The cell from the font's descent to its ascent.
  Vector2 bottom_left;
  Vector2 top_right;
  // The label's colour with the tags applied.
  Color color;
  std::optional<Color> tag_color;
  std::optional<float> tag_alpha;
  bool underline = false;
  // Whether it leaves ink (spaces and line breaks do not).
  bool visible = false;
};

struct LineInfo {
  int first_character = 0;
  int character_count = 0;
  float baseline = 0;
  // Left end and width of the line's ink, trailing spaces left out.
  float x = 0;
  float width = 0;
};

struct UnderlineSpan {
  float x0 = 0, x1 = 0;
  // Top edge of the line, below the baseline.
  float y = 0;
  float thickness = 1;
  // The colour of the run's first character.
  Color color;
  int first_character = 0;
};

struct TextLayout {
  std::vector<CharacterInfo> characters;
  std::vector<LineInfo> lines;
  std::vector<UnderlineSpan> underlines;
  float font_size = 0;
  FontStyle style = FontStyle::Normal;
  float ascent = 0;
  float descent = 0;
  float line_height = 0;
  // The widest line and the height of the block of lines.
  float width = 0;
  float height = 0;
};

// A rectangle of width 0 or less, or word_wrap off, never breaks lines.
TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect);

// Gives the characters and underlines the colours they have under a new
// label colour, without laying the text out again.
void Recolor(TextLayout& layout, Color base);

// Where a caret before the character sits: the bottom-left corner of its cell,
// or just after the last character for an index at the end. The index is
// clamped to 0..count.
Vector2 CaretPosition(const TextLayout& layout, int character_index);
// The caret index nearest to a local point.
int CharacterIndexAt(const TextLayout& layout, Vector2 point);
// The index of the first character at or after a source index (tags skipped).
int CharacterIndexForSource(const TextLayout& layout, int source_index);
// The source index a caret before the character stands for.
int SourceIndexForCharacter(const TextLayout& layout, int character_index, int source_length);

}  // namespace platform::ui
