#pragma once
// What layout groups and size fitters ask of an object: its minimum,
// preferred and flexible sizes. Several components of one object may answer;
// the highest priority that gives a value (0 or more) wins, and among equals
// the largest value. LayoutElement overrides what the object's graphics say.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_component.hpp"

namespace platform::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called bottom-up before the widths, then again before the heights.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // A negative value means "no opinion".
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 1; }
};

// Components that set rectangles: layout groups for their children, size
// fitters for their own object. Called top-down, widths first.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

class LayoutElement : public UiComponent, public ILayoutElement {
 public:
  ILayoutElement* AsLayoutElement() override { return this; }
  bool IgnoresLayout() const override { return ignore_layout_; }

  // Each setter that changes a value marks the object's layout.
  bool IgnoreLayout() const { return ignore_layout_; }
  void SetIgnoreLayout(bool on) { Change(ignore_layout_, on); }
  void SetMinWidth(float v) { Change(min_width_, v); }
  void SetMinHeight(float v) { Change(min_height_, v); }
  void SetPreferredWidth(float v) { Change(preferred_width_, v); }
  void SetPreferredHeight(float v) { Change(preferred_height_, v); }
  void SetFlexibleWidth(float v) { Change(flexible_width_, v); }
  void SetFlexibleHeight(float v) { Change(flexible_height_, v); }

  float MinWidth() const override { return min_width_; }
  float PreferredWidth() const override { return preferred_width_; }
  float FlexibleWidth() const override { return flexible_width_; }
  float MinHeight() const override { return min_height_; }
  float PreferredHeight() const override { return preferred_height_; }
  float FlexibleHeight() const override { return flexible_height_; }

 private:
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    if (auto owner = Owner()) detail::MarkLayout(*owner);
  }

  bool ignore_layout_ = false;
  float min_width_ = -1, min_height_ = -1;
  float preferred_width_ = -1, preferred_height_ = -1;
  float flexible_width_ = -1, flexible_height_ = -1;
};

namespace layout_utility {
struct Sizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};
// All three in one pass over the object's components.
Sizes SizesOf(const core::GameObject& object, Axis axis);
float MinSize(const core::GameObject& object, Axis axis);
// Never below the minimum.
float PreferredSize(const core::GameObject& object, Axis axis);
float FlexibleSize(const core::GameObject& object, Axis axis);
// Whether a layout group leaves this child alone.
bool IgnoresLayout(const core::GameObject& object);
}  // namespace layout_utility

}  // namespace platform::ui
