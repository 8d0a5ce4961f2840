#include "platform/ui/font.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/log.hpp"

namespace platform::ui {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Owns SDL_ttf for the process: opened on first use, closed at exit after
// every face.
class Library {
 public:
  ~Library() {
    fonts_.clear();
    if (initialised_) TTF_Quit();
  }

  Font* Get(FontStyle style, int size) {
    auto key = std::make_pair(style, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
      it->second.used = ++uses_;
      return it->second.font.get();
    }
    if (!initialised_) {
      if (TTF_Init() != 0) {
        LogOnce("TTF_Init failed: " + std::string(TTF_GetError()));
        return nullptr;
      }
      initialised_ = true;
    }
    std::string path = FontLibrary::PathOf(style);
    TTF_Font* handle = TTF_OpenFont(path.c_str(), size);
    if (!handle) {
      LogOnce("Cannot open font " + path + ": " + TTF_GetError());
      return nullptr;
    }
    if (fonts_.size() >= FontLibrary::kMaxOpenFaces) {
      auto oldest = std::min_element(
          fonts_.begin(), fonts_.end(),
          [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
      fonts_.erase(oldest);
    }
    auto& slot = fonts_[key];
    slot.font = std::make_unique<Font>(handle, style, size);
    slot.used = ++uses_;
    return slot.font.get();
  }

  size_t Count() const { return fonts_.size(); }

 private:
  void LogOnce(const std::string& message) {
    if (reported_.insert(message).second) core::Log::Error(message);
  }

  bool initialised_ = false;
  struct Face {
    std::unique_ptr<Font> font;
    uint64_t used = 0;
  };
  std::map<std::pair<FontStyle, int>, Face> fonts_;
  uint64_t uses_ = 0;
  std::set<std::string> reported_;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

}  // namespace

Font::Font(TTF_Font* handle, FontStyle style, int pixel_size)
    : handle_(handle), style_(style), pixel_size_(pixel_size) {
  metrics_.ascent = TTF_FontAscent(handle);
  metrics_.descent = TTF_FontDescent(handle);
  metrics_.line_skip = TTF_FontLineSkip(handle);
}

Font::~Font() {
  TTF_CloseFont(handle_);
}

int Font::Advance(char32_t code) {
  if (auto it = advances_.find(code); it != advances_.end()) return it->second;
  int advance = 0;
  if (TTF_GlyphMetrics32(handle_, code, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    advance = 0;
  advances_.emplace(code, advance);
  return advance;
}

int Font::Kerning(char32_t previous, char32_t code) {
  uint64_t key = (static_cast<uint64_t>(previous) << 32) | code;
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  int kerning = TTF_GetFontKerningSizeGlyphs32(handle_, previous, code);
  kerning_.emplace(key, kerning);
  return kerning;
}

bool Font::HasGlyph(char32_t code) const {
  return TTF_GlyphIsProvided32(handle_, code) != 0;
}

Font* FontLibrary::Get(FontStyle style, int pixel_size) {
  return TheLibrary().Get(style, std::clamp(pixel_size, 1, 512));
}

size_t FontLibrary::OpenFaces() {
  return TheLibrary().Count();
}

std::string FontLibrary::PathOf(FontStyle style) {
  const char* file = "DejaVuSans.ttf";
  switch (style) {
    case FontStyle::Bold:
      file = "DejaVuSans-Bold.ttf";
      break;
    case FontStyle::Italic:
      file = "DejaVuSans-Oblique.ttf";
      break;
    case FontStyle::BoldItalic:
      file = "DejaVuSans-BoldOblique.ttf";
      break;
    case FontStyle::Normal:
      break;
  }
  return std::string(kFontFolder) + file;
}

}  // namespace platform::ui
