#include "platform/ui/rect_transform.hpp"

namespace platform::ui {
namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetAnchoredPosition({});
  SetSizeDelta({});
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 anchored_position) {
  SetAnchors(anchor, anchor);
  SetPivot(anchor);
  SetSizeDelta(size);
  SetAnchoredPosition(anchored_position);
}

std::shared_ptr<RectTransform> RectTransform::ParentRectTransform() const {
  auto owner = Owner();
  if (!owner) return nullptr;
  auto parent = owner->Parent();
  if (!parent) return nullptr;
  auto cached = parent_cache_.lock();
  if (cached && parent_cache_object_ == parent.get() && cached->IsAlive()) return cached;
  cached = parent->GetComponent<RectTransform>();
  parent_cache_ = cached;
  parent_cache_object_ = parent.get();
  return cached;
}

Rect RectTransform::ParentRect() const {
  auto parent = ParentRectTransform();
  return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent_rect) const {
  Vector2 span = parent_rect.Size();
  Vector2 size{span.x * (anchor_max_.x - anchor_min_.x) + size_delta_.x,
               span.y * (anchor_max_.y - anchor_min_.y) + size_delta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Affine2D RectTransform::LocalToParentIn(const Rect& parent_rect) const {
  Vector2 at = Lerp(anchor_min_, anchor_max_, pivot_);
  Vector2 anchor_ref =
      parent_rect.Min() + Vector2{parent_rect.width * at.x, parent_rect.height * at.y};
  return Affine2D::TRS(anchor_ref + anchored_position_, local_rotation_,
                       {local_scale_.x, local_scale_.y});
}

Rect RectTransform::GetRect() const {
  return RectIn(ParentRect());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 span = ParentRect().Size();
  Vector2 delta = size_delta_;
  if (axis == Axis::Horizontal)
    delta.x = size - span.x * (anchor_max_.x - anchor_min_.x);
  else
    delta.y = size - span.y * (anchor_max_.y - anchor_min_.y);
  SetSizeDelta(delta);
}

Vector2 RectTransform::LocalPosition() const {
  auto m = LocalToParentIn(ParentRect());
  return {m.tx, m.ty};
}

Affine2D RectTransform::LocalToWorldMatrix() const {
  auto parent = ParentRectTransform();
  if (!parent) return LocalToParentIn(Rect{});
  return parent->LocalToWorldMatrix() * LocalToParentIn(parent->GetRect());
}

Vector3 RectTransform::Position() const {
  auto m = LocalToWorldMatrix();
  return {m.tx, m.ty, z_};
}

void RectTransform::SetPosition(Vector3 world) {
  z_ = world.z;
  auto parent = ParentRectTransform();
  Vector2 target{world.x, world.y};
  Rect parent_rect;
  if (parent) {
    auto inverse = parent->LocalToWorldMatrix().Inverse();
    if (!inverse) return;
    target = inverse->Apply(target);
    parent_rect = parent->GetRect();
  }
  auto current = LocalToParentIn(parent_rect);
  SetAnchoredPosition(anchored_position_ + (target - Vector2{current.tx, current.ty}));
}

Vector2 RectTransform::TransformPoint(Vector2 local) const {
  return LocalToWorldMatrix().Apply(local);
}

Vector2 RectTransform::InverseTransformPoint(Vector2 world) const {
  auto inverse = LocalToWorldMatrix().Inverse();
  return inverse ? inverse->Apply(world) : world;
}

Corners RectTransform::GetLocalCorners() const {
  return RectCorners(GetRect());
}

Corners RectTransform::GetWorldCorners() const {
  auto m = LocalToWorldMatrix();
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = m.Apply(c);
  return corners;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen_point) const {
  auto inverse = LocalToWorldMatrix().Inverse();
  return inverse && GetRect().Contains(inverse->Apply(screen_point));
}

std::shared_ptr<core::GameObject> CreateUiObject(std::string name,
                                                 const std::shared_ptr<core::GameObject>& parent,
                                                 bool active) {
  auto object = core::GameObject::Create(std::move(name), parent, active);
  object->AddComponent<RectTransform>();
  return object;
}

std::shared_ptr<RectTransform> RectOf(const std::shared_ptr<core::GameObject>& object) {
  return object ? object->GetComponent<RectTransform>() : nullptr;
}

}  // namespace platform::ui
