#pragma once
// The fonts of the UI: the system DejaVu Sans faces (regular, bold and their
// oblique forms for italic) through SDL_ttf, one open face per style and pixel
// size, kept for the process. Metrics are whole pixels at
// the face's size, as the font's hinting gives them.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace platform::ui {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

struct FontMetrics {
  int ascent = 0;   // above the baseline
  int descent = 0;  // below the baseline, as a negative number
  int line_skip = 0;
};

class Font {
 public:
  Font(_TTF_Font* handle, FontStyle style, int pixel_size);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  FontStyle Style() const { return style_; }
  int PixelSize() const { return pixel_size_; }
  const FontMetrics& Metrics() const { return metrics_; }
  int Advance(char32_t code);
  int Kerning(char32_t previous, char32_t code);
  bool HasGlyph(char32_t code) const;
  _TTF_Font* Handle() const { return handle_; }

 private:
  _TTF_Font* handle_;
  FontStyle style_;
  int pixel_size_;
  FontMetrics metrics_;
  std::unordered_map<char32_t, int> advances_;
  std::unordered_map<uint64_t, int> kerning_;
};

class FontLibrary {
 public:
  // At most this many faces are open; past it the one asked for longest ago
  // is closed. Each face holds some hundred kilobytes of tables and glyph
  // metrics, and text shrunk to fit asks for many sizes once.
  static constexpr size_t kMaxOpenFaces = 32;

  // The face at a pixel size (clamped to 1..512); null, after one logged
  // error, when the font file cannot be opened. The face just asked for is
  // the last to be closed; a caller keeps the pointer only while it works
  // with it and asks again the next time.
  static Font* Get(FontStyle style, int pixel_size);
  static size_t OpenFaces();
  static std::string PathOf(FontStyle style);
};

}  // namespace platform::ui
