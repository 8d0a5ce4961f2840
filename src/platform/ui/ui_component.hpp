#pragma once
// UiComponent: the root of the UI's component classes. The walks that run
// every frame (drawing, hit-testing, layout) ask a component what it is
// through these virtual calls instead of casting it against every UI type.

#include <cstdint>
#include <memory>

#include "platform/core/game_object.hpp"

namespace platform::ui {

class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class RectMask;
class RectTransform;

class UiComponent : public core::Component {
 public:
  virtual RectTransform* AsRectTransform() { return nullptr; }
  virtual Graphic* AsGraphic() { return nullptr; }
  virtual CanvasGroup* AsCanvasGroup() { return nullptr; }
  virtual RectMask* AsRectMask() { return nullptr; }
  virtual ILayoutElement* AsLayoutElement() { return nullptr; }
  virtual ILayoutController* AsLayoutController() { return nullptr; }
  // A controller of its own object's size, which runs before the others.
  virtual bool IsSelfController() const { return false; }
  // Whether layout groups leave this component's object alone.
  virtual bool IgnoresLayout() const { return false; }
};

namespace detail {
// The component as a UiComponent, or null; one type check per class.
UiComponent* AsUi(core::Component* component);
// The live RectTransform among the object's components, or null.
RectTransform* FindRect(const core::GameObject& object);

// What the setters of the UI's components report, so that a frame lays out,
// hit-tests and draws only what changed. Something visible changed:
void MarkVisual();
// Something changed that can move what the pointer hits (and is visible):
void MarkHit();
// A rectangle's place or size changed, or what its layout is computed from.
// A move counts for layout only where a layout group places the rectangle;
// a change of size rebuilds the layout it belongs to.
enum class LayoutChange : uint8_t { Position = 1, Size = 2 };
void MarkLayout(RectTransform& rect, LayoutChange change);
// The layout of the object's rectangle, when it has one, changed in size.
void MarkLayout(const core::GameObject& object);
}  // namespace detail

}  // namespace platform::ui
