#pragma once
// Horizontal and vertical layout groups: place the active children of their
// object in a row or a column, in sibling order, inside the padding, with
// spacing between them and the block aligned by the child alignment. With
// "control child size" on an axis the group also sets the children's size
// from their minimum, preferred and flexible sizes; "force expand" gives
// every child at least a flexible size of 1. A group sets its children's
// anchors to its top-left corner; it owns their positions while it is active.

#include <vector>

#include "platform/ui/layout_element.hpp"
#include "platform/ui/ui_behaviour.hpp"

namespace platform::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutController {
 public:
  ILayoutElement* AsLayoutElement() override { return this; }
  ILayoutController* AsLayoutController() override { return this; }

  // Each setting that changes marks the group's layout.
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(const RectOffset& padding);
  TextAnchor ChildAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor alignment);
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool ChildControlWidth() const { return control_width_; }
  bool ChildControlHeight() const { return control_height_; }
  void SetChildControlSize(bool width, bool height);
  bool ChildForceExpandWidth() const { return expand_width_; }
  bool ChildForceExpandHeight() const { return expand_height_; }
  void SetChildForceExpand(bool width, bool height);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  float MinWidth() const override { return total_min_[0]; }
  float PreferredWidth() const override { return total_preferred_[0]; }
  float FlexibleWidth() const override { return total_flexible_[0]; }
  float MinHeight() const override { return total_min_[1]; }
  float PreferredHeight() const override { return total_preferred_[1]; }
  float FlexibleHeight() const override { return total_flexible_[1]; }
  int LayoutPriority() const override { return 0; }

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct ChildSizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  std::vector<RectTransform*> Children() const;
  ChildSizes SizesOf(const RectTransform& child, int axis, const Rect& own) const;
  void CalcAlongAxis(int axis);
  void SetChildrenAlongAxis(int axis);
  float StartOffset(int axis, float required_without_padding, const Rect& own) const;
  float AlignmentOnAxis(int axis) const;
  void Changed();
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

  bool vertical_;
  RectOffset padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float spacing_ = 0;
  bool control_width_ = false;
  bool control_height_ = false;
  bool expand_width_ = false;
  bool expand_height_ = false;
  float total_min_[2] = {0, 0};
  float total_preferred_[2] = {0, 0};
  float total_flexible_[2] = {0, 0};
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace platform::ui
