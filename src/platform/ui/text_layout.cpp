// Character layout: measuring with the font, greedy line breaking, alignment,
// underline runs, and the caret queries on the result.

#include "platform/ui/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/rich_text.hpp"

namespace platform::ui {
namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000;
}
bool IsBreak(char32_t c) {
  return c == '\n';
}
bool LeavesInk(char32_t c) {
  return c > 0x20 && c != 0x7F && !IsSpace(c) && c != 0xFEFF;
}

Color CharacterColor(const std::optional<Color>& tag, const std::optional<float>& alpha,
                     Color base) {
  Color out = tag ? *tag : base;
  if (alpha) out.a = *alpha;
  // A tag's alpha never makes a character more opaque than the label.
  out.a = std::min(out.a, base.a);
  return out;
}

struct Measured {
  float advance = 0;
  float glyph_advance = 0;
  // Kerning against the character before it, when both are proportional,
  // and the letter spacing before it; both only count inside a line.
  float kerning = 0;
};

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect) {
  TextLayout layout;
  float size = std::max(settings.font_size, 0.0f);
  layout.font_size = size;
  layout.style = settings.style;
  int pixels = std::max(1, static_cast<int>(std::lround(size)));
  float k = size / static_cast<float>(pixels);
  Font* font = FontLibrary::Get(settings.style, pixels);
  if (font) {
    layout.ascent = font->Metrics().ascent * k;
    layout.descent = font->Metrics().descent * k;
    layout.line_height = font->Metrics().line_skip * k;
  } else {
    layout.ascent = size * 0.8f;
    layout.descent = -size * 0.2f;
    layout.line_height = size;
  }

  auto chars = ParseRichText(text, settings.rich_text);
  const int n = static_cast<int>(chars.size());
  std::vector<Measured> measured(n);
  for (int i = 0; i < n; ++i) {
    const auto& c = chars[i];
    auto& m = measured[i];
    if (IsBreak(c.code)) continue;
    m.glyph_advance = font ? font->Advance(c.code) * k : 0;
    m.advance = c.mspace > 0 ? c.mspace : m.glyph_advance;
    if (i > 0 && font && c.mspace <= 0 && chars[i - 1].mspace <= 0 && !IsBreak(chars[i - 1].code))
      m.kerning = font->Kerning(chars[i - 1].code, c.code) * k;
    if (i > 0 && !IsBreak(chars[i - 1].code)) m.kerning += settings.character_spacing;
  }

  // Greedy line breaking: a line ends at a line break, or before the
  // character that would cross the right edge, going back to the last space.
  bool wrap = settings.word_wrap && rect.width > 0;
  std::vector<std::pair<int, int>> spans;  // [first, last) of each line
  int start = 0;
  while (start < n) {
    float pen = 0;
    int last_space = -1;
    int end = n;
    int next = n;
    for (int j = start; j < n; ++j) {
      const auto& c = chars[j];
      if (IsBreak(c.code)) {
        end = next = j + 1;
        break;
      }
      float right = pen + (j > start ? measured[j].kerning : 0) + measured[j].advance;
      if (wrap && j > start && !IsSpace(c.code) && right > rect.width + 0.01f) {
        if (last_space >= start) {
          end = next = last_space + 1;
        } else {
          end = next = j;
        }
        break;
      }
      if (IsSpace(c.code)) last_space = j;
      pen = right;
    }
    spans.emplace_back(start, end);
    start = next;
  }
  if (n == 0 || IsBreak(chars[n - 1].code)) spans.emplace_back(n, n);

  float block =
      layout.ascent - layout.descent + static_cast<float>(spans.size() - 1) * layout.line_height;
  layout.height = block;
  float top = rect.YMax();
  if (settings.vertical == VerticalAlignment::Middle) top = rect.Center().y + block * 0.5f;
  if (settings.vertical == VerticalAlignment::Bottom) top = rect.YMin() + block;
  float first_baseline = top - layout.ascent;

  layout.characters.resize(n);
  for (size_t li = 0; li < spans.size(); ++li) {
    auto [first, last] = spans[li];
    LineInfo line;
    line.first_character = first;
    line.character_count = last - first;
    line.baseline = first_baseline - static_cast<float>(li) * layout.line_height;
    float pen = 0, ink_right = 0;
    for (int j = first; j < last; ++j) {
      if (j > first) pen += measured[j].kerning;
      auto& info = layout.characters[j];
      info.origin = {pen, line.baseline};
      info.advance = measured[j].advance;
      pen += measured[j].advance;
      if (!IsSpace(chars[j].code) && !IsBreak(chars[j].code)) ink_right = pen;
    }
    line.width = ink_right;
    float x0 = rect.XMin();
    if (settings.horizontal == HorizontalAlignment::Center) x0 = rect.Center().x - ink_right * 0.5f;
    if (settings.horizontal == HorizontalAlignment::Right) x0 = rect.XMax() - ink_right;
    line.x = x0;
    for (int j = first; j < last; ++j) {
      const auto& c = chars[j];
      auto& info = layout.characters[j];
      info.code = c.code;
      info.source_index = c.source_index;
      info.line = static_cast<int>(li);
      info.origin.x += x0;
      info.glyph_offset = c.mspace > 0 ? (c.mspace - measured[j].glyph_advance) * 0.5f : 0;
      info.bottom_left = {info.origin.x, line.baseline + layout.descent};
      info.top_right = {info.origin.x + info.advance, line.baseline + layout.ascent};
      info.tag_color = c.color;
      info.tag_alpha = c.alpha;
      info.color = CharacterColor(c.color, c.alpha, settings.color);
      info.underline = c.underline;
      info.visible = LeavesInk(c.code);
    }
    layout.width = std::max(layout.width, ink_right);
    layout.lines.push_back(line);

    // Underlines run under consecutive underlined characters of one colour,
    // spaces inside a run included, trailing ones not.
    float thickness = std::max(1.0f, size * 0.055f);
    float offset = size * 0.07f;
    int run = -1;
    auto close_run = [&](int end_exclusive) {
      int last_ink = end_exclusive - 1;
      while (last_ink >= run && !layout.characters[last_ink].visible) --last_ink;
      if (last_ink >= run) {
        const auto& a = layout.characters[run];
        const auto& b = layout.characters[last_ink];
        layout.underlines.push_back(UnderlineSpan{a.origin.x, b.origin.x + b.advance,
                                                  line.baseline - offset, thickness, a.color, run});
      }
      run = -1;
    };
    for (int j = first; j < last; ++j) {
      const auto& info = layout.characters[j];
      bool under = info.underline && !IsBreak(info.code);
      if (run >= 0 && (!under || !(layout.characters[run].color == info.color))) close_run(j);
      if (under && run < 0) {
        if (info.visible) run = j;
      }
    }
    if (run >= 0) close_run(last);
  }
  return layout;
}

void Recolor(TextLayout& layout, Color base) {
  for (auto& c : layout.characters) c.color = CharacterColor(c.tag_color, c.tag_alpha, base);
  for (auto& u : layout.underlines) u.color = layout.characters[u.first_character].color;
}

Vector2 CaretPosition(const TextLayout& layout, int index) {
  int count = static_cast<int>(layout.characters.size());
  index = std::clamp(index, 0, count);
  if (index < count) return layout.characters[index].bottom_left;
  if (count > 0 && !IsBreak(layout.characters.back().code)) {
    const auto& last = layout.characters.back();
    return {last.origin.x + last.advance, last.bottom_left.y};
  }
  // An empty text, or one that ends with a line break: the start of the last
  // (empty) line.
  if (layout.lines.empty()) return {};
  const auto& line = layout.lines.back();
  return {line.x, line.baseline + layout.descent};
}

int CharacterIndexAt(const TextLayout& layout, Vector2 point) {
  int count = static_cast<int>(layout.characters.size());
  if (layout.lines.empty()) return 0;
  // The line whose band holds the point, or the nearest one.
  size_t best = 0;
  float best_distance = INFINITY;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    float bottom = layout.lines[i].baseline + layout.descent;
    float top = layout.lines[i].baseline + layout.ascent;
    float distance = point.y < bottom ? bottom - point.y : (point.y > top ? point.y - top : 0);
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  const auto& line = layout.lines[best];
  int end = line.first_character + line.character_count;
  for (int j = line.first_character; j < end; ++j) {
    const auto& info = layout.characters[j];
    if (IsBreak(info.code)) return j;
    if (point.x < info.origin.x + info.advance * 0.5f) return j;
  }
  return best + 1 == layout.lines.size() ? count : end;
}

int CharacterIndexForSource(const TextLayout& layout, int source_index) {
  for (size_t i = 0; i < layout.characters.size(); ++i)
    if (layout.characters[i].source_index >= source_index) return static_cast<int>(i);
  return static_cast<int>(layout.characters.size());
}

int SourceIndexForCharacter(const TextLayout& layout, int index, int source_length) {
  if (index < 0) return 0;
  if (index < static_cast<int>(layout.characters.size()))
    return layout.characters[index].source_index;
  return source_length;
}

}  // namespace platform::ui
