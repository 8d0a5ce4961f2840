#include "game_screen/widgets/screen_cover.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/ui_core/ui_screen.hpp"
#include "platform/ui/canvas.hpp"

namespace game_screen::widgets {
namespace {

using platform::core::GameObject;

// The object and its ancestors, the object first.
std::vector<const GameObject*> LineOf(const GameObject& object) {
  std::vector<const GameObject*> line{&object};
  for (auto parent = object.Parent(); parent; parent = parent->Parent())
    line.push_back(parent.get());
  return line;
}

// The topmost enabled canvas on the line, which decides the line's place among root canvases.
std::shared_ptr<platform::ui::Canvas> RootCanvasOf(const std::vector<const GameObject*>& line) {
  std::shared_ptr<platform::ui::Canvas> root;
  for (const GameObject* object : line) {
    auto canvas = object->GetComponent<platform::ui::Canvas>();
    if (canvas && canvas->IsAlive() && canvas->Enabled()) root = canvas;
  }
  return root;
}

// Whether the first line is drawn after the second. Root canvases draw in their sort order, then
// in the order they were made; inside one canvas the tree draws depth first, a later child over
// an earlier one.
bool DrawnAfter(const std::vector<const GameObject*>& a, const std::vector<const GameObject*>& b) {
  auto canvas_a = RootCanvasOf(a);
  auto canvas_b = RootCanvasOf(b);
  if (canvas_a != canvas_b) {
    if (!canvas_a || !canvas_b) return false;
    if (canvas_a->SortOrder() != canvas_b->SortOrder())
      return canvas_a->SortOrder() > canvas_b->SortOrder();
    return canvas_a->RegistrationOrder() > canvas_b->RegistrationOrder();
  }
  // Walk down from the common root to where the lines part.
  auto ia = a.rbegin();
  auto ib = b.rbegin();
  if (*ia != *ib) return false;
  const GameObject* parent = *ia;
  for (++ia, ++ib; ia != a.rend() && ib != b.rend() && *ia == *ib; ++ia, ++ib) parent = *ia;
  // One holds the other: neither is drawn over the other.
  if (ia == a.rend() || ib == b.rend()) return false;
  const auto& children = parent->Children();
  auto index = [&children](const GameObject* child) {
    return std::find_if(children.begin(), children.end(),
                        [child](const auto& c) { return c.get() == child; }) -
           children.begin();
  };
  return index(*ia) > index(*ib);
}

}  // namespace

bool IsCoveredByAScreen(const foundation::ui_core::ICommonUIService& ui, const GameObject& object) {
  auto line = LineOf(object);
  for (const auto& [type, screen] : ui.ShownScreens()) {
    if (!screen || !screen->IsAlive()) continue;
    auto owner = screen->Owner();
    if (!owner || !owner->ActiveInHierarchy()) continue;
    if (DrawnAfter(LineOf(*owner), line)) return true;
  }
  return false;
}

bool CoveredAnimatorHold::Update(const foundation::ui_core::ICommonUIService* screens,
                                 const GameObject& object,
                                 const std::shared_ptr<platform::anim::Animator>& animator) {
  bool covered = screens != nullptr && IsCoveredByAScreen(*screens, object);
  if (covered == covered_) return covered_;
  covered_ = covered;
  if (!animator) return covered_;
  if (covered) {
    speed_ = animator->Speed();
    animator->SetSpeed(0);
  } else {
    animator->SetSpeed(speed_);
  }
  return covered_;
}

}  // namespace game_screen::widgets
