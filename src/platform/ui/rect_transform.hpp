#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle.
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of
// the object's own rectangle and the point it is positioned, scaled and
// rotated about. The anchored position is the pivot's offset from the anchor
// reference point, and the size delta is what the rectangle adds to the span
// between its anchors. World space is screen pixels, y up.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/ui_component.hpp"

namespace platform::ui {
namespace detail {
class UiContext;
}

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public UiComponent {
 public:
  RectTransform* AsRectTransform() override { return this; }

  Vector2 AnchorMin() const { return anchor_min_; }
  Vector2 AnchorMax() const { return anchor_max_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 AnchoredPosition() const { return anchored_position_; }
  Vector2 SizeDelta() const { return size_delta_; }
  Vector3 LocalScale() const { return local_scale_; }
  // Degrees counter-clockwise about the screen's normal.
  float LocalRotation() const { return local_rotation_; }

  // Each setter that changes a value marks the layout and the frame for
  // drawing; setting what is already there changes nothing.
  void SetAnchorMin(Vector2 v) { Change(anchor_min_, v, detail::LayoutChange::Size); }
  void SetAnchorMax(Vector2 v) { Change(anchor_max_, v, detail::LayoutChange::Size); }
  void SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
  }
  void SetPivot(Vector2 v) { Change(pivot_, v, detail::LayoutChange::Position); }
  void SetAnchoredPosition(Vector2 v) {
    Change(anchored_position_, v, detail::LayoutChange::Position);
  }
  void SetSizeDelta(Vector2 v) { Change(size_delta_, v, detail::LayoutChange::Size); }
  void SetLocalScale(Vector3 v) { Change(local_scale_, v, detail::LayoutChange::Position); }
  void SetLocalRotation(float degrees) {
    Change(local_rotation_, degrees, detail::LayoutChange::Position);
  }
  // Fills the parent: anchors at its corners, no offsets.
  void Stretch();
  // Anchors and pivot at one point of the parent (fractions), with a size.
  void Place(Vector2 anchor, Vector2 size, Vector2 anchored_position = {});

  // The rectangle in its own space, relative to the pivot.
  Rect GetRect() const;
  // Resizes along one axis keeping the anchors (the size delta absorbs it).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Where the pivot sits in the parent's space.
  Vector2 LocalPosition() const;
  Affine2D LocalToWorldMatrix() const;
  // World position of the pivot; z is carried along and used by nothing.
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Vector2 TransformPoint(Vector2 local) const;
  // A world point in this rectangle's space; the point itself when the
  // transform has collapsed.
  Vector2 InverseTransformPoint(Vector2 world) const;
  Corners GetLocalCorners() const;
  Corners GetWorldCorners() const;
  bool ContainsScreenPoint(Vector2 screen_point) const;

  std::shared_ptr<RectTransform> ParentRectTransform() const;

  // The same maths for a given parent rectangle, for walks that carry it.
  Rect RectIn(const Rect& parent_rect) const;
  Affine2D LocalToParentIn(const Rect& parent_rect) const;

 private:
  friend class detail::UiContext;
  friend void detail::MarkLayout(RectTransform& rect, detail::LayoutChange change);

  Rect ParentRect() const;
  template <class T>
  void Change(T& field, const T& value, detail::LayoutChange change) {
    if (field == value) return;
    field = value;
    detail::MarkLayout(*this, change);
  }

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_;
  Vector2 size_delta_{100, 100};
  Vector3 local_scale_{1, 1, 1};
  float local_rotation_ = 0;
  float z_ = 0;

  // The kinds of change marked since the layout phase last looked.
  uint8_t layout_marks_ = 0;
  mutable std::weak_ptr<RectTransform> parent_cache_;
  mutable const core::GameObject* parent_cache_object_ = nullptr;
};

// A new object with a RectTransform, under the parent (or at the scene root).
std::shared_ptr<core::GameObject> CreateUiObject(
    std::string name, const std::shared_ptr<core::GameObject>& parent = nullptr,
    bool active = true);

// The object's RectTransform, or null.
std::shared_ptr<RectTransform> RectOf(const std::shared_ptr<core::GameObject>& object);

// The first live T on the object or its nearest ancestor.
template <class T>
std::shared_ptr<T> GetComponentInParent(std::shared_ptr<core::GameObject> object) {
  for (; object; object = object->Parent())
    if (auto found = object->GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace platform::ui
