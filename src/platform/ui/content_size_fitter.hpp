#pragma once
// ContentSizeFitter: sizes its own rectangle to the minimum or preferred size
// that the object's layout elements (a label, a layout group) report.

#include "platform/ui/layout_element.hpp"
#include "platform/ui/ui_behaviour.hpp"

namespace platform::ui {

class ContentSizeFitter : public UiBehaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  ILayoutController* AsLayoutController() override { return this; }
  bool IsSelfController() const override { return true; }

  FitMode HorizontalFit() const { return horizontal_; }
  FitMode VerticalFit() const { return vertical_; }
  void SetHorizontalFit(FitMode mode) {
    if (mode == horizontal_) return;
    horizontal_ = mode;
    if (auto owner = Owner()) detail::MarkLayout(*owner);
  }
  void SetVerticalFit(FitMode mode) {
    if (mode == vertical_) return;
    vertical_ = mode;
    if (auto owner = Owner()) detail::MarkLayout(*owner);
  }

  void SetLayoutHorizontal() override { Fit(Axis::Horizontal, horizontal_); }
  void SetLayoutVertical() override { Fit(Axis::Vertical, vertical_); }

 private:
  void Fit(Axis axis, FitMode mode);

  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace platform::ui
