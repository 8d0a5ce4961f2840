#pragma once
// Layout passes: sizes are gathered bottom-up and applied top-down, widths
// first, then heights (a wrapped label's height depends on its width). The
// layout phase of a frame rebuilds only the layouts marked since the last one:
// the setters of rectangles, labels, images, layout groups, layout elements
// and fitters mark them, and so do objects switched on or off, added, removed
// or reordered, and components added, removed or switched. A mark rebuilds
// the subtree of the topmost ancestor reached through parents with layout
// groups. MarkLayoutForRebuild marks by hand; ForceRebuildLayoutImmediate lays
// a subtree out at once, for code that reads the sizes in the same frame.

#include <memory>

#include "platform/ui/rect_transform.hpp"

namespace platform::ui {

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(const std::shared_ptr<RectTransform>& rect);
  static void ForceRebuildLayoutImmediate(const std::shared_ptr<RectTransform>& rect);
};

}  // namespace platform::ui
