#pragma once
// Draws the UI tree through an SDL_Renderer: every graphic of the active
// canvases in draw order, as textured or coloured triangles (so rotation and
// scale come for free), with the groups' opacity in the vertex colours.
// Glyphs are rendered once per face, size and character into bitmaps in
// memory; each label's text is put together from them into a texture of its
// own, made again only when the label's layout, colours or pixel size change
// and drawn as one picture tinted by the label's tint (one copy when upright),
// and let go when the label is not drawn. Pictures are uploaded once per
// texture and dropped when the texture goes.
//
// A frame is first written down as a list of drawing calls. On SDL's software
// renderer, whose window surface keeps the last frame, only the rectangles
// where this frame's calls differ from the last frame's are drawn again, with
// every call that reaches into them, clipped to them: the same pixels as
// drawing the whole frame; and only they are presented. A call SDL would sample differently when
// cut (a scaled or turned picture) widens its rectangle to hold it whole. Other renderers draw
// every frame whole.

#include <memory>

#include "platform/render/renderer.hpp"
#include "platform/render/screenshot.hpp"

struct SDL_Renderer;

namespace platform::render {

class SdlRenderer final : public IRenderer {
 public:
  // Draws into the renderer, which must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void DrawFrame() override;
  void Present() override;
  // Whether a frame draws only where it differs from the last one; on by
  // default on the software renderer. Either way the next frame is whole.
  void SetRedrawChangesOnly(bool changes_only);
  bool RedrawsChangesOnly() const;
  // The output no longer holds the last frame (it was resized or lost): the
  // next frame is drawn whole.
  void ForgetFrame();
  // Draws a frame and reads it back before it is presented, since a
  // presented back buffer holds nothing defined.
  Screenshot Capture();

  struct Stats {
    int graphics = 0;
    int quads = 0;
    // Glyphs of the text runs drawn.
    int glyphs = 0;
    int batches = 0;
    // Text runs put together and uploaded in this frame.
    int text_uploads = 0;
    // The rectangles drawn again and their pixels: the whole output, or
    // only where the frame changed.
    int redrawn_rects = 0;
    long redrawn_pixels = 0;
  };
  const Stats& LastFrame() const;
  size_t CachedGlyphs() const;
  size_t CachedTextRuns() const;
  size_t CachedTextures() const;

  SDL_Renderer* Handle() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
