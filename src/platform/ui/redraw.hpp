#pragma once
// When the UI needs drawing. Every visible change of the current engine's UI
// (a setter of a graphic, a rectangle, a group, the tree's objects and
// components) counts a version up; a renderer that drew one version has
// nothing new to draw until the version moves.

#include <cstdint>

namespace platform::ui {

// 0 while the current engine has no UI.
uint64_t VisualVersion();
// For what the UI cannot see itself: the window uncovered or resized, a
// graphic drawn from state of its own.
void RequestRedraw();

}  // namespace platform::ui
