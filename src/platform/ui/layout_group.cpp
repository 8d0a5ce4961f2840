// Row and column layout: gathering the children's sizes along each axis and
// handing out the room by minimum, preferred and flexible size.

#include "platform/ui/layout_group.hpp"

#include <algorithm>

namespace platform::ui {
namespace {
Axis AxisOf(int axis) {
  return axis == 0 ? Axis::Horizontal : Axis::Vertical;
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void LayoutGroup::Changed() {
  if (auto owner = Owner()) detail::MarkLayout(*owner);
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
  if (padding == padding_) return;
  padding_ = padding;
  Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void LayoutGroup::SetSpacing(float spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  Changed();
}

void LayoutGroup::SetChildControlSize(bool width, bool height) {
  if (width == control_width_ && height == control_height_) return;
  control_width_ = width;
  control_height_ = height;
  Changed();
}

void LayoutGroup::SetChildForceExpand(bool width, bool height) {
  if (width == expand_width_ && height == expand_height_) return;
  expand_width_ = width;
  expand_height_ = height;
  Changed();
}

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  auto owner = Owner();
  if (!owner) return out;
  for (auto& child : owner->Children()) {
    if (!child->IsAlive() || !child->ActiveSelf()) continue;
    RectTransform* rect = nullptr;
    bool ignored = false;
    for (auto& component : child->Components()) {
      if (!component->IsAlive()) continue;
      auto* ui = detail::AsUi(component.get());
      if (!ui) continue;
      if (!rect) rect = ui->AsRectTransform();
      if (component->Enabled() && ui->IgnoresLayout()) ignored = true;
    }
    if (rect && !ignored) out.push_back(rect);
  }
  return out;
}

LayoutGroup::ChildSizes LayoutGroup::SizesOf(const RectTransform& child, int axis,
                                             const Rect& own) const {
  bool control = axis == 0 ? control_width_ : control_height_;
  bool expand = axis == 0 ? expand_width_ : expand_height_;
  ChildSizes sizes;
  if (!control) {
    Rect rect = child.RectIn(own);
    sizes.min = sizes.preferred = axis == 0 ? rect.width : rect.height;
  } else {
    auto object = child.Owner();
    auto s = layout_utility::SizesOf(*object, AxisOf(axis));
    sizes.min = s.min;
    sizes.preferred = s.preferred;
    sizes.flexible = s.flexible;
  }
  if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int index = static_cast<int>(alignment_);
  return axis == 0 ? (index % 3) * 0.5f : (index / 3) * 0.5f;
}

void LayoutGroup::CalcAlongAxis(int axis) {
  float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
  float total_min = padding, total_preferred = padding, total_flexible = 0;
  bool across = vertical_ != (axis == 1);
  auto children = Children();
  auto rect = GetRectTransform();
  Rect own = rect ? rect->GetRect() : Rect{};
  for (auto* child : children) {
    auto s = SizesOf(*child, axis, own);
    if (across) {
      total_min = std::max(s.min + padding, total_min);
      total_preferred = std::max(s.preferred + padding, total_preferred);
      total_flexible = std::max(s.flexible, total_flexible);
    } else {
      total_min += s.min + spacing_;
      total_preferred += s.preferred + spacing_;
      total_flexible += s.flexible;
    }
  }
  if (!across && !children.empty()) {
    total_min -= spacing_;
    total_preferred -= spacing_;
  }
  total_min_[axis] = total_min;
  total_preferred_[axis] = std::max(total_min, total_preferred);
  total_flexible_[axis] = total_flexible;
}

float LayoutGroup::StartOffset(int axis, float required_without_padding, const Rect& own) const {
  float available = axis == 0 ? own.width : own.height;
  float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
  float surplus = available - (required_without_padding + padding);
  return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Anchored to the group's top-left corner on this axis, as layout groups do.
  Vector2 min = child.AnchorMin(), max = child.AnchorMax();
  Vector2 delta = child.SizeDelta(), anchored = child.AnchoredPosition();
  Vector2 pivot = child.Pivot();
  if (axis == 0) {
    min.x = max.x = 0;
    delta.x = size;
    anchored.x = pos + size * pivot.x;
  } else {
    min.y = max.y = 1;
    delta.y = size;
    anchored.y = -pos - size * (1 - pivot.y);
  }
  child.SetAnchors(min, max);
  child.SetSizeDelta(delta);
  child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
  auto rect = GetRectTransform();
  if (!rect) return;
  Rect own = rect->GetRect();
  float size = axis == 0 ? own.width : own.height;
  float padding = axis == 0 ? padding_.Horizontal() : padding_.Vertical();
  bool control = axis == 0 ? control_width_ : control_height_;
  float alignment = AlignmentOnAxis(axis);
  bool across = vertical_ != (axis == 1);
  auto children = Children();
  if (across) {
    float inner = size - padding;
    for (auto* child : children) {
      auto s = SizesOf(*child, axis, own);
      float most = s.flexible > 0 ? size : s.preferred;
      float required = std::max(s.min, std::min(inner, most));
      float start = StartOffset(axis, required, own);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        Rect current_rect = child->RectIn(own);
        float current = axis == 0 ? current_rect.width : current_rect.height;
        SetChildAlongAxis(*child, axis, start + (required - current) * alignment, current);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding_.left : padding_.top;
  float flexible_share = 0;
  float surplus = size - total_preferred_[axis];
  if (surplus > 0) {
    if (total_flexible_[axis] == 0)
      pos = StartOffset(axis, total_preferred_[axis] - padding, own);
    else
      flexible_share = surplus / total_flexible_[axis];
  }
  float min_to_preferred = 0;
  if (total_min_[axis] != total_preferred_[axis])
    min_to_preferred = std::clamp(
        (size - total_min_[axis]) / (total_preferred_[axis] - total_min_[axis]), 0.0f, 1.0f);
  for (auto* child : children) {
    auto s = SizesOf(*child, axis, own);
    float child_size = Lerp(s.min, s.preferred, min_to_preferred) + s.flexible * flexible_share;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, child_size);
    } else {
      Rect current_rect = child->RectIn(own);
      float current = axis == 0 ? current_rect.width : current_rect.height;
      SetChildAlongAxis(*child, axis, pos + (child_size - current) * alignment, current);
    }
    pos += child_size + spacing_;
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  CalcAlongAxis(0);
}
void LayoutGroup::CalculateLayoutInputVertical() {
  CalcAlongAxis(1);
}
void LayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(0);
}
void LayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(1);
}

}  // namespace platform::ui
