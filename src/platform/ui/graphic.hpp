#pragma once
// Graphic: the base of everything the UI draws (images, labels). A graphic
// describes itself in its rectangle's local space through a MeshSink; the
// renderer places that in the world and applies the groups' opacity.

#include <cstdint>
#include <memory>

#include "platform/ui/font.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/text_layout.hpp"
#include "platform/ui/texture.hpp"
#include "platform/ui/ui_behaviour.hpp"

namespace platform::ui {

// A label's text as laid out: its characters (drawn where visible, in their
// colours) and underlines, with a tint multiplied into all of them. The id
// names the label for the whole process; the revision changes whenever the
// layout or its colours do, so a sink may keep what it made of a run while
// both stay the same.
struct TextRun {
  const TextLayout& layout;
  Color tint;
  uint64_t id = 0;
  uint64_t revision = 0;
};

class MeshSink {
 public:
  virtual ~MeshSink() = default;
  // A quad with corners bottom-left, top-left, top-right, bottom-right; with
  // no texture it is filled with the colour. uv is the texture's rectangle in
  // 0..1 from its top-left.
  virtual void AddQuad(const Corners& corners, Color color,
                       const std::shared_ptr<Texture>& texture = nullptr,
                       const Rect& uv = {0, 0, 1, 1}) = 0;
  virtual void AddText(const TextRun& run) = 0;
};

class Graphic : public UiBehaviour {
 public:
  Graphic* AsGraphic() override { return this; }

  Color GetColor() const { return color_; }
  void SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
  }
  // A second colour multiplied in, owned by the selectable that targets this
  // graphic, so its state tint and the graphic's own colour never fight.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    SetVerticesDirty();
  }
  // Whether pointer hit-testing considers this graphic.
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) {
    if (on == raycast_target_) return;
    raycast_target_ = on;
    detail::MarkHit();
  }
  // Asks for the next frame to be drawn. The setters here call it; a graphic
  // whose Populate reads state of its own calls it when that state changes,
  // since a frame where nothing was marked is not drawn.
  void SetVerticesDirty() const { detail::MarkVisual(); }

  Color DrawColor() const { return Multiply(color_, tint_); }

  // Describes the graphic inside its rectangle, in local space.
  virtual void Populate(MeshSink& sink, const Rect& rect) const = 0;
  // Whether a local point hits the graphic; its rectangle by default.
  virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

 private:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  bool raycast_target_ = true;
};

}  // namespace platform::ui
