// The SDL drawing backend: a cache of glyph bitmaps, the labels' text runs
// drawn from textures of their own, a cache of uploaded pictures, and the
// batching of the UI's quads into SDL_RenderGeometry calls.

#include "platform/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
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
  // Counts up with every new picture in the texture, for the frame's diff.
  uint64_t content = 0;
  int width = 0, height = 0;
  // The texture's top-left corner in texels of the label's local space
  // (x right, y down), and local units per texel.
  int x = 0, y = 0;
  float units_per_texel = 1;
  int glyphs = 0;
  uint64_t drawn = 0;
};

// What one drawing call puts on the frame, with everything that decides its
// pixels; two equal keys draw the same pixels. Built zeroed, so that equal
// keys are equal byte for byte.
struct OpKey {
  enum Kind : uint8_t { kGeometry, kCopy, kCopyExact, kCopyTurned };
  Kind kind;
  bool clipped;
  bool has_source;
  uint8_t flip;
  uint8_t mod[4];
  // The picture's content, never its address, which a new texture may reuse.
  uint64_t content;
  SDL_Rect clip;
  SDL_Rect source;
  SDL_FRect dest;
  double angle;
  SDL_Vertex vertices[4];
};

struct Op {
  OpKey key;
  SDL_Texture* texture = nullptr;
  // The pixels the call may touch, clipped to its mask and the output.
  SDL_Rect bounds{};
  // Drawn whole or not at all: a scaled, turned or triangle-drawn picture,
  // which SDL samples differently when a clip cuts it.
  bool atomic = false;
  // A quad that is an upright rectangle on screen.
  bool upright = false;
  uint64_t hash = 0;
};

uint64_t HashBytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

bool SameOp(const Op& a, const Op& b) {
  return a.hash == b.hash && std::memcmp(&a.key, &b.key, sizeof(OpKey)) == 0;
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}
bool Intersects(const SDL_Rect& a, const SDL_Rect& b) {
  return !Empty(Intersection(a, b));
}
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
long Area(const SDL_Rect& r) {
  return Empty(r) ? 0 : static_cast<long>(r.w) * r.h;
}

// The pixels from the lowest to the highest coordinate, one more on each side
// for the rounding of every path SDL takes.
SDL_Rect Cover(float x0, float y0, float x1, float y1) {
  int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
  int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
  return {left, top, right - left, bottom - top};
}

// Where the old frame's calls and the new one's differ: marks the calls of
// each that belong to the longest run both share in order (Myers' diff).
// False when they differ in more than max_edits calls.
bool MatchInOrder(const std::vector<Op>& a, const std::vector<Op>& b, std::vector<char>& a_kept,
                  std::vector<char>& b_kept, int max_edits) {
  int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  a_kept.assign(n, 0);
  b_kept.assign(m, 0);
  int head = 0;
  while (head < n && head < m && SameOp(a[head], b[head])) {
    a_kept[head] = b_kept[head] = 1;
    ++head;
  }
  int tail = 0;
  while (tail < n - head && tail < m - head && SameOp(a[n - 1 - tail], b[m - 1 - tail])) {
    a_kept[n - 1 - tail] = b_kept[m - 1 - tail] = 1;
    ++tail;
  }
  int an = n - head - tail, bm = m - head - tail;
  if (an == 0 || bm == 0) return an + bm <= max_edits;
  auto same = [&](int x, int y) { return SameOp(a[head + x], b[head + y]); };
  int limit = std::min(max_edits, an + bm);
  int offset = limit + 1;
  std::vector<int> v(2 * limit + 3, 0);
  std::vector<std::vector<int>> trace;
  for (int d = 0; d <= limit; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                  ? v[offset + k + 1]
                  : v[offset + k - 1] + 1;
      int y = x - k;
      while (x < an && y < bm && same(x, y)) ++x, ++y;
      v[offset + k] = x;
      if (x < an || y < bm) continue;
      // Walks back through the edits, marking the shared runs between them.
      for (int e = d; e > 0; --e) {
        const auto& before = trace[e];
        int kk = x - y;
        int prev_k = (kk == -e || (kk != e && before[offset + kk - 1] < before[offset + kk + 1]))
                         ? kk + 1
                         : kk - 1;
        int prev_x = before[offset + prev_k], prev_y = prev_x - prev_k;
        while (x > prev_x && y > prev_y) {
          --x, --y;
          a_kept[head + x] = b_kept[head + y] = 1;
        }
        x = prev_x;
        y = prev_y;
      }
      while (x > 0 && y > 0) {
        --x, --y;
        a_kept[head + x] = b_kept[head + y] = 1;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

class SdlRenderer::Impl : public ui::MeshSink {
 public:
  explicit Impl(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
      software_ = std::string(info.name) == "software";
    // The software renderer draws into the window's own surface, which keeps
    // the last frame: only what changed needs drawing again.
    changes_only_ = software_;
  }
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
    output_ = {0, 0, w, h};
    // The UI's screen sits centred in the output when it is smaller (the
    // window's letterbox), the margins in the background's colour.
    ScreenPlacement screen = PlaceScreen(w, h, ui::Screen::Width(), ui::Screen::Height());
    origin_x_ = static_cast<float>(screen.x);
    bottom_ = static_cast<float>(screen.y + screen.height);
    Color clear{0.965f, 0.945f, 0.906f, 1};
    if (auto camera = ui::Camera::Main()) clear = camera->BackgroundColor();
    SDL_Color clear_color{ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255};

    ops_.clear();
    ui::VisitGraphicsInDrawOrder(
        [this](const ui::Graphic& graphic, const ui::DrawContext& context) {
          if (context.alpha <= 0) return;
          context_ = &context;
          ++stats_.graphics;
          SetClip(context.clip);
          graphic.Populate(*this, context.rect);
        });
    context_ = nullptr;
    SetClip(std::nullopt);
    DropUndrawnRuns();

    std::vector<SDL_Rect> region;
    bool whole = !changes_only_ || !kept_ || kept_size_.w != w || kept_size_.h != h ||
                 std::memcmp(&kept_clear_, &clear_color, sizeof(SDL_Color)) != 0 ||
                 !ChangedRegion(region);
    if (whole) region.assign(1, output_);
    for (const auto& rect : region) Replay(rect, clear_color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const auto& rect : region) stats_.redrawn_pixels += Area(rect);
    stats_.redrawn_rects = static_cast<int>(region.size());

    // Everything drawn since the last present waits for the next one, a
    // frame read back before it was presented included.
    if (whole) {
      pending_whole_ = true;
    } else {
      for (const auto& rect : region) AddRect(pending_, rect);
    }
    std::swap(kept_ops_, ops_);
    kept_ = true;
    kept_size_ = {0, 0, w, h};
    kept_clear_ = clear_color;
  }

  // Draws the next frame whole, whatever the last one was.
  void Forget() { kept_ = false; }

  // Puts the frame on the window: on the software renderer only the
  // rectangles drawn again, when that was not the whole frame.
  void Present() {
    bool whole = pending_whole_ || !software_;
    std::vector<SDL_Rect> region;
    region.swap(pending_);
    pending_whole_ = false;
    if (!whole) {
      if (region.empty()) return;
      SDL_RenderFlush(renderer_);
      SDL_Window* window = SDL_RenderGetWindow(renderer_);
      if (window &&
          SDL_UpdateWindowSurfaceRects(window, region.data(), static_cast<int>(region.size())) == 0)
        return;
    }
    SDL_RenderPresent(renderer_);
  }

  void AddQuad(const ui::Corners& corners, Color color, const std::shared_ptr<ui::Texture>& texture,
               const ui::Rect& uv) override {
    SDL_Texture* sdl_texture = nullptr;
    uint64_t content = 0;
    if (texture) {
      sdl_texture = Upload(texture, &content);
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
          CopyTurned(sdl_texture, content, &source, corners[0].x, corners[2].x, corners[0].y,
                     corners[2].y, color))
        return;
    }
    SDL_FPoint coords[4] = {{uv.x, uv.y + uv.height},
                            {uv.x, uv.y},
                            {uv.x + uv.width, uv.y},
                            {uv.x + uv.width, uv.y + uv.height}};
    Push(sdl_texture, content, texture ? texture->Width() : 0, texture ? texture->Height() : 0,
         corners, color, coords);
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
  bool software_ = false;
  bool changes_only_ = false;

  struct UploadedTexture {
    std::weak_ptr<ui::Texture> source;
    SDL_Texture* texture = nullptr;
    uint64_t content = 0;
  };
  std::unordered_map<uint64_t, UploadedTexture> textures_;
  std::unordered_map<uint64_t, TextRunTexture> runs_;

 private:
  // Past this many calls that differ, or this share of the output, drawing
  // the frame whole costs no more than finding and drawing the changes.
  static constexpr int kMaxEdits = 400;
  static constexpr int kMaxRects = 12;

  // The parts of the output whose pixels may differ from the kept frame's:
  // every call of one frame without its like, in order, in the other. A
  // call that must be drawn whole widens the part that cuts it until it
  // holds it. False when the whole output is as cheap.
  bool ChangedRegion(std::vector<SDL_Rect>& region) {
    std::vector<char> old_kept, new_kept;
    if (!MatchInOrder(kept_ops_, ops_, old_kept, new_kept, kMaxEdits)) return false;
    for (size_t i = 0; i < kept_ops_.size(); ++i)
      if (!old_kept[i]) AddRect(region, kept_ops_[i].bounds);
    for (size_t i = 0; i < ops_.size(); ++i)
      if (!new_kept[i]) AddRect(region, ops_[i].bounds);
    for (int round = 0; !region.empty(); ++round) {
      if (round > 64) return false;
      bool grown = false;
      for (const auto& op : ops_) {
        if (!op.atomic || Empty(op.bounds)) continue;
        for (auto& rect : region) {
          if (Intersects(rect, op.bounds) && !Contains(rect, op.bounds)) {
            rect = Union(rect, op.bounds);
            grown = true;
          }
        }
      }
      if (!grown) break;
      std::vector<SDL_Rect> merged;
      for (const auto& rect : region) AddRect(merged, rect);
      region.swap(merged);
    }
    long area = 0;
    for (const auto& rect : region) area += Area(rect);
    return area * 10 < Area(output_) * 6;
  }

  // Adds a rectangle to the region, joining it with the ones it overlaps;
  // past kMaxRects the region becomes the one rectangle around them all.
  void AddRect(std::vector<SDL_Rect>& region, SDL_Rect rect) {
    rect = Intersection(rect, output_);
    if (Empty(rect)) return;
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < region.size(); ++i) {
        if (Intersects(region[i], rect) || Contains(region[i], rect)) {
          rect = Union(region[i], rect);
          region.erase(region.begin() + static_cast<long>(i));
          joined = true;
          break;
        }
      }
    }
    region.push_back(rect);
    if (static_cast<int>(region.size()) > kMaxRects) {
      SDL_Rect all = region[0];
      for (const auto& r : region) all = Union(all, r);
      region.assign(1, all);
    }
  }

  // Draws the frame's calls that reach into the rectangle, clipped to it,
  // over the background's colour.
  void Replay(const SDL_Rect& area, SDL_Color clear) {
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::optional<SDL_Rect> current;
    SDL_Texture* batch_texture = nullptr;
    auto flush = [&] {
      if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, batch_texture, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++stats_.batches;
      }
      vertices_.clear();
      indices_.clear();
    };
    for (const auto& op : ops_) {
      if (!Intersects(op.bounds, area)) continue;
      SDL_Rect clip = op.key.clipped ? Intersection(op.key.clip, area) : area;
      if (Empty(clip)) continue;
      bool same_clip = current && std::memcmp(&*current, &clip, sizeof(SDL_Rect)) == 0;
      if (op.key.kind == OpKey::kGeometry) {
        // SDL pairs each triangle with the one before it to find rectangles;
        // a quad that is none is drawn on its own, so that it pairs the
        // same way whichever quads are drawn around it.
        if (!same_clip || op.texture != batch_texture || !op.upright) {
          flush();
          batch_texture = op.texture;
        }
      } else {
        flush();
      }
      if (!same_clip) {
        SDL_RenderSetClipRect(renderer_, &clip);
        current = clip;
      }
      if (op.key.kind == OpKey::kGeometry) {
        int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), std::begin(op.key.vertices), std::end(op.key.vertices));
        // Triangles (0,1,3) and (1,2,3) share the top-left to bottom-right
        // diagonal of an upright quad, which SDL's software renderer then
        // draws as a rectangle rather than triangle by triangle.
        for (int i : {0, 1, 3, 1, 2, 3}) indices_.push_back(base + i);
        if (!op.upright) flush();
        continue;
      }
      const auto& k = op.key;
      SDL_SetTextureColorMod(op.texture, k.mod[0], k.mod[1], k.mod[2]);
      SDL_SetTextureAlphaMod(op.texture, k.mod[3]);
      const SDL_Rect* source = k.has_source ? &k.source : nullptr;
      if (k.kind == OpKey::kCopyExact) {
        SDL_Rect to{static_cast<int>(k.dest.x), static_cast<int>(k.dest.y),
                    static_cast<int>(k.dest.w), static_cast<int>(k.dest.h)};
        SDL_RenderCopy(renderer_, op.texture, source, &to);
      } else if (k.kind == OpKey::kCopy) {
        SDL_RenderCopyF(renderer_, op.texture, source, &k.dest);
      } else {
        SDL_RenderCopyExF(renderer_, op.texture, source, &k.dest, k.angle, nullptr,
                          static_cast<SDL_RendererFlip>(k.flip));
      }
      // Batched quads carry their colour in their vertices.
      SDL_SetTextureColorMod(op.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(op.texture, 255);
      ++stats_.batches;
    }
    flush();
  }

  Op& NewOp(OpKey::Kind kind, SDL_Texture* texture, uint64_t content) {
    Op& op = ops_.emplace_back();
    std::memset(&op.key, 0, sizeof(OpKey));
    op.key.kind = kind;
    op.key.content = content;
    op.texture = texture;
    if (clip_rect_) {
      op.key.clipped = true;
      op.key.clip = *clip_rect_;
    }
    return op;
  }
  void Finish(Op& op, SDL_Rect bounds) {
    if (op.key.clipped) bounds = Intersection(bounds, op.key.clip);
    op.bounds = Intersection(bounds, output_);
    op.hash = HashBytes(&op.key, sizeof(OpKey));
  }

  void AddCopy(OpKey::Kind kind, SDL_Texture* texture, uint64_t content, const SDL_Rect* source,
               SDL_FRect dest, Color tint, float alpha, double angle = 0,
               SDL_RendererFlip flip = SDL_FLIP_NONE) {
    Op& op = NewOp(kind, texture, content);
    auto& k = op.key;
    if (source) {
      k.has_source = true;
      k.source = *source;
    }
    k.dest = dest;
    k.angle = angle;
    k.flip = static_cast<uint8_t>(flip);
    k.mod[0] = ToByte(tint.r);
    k.mod[1] = ToByte(tint.g);
    k.mod[2] = ToByte(tint.b);
    k.mod[3] = ToByte(tint.a * alpha);
    op.atomic = kind != OpKey::kCopyExact;
    float x0 = dest.x, y0 = dest.y, x1 = dest.x + dest.w, y1 = dest.y + dest.h;
    if (kind == OpKey::kCopyTurned && angle != 0) {
      // The turned rectangle's bounding box about its centre.
      double rad = angle * M_PI / 180.0;
      float c = static_cast<float>(std::abs(std::cos(rad))),
            s = static_cast<float>(std::abs(std::sin(rad)));
      float hw = (dest.w * c + dest.h * s) * 0.5f, hh = (dest.w * s + dest.h * c) * 0.5f;
      float cx = dest.x + dest.w * 0.5f, cy = dest.y + dest.h * 0.5f;
      x0 = cx - hw - 1, x1 = cx + hw + 1, y0 = cy - hh - 1, y1 = cy + hh + 1;
    }
    Finish(op, Cover(x0, y0, x1, y1));
    ++stats_.batches;
  }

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
    entry.content = ++contents_;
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
      Vector2 corner = m.Apply({left, top});
      float sx = m.a * f, sy = m.d * f;
      float x = origin_x_ + corner.x, y = bottom_ - corner.y;
      if (std::abs(sx - 1) < 1e-3f && std::abs(sy - 1) < 1e-3f) {
        SDL_FRect to{static_cast<float>(std::lround(x)), static_cast<float>(std::lround(y)),
                     static_cast<float>(entry.width), static_cast<float>(entry.height)};
        AddCopy(OpKey::kCopyExact, entry.texture, entry.content, nullptr, to, tint,
                context_->alpha);
      } else {
        SDL_FRect to{x, y, entry.width * sx, entry.height * sy};
        AddCopy(OpKey::kCopy, entry.texture, entry.content, nullptr, to, tint, context_->alpha);
      }
      return;
    }
    if (CopyTurned(entry.texture, entry.content, nullptr, left, right, bottom, top, tint)) return;
    // Skewed: two triangles like any other quad.
    const ui::Corners corners = {Vector2{left, bottom}, Vector2{left, top}, Vector2{right, top},
                                 Vector2{right, bottom}};
    SDL_FPoint coords[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Push(entry.texture, entry.content, 0, 0, corners, tint, coords);
  }

  // Copies a rectangle of the texture (all of it without one) onto the local
  // rectangle under a world transform that turns and scales, mirrored or
  // not; false for a skewed transform. The software renderer takes two
  // triangles that make an upright rectangle on screen for a plain copy and
  // loses a quarter or half turn of their texture, which this keeps.
  bool CopyTurned(SDL_Texture* texture, uint64_t content, const SDL_Rect* source, float left,
                  float right, float bottom, float top, Color color) {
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
    float sx = std::hypot(a, b), sy = std::hypot(m.c, m.d);
    Vector2 centre = m.Apply({(left + right) * 0.5f, (top + bottom) * 0.5f});
    float w = (right - left) * sx, h = (top - bottom) * sy;
    SDL_FRect to{origin_x_ + centre.x - w * 0.5f, bottom_ - centre.y - h * 0.5f, w, h};
    // Counter-clockwise with y up is clockwise-negative for SDL.
    double degrees = -std::atan2(b, a) * 180.0 / M_PI;
    AddCopy(OpKey::kCopyTurned, texture, content, source, to, color, context_->alpha, degrees,
            flip);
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

  SDL_Texture* Upload(const std::shared_ptr<ui::Texture>& texture, uint64_t* content) {
    if (auto it = textures_.find(texture->Id()); it != textures_.end()) {
      *content = it->second.content;
      return it->second.texture;
    }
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
    *content = ++contents_;
    textures_[texture->Id()] = UploadedTexture{texture, uploaded, *content};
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

  // One quad as two triangles. On the software renderer an upright
  // rectangle becomes a rectangle fill or copy, which SDL cuts at whole
  // pixels by truncating its float edges; its corners are put on the pixels
  // whose centres the triangles would cover, as an accelerated renderer
  // covers them, and its texture coordinates just past their texel edges so
  // that SDL's truncation lands on the texel meant.
  void Push(SDL_Texture* texture, uint64_t content, int texture_width, int texture_height,
            const ui::Corners& corners, Color color, SDL_FPoint (&coords)[4]) {
    SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b),
                ToByte(color.a * context_->alpha)};
    Op& op = NewOp(OpKey::kGeometry, texture, content);
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
      Vector2 q = context_->world.Apply(corners[i]);
      p[i] = SDL_FPoint{origin_x_ + q.x, bottom_ - q.y};
    }
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right on screen.
    bool upright = p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y &&
                   p[1].x < p[2].x && p[1].y < p[0].y;
    if (software_ && upright) {
      auto snap = [](float v) { return std::ceil(v - 0.5f); };
      float x0 = snap(p[1].x), x1 = snap(p[2].x), y0 = snap(p[1].y), y1 = snap(p[0].y);
      p[0] = {x0, y1}, p[1] = {x0, y0}, p[2] = {x1, y0}, p[3] = {x1, y1};
      if (texture && texture_width > 0 && texture_height > 0) {
        auto edge = [](float& u, int size) {
          float texels = u * static_cast<float>(size);
          float whole = std::round(texels);
          if (std::abs(texels - whole) > 1e-3f || whole >= static_cast<float>(size)) return;
          u = (whole + 1.0f / 64) / static_cast<float>(size);
        };
        for (auto& uv : coords) {
          edge(uv.x, texture_width);
          edge(uv.y, texture_height);
        }
      }
    }
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 0; i < 4; ++i) {
      op.key.vertices[i] = SDL_Vertex{p[i], c, coords[i]};
      x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
      y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    // Pictures drawn by triangles or scaled are sampled from the whole quad.
    op.atomic = texture != nullptr;
    op.upright = upright;
    Finish(op, Cover(x0, y0, x1, y1));
  }

  // Masks clip to screen rectangles.
  void SetClip(const std::optional<ui::Rect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    if (!clip) {
      clip_rect_.reset();
      return;
    }
    int x0 = static_cast<int>(std::floor(origin_x_ + clip->XMin()));
    int x1 = static_cast<int>(std::ceil(origin_x_ + clip->XMax()));
    int top = static_cast<int>(std::floor(bottom_ - clip->YMax()));
    int bottom = static_cast<int>(std::ceil(bottom_ - clip->YMin()));
    // An empty rectangle lets nothing through.
    SDL_Rect rect{x0, top, std::max(x1 - x0, 0), std::max(bottom - top, 0)};
    if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-2, -2, 1, 1};
    clip_rect_ = rect;
  }

  const ui::DrawContext* context_ = nullptr;
  std::optional<ui::Rect> clip_;
  std::optional<SDL_Rect> clip_rect_;
  SDL_Rect output_{};
  // Where the UI's screen lies in the output: its left edge and, since the
  // UI counts y up, its bottom edge counted down from the output's top.
  float origin_x_ = 0;
  float bottom_ = 0;
  uint64_t draws_ = 0;
  uint64_t contents_ = 0;
  std::vector<Op> ops_;
  // The frame on the output now, for the next frame's diff.
  std::vector<Op> kept_ops_;
  bool kept_ = false;
  SDL_Rect kept_size_{};
  SDL_Color kept_clear_{};
  // What was drawn since the last present: the whole output, or these
  // rectangles.
  bool pending_whole_ = true;
  std::vector<SDL_Rect> pending_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::DrawFrame() {
  impl_->Draw();
}
void SdlRenderer::SetRedrawChangesOnly(bool changes_only) {
  impl_->changes_only_ = changes_only;
  impl_->Forget();
}
bool SdlRenderer::RedrawsChangesOnly() const {
  return impl_->changes_only_;
}
void SdlRenderer::ForgetFrame() {
  impl_->Forget();
}
void SdlRenderer::Present() {
  impl_->Present();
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
