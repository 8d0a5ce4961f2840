#include "platform/ui/layout_rebuilder.hpp"

#include <utility>

#include "platform/ui/layout_element.hpp"
#include "platform/ui/ui_component.hpp"
#include "platform/ui/ui_context.hpp"

namespace platform::ui {
namespace {

using core::GameObject;

bool Takes(const std::shared_ptr<core::Component>& c) {
  return c->IsAlive() && c->Enabled();
}

void CalculateBottomUp(const GameObject& object, bool horizontal) {
  if (!object.IsAlive() || !object.ActiveSelf()) return;
  for (size_t i = 0; i < object.Children().size(); ++i) {
    auto child = object.Children()[i];
    CalculateBottomUp(*child, horizontal);
  }
  auto components = object.Components();
  for (auto& c : components) {
    if (!Takes(c)) continue;
    auto* ui = detail::AsUi(c.get());
    if (auto* element = ui ? ui->AsLayoutElement() : nullptr) {
      if (horizontal)
        element->CalculateLayoutInputHorizontal();
      else
        element->CalculateLayoutInputVertical();
    }
  }
}

void SetTopDown(const GameObject& object, bool horizontal) {
  if (!object.IsAlive() || !object.ActiveSelf()) return;
  auto components = object.Components();
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& c : components) {
      if (!Takes(c)) continue;
      auto* ui = detail::AsUi(c.get());
      auto* controller = ui ? ui->AsLayoutController() : nullptr;
      if (!controller || ui->IsSelfController() != (pass == 0)) continue;
      if (horizontal)
        controller->SetLayoutHorizontal();
      else
        controller->SetLayoutVertical();
    }
  }
  for (size_t i = 0; i < object.Children().size(); ++i) {
    auto child = object.Children()[i];
    SetTopDown(*child, horizontal);
  }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(const std::shared_ptr<RectTransform>& rect) {
  if (rect && rect->IsAlive()) detail::MarkLayout(*rect, detail::LayoutChange::Size);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(const std::shared_ptr<RectTransform>& rect) {
  auto object = rect ? rect->Owner() : nullptr;
  if (!object || !object->IsAlive()) return;
  detail::UiContext::Current().RebuildLayout(*object);
}

void detail::UiContext::RebuildLayout(const core::GameObject& root) {
  // The rectangles the controllers set are the outcome of this rebuild, not
  // new work for the next one.
  bool outer = std::exchange(rebuilding_layout, true);
  CalculateBottomUp(root, true);
  SetTopDown(root, true);
  CalculateBottomUp(root, false);
  SetTopDown(root, false);
  rebuilding_layout = outer;
}

}  // namespace platform::ui
