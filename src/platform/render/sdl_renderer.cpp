// The SDL drawing backend: a cache of glyph bitmaps, the labels' text runs
// drawn from textures of their own, a cache of uploaded pictures, and the
// batching of the UI's quads into SDL_RenderGeometry calls.

#include "platform/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/draw_order.hpp"
#include "platform/ui/font.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/screen.hpp"

namespace platform::render {
namespace {

using ui::Color;
using ui::Vector2;

// Past this many bytes of glyph bitmaps the cache starts over at the next
// frame; text runs already made keep their textures.
constexpr size_t kMaxGlyphBytes = 16u << 20;

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct GlyphKey {
  ui::FontStyle style;
  int pixels;
  char32_t code;
  bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return std::hash<uint64_t>()((static_cast<uint64_t>(k.code) << 20) ^
                                 (static_cast<uint64_t>(k.pixels) << 2) ^
                                 static_cast<uint64_t>(k.style));
  }
};

// One glyph's coverage, one byte per pixel, rows from the top.
struct Glyph {
  std::vector<uint8_t> coverage;
  int width = 0;
  int height = 0;
  // The bitmap's left edge relative to the glyph origin, and how far above
  // the baseline its top row sits, in bitmap pixels.
  int left = 0;
  int top = 0;
  bool Ink() const { return width > 0 && height > 0; }
};

// Glyph bitmaps in memory, rendered once per face, pixel size and character;
// text runs are put together from them.
class GlyphCache {
 public:
  void StartFrame() {
    if (bytes_ > kMaxGlyphBytes) {
      glyphs_.clear();
      bytes_ = 0;
    }
  }

  const Glyph& Get(ui::FontStyle style, int pixels, char32_t code) {
    GlyphKey key{style, pixels, code};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph glyph;
    if (ui::Font* font = ui::FontLibrary::Get(style, pixels)) Rasterise(*font, code, glyph);
    bytes_ += glyph.coverage.size();
    return glyphs_.emplace(key, std::move(glyph)).first->second;
  }

  size_t Count() const { return glyphs_.size(); }

 private:
  static void Rasterise(ui::Font& font, char32_t code, Glyph& glyph) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font.Handle(), code, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font.Handle(), code, SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return;
    int w = rgba->w, h = rgba->h;
    if (w > 0 && h > 0) {
      glyph.coverage.resize(static_cast<size_t>(w) * h);
      SDL_LockSurface(rgba);
      for (int y = 0; y < h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < w; ++x) glyph.coverage[static_cast<size_t>(y) * w + x] = row[x * 4 + 3];
      }
      SDL_UnlockSurface(rgba);
      glyph.width = w;
      glyph.height = h;
      glyph.left = std::min(0, minx);
      glyph.top = font.Metrics().ascent;
    }
    SDL_FreeSurface(rgba);
  }

  std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs_;
  size_t bytes_ = 0;
};

// A label's text drawn into a texture of its own, in the label's colours,
// kept while the label's revision and pixel size stay the same.
struct TextRunTexture {
  uint64_t revision = 0;
  int pixels = 0;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  // The texture's top-left corner in texels of the label's local space
  // (x right, y down), and local units per texel.
  int x = 0, y = 0;
  float units_per_texel = 1;
  int glyphs = 0;
  uint64_t drawn = 0;
};

}  // namespace

class SdlRenderer::Impl : public ui::MeshSink {
 public:
  explicit Impl(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~Impl() override {
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
    for (auto& [id, run] : runs_)
      if (run.texture) SDL_DestroyTexture(run.texture);
  }

  void Draw() {
    stats_ = {};
    ++draws_;
    glyphs_.StartFrame();
    DropDeadTextures();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    height_ = static_cast<float>(h);
    Color clear{0.965f, 0.945f, 0.906f, 1};
    if (auto camera = ui::Camera::Main()) clear = camera->BackgroundColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(renderer_);
    ui::VisitGraphicsInDrawOrder(
        [this](const ui::Graphic& graphic, const ui::DrawContext& context) {
          if (context.alpha <= 0) return;
          context_ = &context;
          ++stats_.graphics;
          SetClip(context.clip);
          graphic.Populate(*this, context.rect);
        });
    context_ = nullptr;
    Flush();
    SetClip(std::nullopt);
    DropUndrawnRuns();
  }

  void AddQuad(const ui::Corners& corners, Color color, const std::shared_ptr<ui::Texture>& texture,
               const ui::Rect& uv) override {
    SDL_Texture* sdl_texture = nullptr;
    if (texture) {
      sdl_texture = Upload(texture);
      if (!sdl_texture) return;
    }
    ++stats_.quads;
    const auto& m = context_->world;
    bool rectangle = corners[0].x == corners[1].x && corners[1].y == corners[2].y &&
                     corners[2].x == corners[3].x && corners[3].y == corners[0].y;
    if (sdl_texture && rectangle && !(m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0)) {
      float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
      SDL_Rect source{static_cast<int>(std::lround(uv.x * tw)),
                      static_cast<int>(std::lround(uv.y * th)),
                      static_cast<int>(std::lround(uv.width * tw)),
                      static_cast<int>(std::lround(uv.height * th))};
      if (source.w > 0 && source.h > 0 &&
          CopyTurned(sdl_texture, &source, corners[0].x, corners[2].x, corners[0].y, corners[2].y,
                     color))
        return;
    }
    const SDL_FPoint coords[4] = {{uv.x, uv.y + uv.height},
                                  {uv.x, uv.y},
                                  {uv.x + uv.width, uv.y},
                                  {uv.x + uv.width, uv.y + uv.height}};
    Push(sdl_texture, corners, color, coords);
  }

  void AddText(const ui::TextRun& run) override {
    const auto& layout = run.layout;
    float scale = context_->world.UniformScale();
    int pixels = static_cast<int>(std::lround(layout.font_size * scale));
    if (pixels >= 1) {
      pixels = std::min(pixels, 512);
      TextRunTexture& entry = runs_[run.id];
      if (entry.revision != run.revision || entry.pixels != pixels ||
          (!entry.texture && entry.glyphs))
        MakeRun(run, pixels, entry);
      entry.drawn = draws_;
      stats_.glyphs += entry.glyphs;
      if (entry.texture) DrawRun(entry, run.tint);
    }
    for (const auto& u : layout.underlines) {
      ui::Rect bar{u.x0, u.y - u.thickness, u.x1 - u.x0, u.thickness};
      AddQuad(ui::RectCorners(bar), ui::Multiply(u.color, run.tint), nullptr, {0, 0, 1, 1});
    }
  }

  Screenshot Read() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) !=
        0) {
      core::Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
      return {};
    }
    return Screenshot(w, h, std::move(pixels));
  }

  SDL_Renderer* renderer_;
  Stats stats_;
  GlyphCache glyphs_;

  struct UploadedTexture {
    std::weak_ptr<ui::Texture> source;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<uint64_t, UploadedTexture> textures_;
  std::unordered_map<uint64_t, TextRunTexture> runs_;

 private:
  // Puts the run's glyphs together in one picture, each in its character's
  // colour; the tint and the groups' opacity are applied when it is drawn.
  void MakeRun(const ui::TextRun& run, int pixels, TextRunTexture& entry) {
    const auto& layout = run.layout;
    float f = layout.font_size / static_cast<float>(pixels);
    struct Placed {
      const Glyph* glyph;
      int x, y;
      Color color;
    };
    std::vector<Placed> placed;
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const auto& c : layout.characters) {
      if (!c.visible || c.color.a <= 0) continue;
      const Glyph& glyph = glyphs_.Get(layout.style, pixels, c.code);
      if (!glyph.Ink()) continue;
      // Texels with y down; each glyph lands on the texel nearest to where
      // the layout puts it.
      int x = static_cast<int>(std::lround((c.origin.x + c.glyph_offset) / f)) + glyph.left;
      int y = static_cast<int>(std::lround(-c.origin.y / f)) - glyph.top;
      placed.push_back({&glyph, x, y, c.color});
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x + glyph.width);
      y1 = std::max(y1, y + glyph.height);
    }
    entry.revision = run.revision;
    entry.pixels = pixels;
    entry.glyphs = static_cast<int>(placed.size());
    entry.units_per_texel = f;
    if (placed.empty()) {
      if (entry.texture) SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
      entry.width = entry.height = 0;
      return;
    }
    int w = x1 - x0, h = y1 - y0;
    if (w > 8192 || h > 8192) {
      core::Log::Error("A text run of " + std::to_string(w) + "x" + std::to_string(h) +
                       " texels is too large to draw");
      if (entry.texture) SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
      entry.glyphs = 0;
      return;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (const auto& p : placed) {
      Uint8 r = ToByte(p.color.r), g = ToByte(p.color.g), b = ToByte(p.color.b);
      int alpha = ToByte(p.color.a);
      for (int gy = 0; gy < p.glyph->height; ++gy) {
        const uint8_t* cover = p.glyph->coverage.data() + static_cast<size_t>(gy) * p.glyph->width;
        uint8_t* out = rgba.data() + (static_cast<size_t>(p.y - y0 + gy) * w + (p.x - x0)) * 4;
        for (int gx = 0; gx < p.glyph->width; ++gx, out += 4) {
          int sa = (cover[gx] * alpha + 127) / 255;
          if (sa == 0) continue;
          int da = out[3];
          if (da == 0) {
            out[0] = r, out[1] = g, out[2] = b, out[3] = static_cast<uint8_t>(sa);
            continue;
          }
          // Overlapping glyphs (kerned pairs, tight spacing): the later one
          // over the earlier, in straight alpha.
          int oa = sa + da * (255 - sa) / 255;
          auto over = [&](uint8_t& d, int s) {
            d = static_cast<uint8_t>((s * sa + d * da * (255 - sa) / 255) / oa);
          };
          over(out[0], r);
          over(out[1], g);
          over(out[2], b);
          out[3] = static_cast<uint8_t>(oa);
        }
      }
    }
    if (entry.texture && (entry.width != w || entry.height != h)) {
      SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
    }
    if (!entry.texture) {
      entry.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!entry.texture) {
        core::Log::Error(std::string("Cannot make a text texture: ") + SDL_GetError());
        entry.glyphs = 0;
        return;
      }
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(entry.texture, nullptr, rgba.data(), w * 4);
    ++stats_.text_uploads;
    entry.width = w;
    entry.height = h;
    entry.x = x0;
    entry.y = y0;
  }

  void DrawRun(const TextRunTexture& entry, Color tint) {
    float f = entry.units_per_texel;
    float left = entry.x * f, right = (entry.x + entry.width) * f;
    float top = -entry.y * f, bottom = -(entry.y + entry.height) * f;
    const auto& m = context_->world;
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
      // Upright: one copy, pixel for texel when the scale allows, which is
      // the software renderer's fastest path.
      Flush();
      Vector2 corner = m.Apply({left, top});
      float sx = m.a * f, sy = m.d * f;
      float x = corner.x, y = height_ - corner.y;
      SDL_SetTextureColorMod(entry.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
      SDL_SetTextureAlphaMod(entry.texture, ToByte(tint.a * context_->alpha));
      if (std::abs(sx - 1) < 1e-3f && std::abs(sy - 1) < 1e-3f) {
        SDL_Rect to{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), entry.width,
                    entry.height};
        SDL_RenderCopy(renderer_, entry.texture, nullptr, &to);
      } else {
        SDL_FRect to{x, y, entry.width * sx, entry.height * sy};
        SDL_RenderCopyF(renderer_, entry.texture, nullptr, &to);
      }
      ++stats_.batches;
      return;
    }
    if (CopyTurned(entry.texture, nullptr, left, right, bottom, top, tint)) return;
    // Skewed: two triangles like any other quad.
    const ui::Corners corners = {Vector2{left, bottom}, Vector2{left, top}, Vector2{right, top},
                                 Vector2{right, bottom}};
    const SDL_FPoint coords[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Push(entry.texture, corners, tint, coords);
  }

  // Copies a rectangle of the texture (all of it without one) onto the local
  // rectangle under a world transform that turns and scales, mirrored or
  // not; false for a skewed transform. The software renderer takes two
  // triangles that make an upright rectangle on screen for a plain copy and
  // loses a quarter or half turn of their texture, which this keeps.
  bool CopyTurned(SDL_Texture* texture, const SDL_Rect* source, float left, float right,
                  float bottom, float top, Color color) {
    const auto& m = context_->world;
    float det = m.a * m.d - m.b * m.c;
    float spread = (std::abs(m.a) + std::abs(m.b)) * (std::abs(m.c) + std::abs(m.d));
    if (det == 0 || std::abs(m.a * m.c + m.b * m.d) > 1e-5f * spread) return false;
    // A mirrored transform is a mirrored texture turned and scaled.
    float a = m.a, b = m.b;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (det < 0) {
      a = -a;
      b = -b;
      flip = SDL_FLIP_HORIZONTAL;
    }
    Flush();
    float sx = std::hypot(a, b), sy = std::hypot(m.c, m.d);
    Vector2 centre = m.Apply({(left + right) * 0.5f, (top + bottom) * 0.5f});
    float w = (right - left) * sx, h = (top - bottom) * sy;
    SDL_FRect to{centre.x - w * 0.5f, height_ - centre.y - h * 0.5f, w, h};
    // Counter-clockwise with y up is clockwise-negative for SDL.
    double degrees = -std::atan2(b, a) * 180.0 / M_PI;
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a * context_->alpha));
    SDL_RenderCopyExF(renderer_, texture, source, &to, degrees, nullptr, flip);
    // Batched quads carry their colour in their vertices.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++stats_.batches;
    return true;
  }

  // A run no label drew in this frame is let go with its texture.
  void DropUndrawnRuns() {
    for (auto it = runs_.begin(); it != runs_.end();) {
      if (it->second.drawn != draws_) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = runs_.erase(it);
      } else {
        ++it;
      }
    }
  }

  SDL_Texture* Upload(const std::shared_ptr<ui::Texture>& texture) {
    if (auto it = textures_.find(texture->Id()); it != textures_.end()) return it->second.texture;
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          texture->Width(), texture->Height());
    if (!uploaded) {
      core::Log::Error("Cannot upload texture " + texture->Name() + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_UpdateTexture(uploaded, nullptr, texture->Pixels().data(), texture->Width() * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    textures_[texture->Id()] = UploadedTexture{texture, uploaded};
    return uploaded;
  }

  // A texture nobody holds any more cannot be drawn again.
  void DropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second.source.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Push(SDL_Texture* texture, const ui::Corners& corners, Color color,
            const SDL_FPoint (&coords)[4]) {
    if (texture != batch_texture_) {
      Flush();
      batch_texture_ = texture;
    }
    SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b),
                ToByte(color.a * context_->alpha)};
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      Vector2 p = context_->world.Apply(corners[i]);
      vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, height_ - p.y}, c, coords[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }

  void Flush() {
    if (!vertices_.empty()) {
      SDL_RenderGeometry(renderer_, batch_texture_, vertices_.data(),
                         static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
      ++stats_.batches;
    }
    vertices_.clear();
    indices_.clear();
  }

  // Masks clip to screen rectangles; a change of clip ends the batch.
  void SetClip(const std::optional<ui::Rect>& clip) {
    if (clip == clip_) return;
    Flush();
    clip_ = clip;
    if (!clip) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    int x0 = static_cast<int>(std::floor(clip->XMin()));
    int x1 = static_cast<int>(std::ceil(clip->XMax()));
    int top = static_cast<int>(std::floor(height_ - clip->YMax()));
    int bottom = static_cast<int>(std::ceil(height_ - clip->YMin()));
    // An empty rectangle would switch clipping off; keep one hidden pixel.
    SDL_Rect rect{x0, top, std::max(x1 - x0, 0), std::max(bottom - top, 0)};
    if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
  }

  const ui::DrawContext* context_ = nullptr;
  std::optional<ui::Rect> clip_;
  float height_ = 0;
  uint64_t draws_ = 0;
  SDL_Texture* batch_texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::DrawFrame() {
  impl_->Draw();
}
void SdlRenderer::Present() {
  SDL_RenderPresent(impl_->renderer_);
}

Screenshot SdlRenderer::Capture() {
  impl_->Draw();
  return impl_->Read();
}

const SdlRenderer::Stats& SdlRenderer::LastFrame() const {
  return impl_->stats_;
}
size_t SdlRenderer::CachedGlyphs() const {
  return impl_->glyphs_.Count();
}
size_t SdlRenderer::CachedTextRuns() const {
  return impl_->runs_.size();
}
size_t SdlRenderer::CachedTextures() const {
  return impl_->textures_.size();
}
SDL_Renderer* SdlRenderer::Handle() const {
  return impl_->renderer_;
}

}  // namespace platform::render
