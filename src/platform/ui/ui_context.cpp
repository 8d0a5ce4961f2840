// The UI's per-engine state and its frame hooks: pointer input, then the
// layout phase, which rebuilds only the layouts marked since the last one.

#include "platform/ui/ui_context.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/redraw.hpp"

namespace platform::ui::detail {
namespace {

std::unordered_map<const core::Engine*, std::unique_ptr<UiContext>>& Contexts() {
  static auto* contexts = new std::unordered_map<const core::Engine*, std::unique_ptr<UiContext>>();
  return *contexts;
}

UiContext* Find(const core::Engine* engine) {
  auto& contexts = Contexts();
  auto it = contexts.find(engine);
  return it == contexts.end() ? nullptr : it->second.get();
}

// Lives inside the engine's hooks; when the engine drops them on its way out,
// this drops the engine's context, so a later engine at the same address
// starts afresh.
struct ContextOwner {
  explicit ContextOwner(const core::Engine* e) : engine(e) {}
  ContextOwner(const ContextOwner&) = delete;
  ContextOwner& operator=(const ContextOwner&) = delete;
  ~ContextOwner() { Contexts().erase(engine); }
  const core::Engine* engine;
};

// Whether a layout group (a controller of its children) is on the object.
bool HasLayoutGroup(const core::GameObject& object) {
  for (auto& component : object.Components()) {
    if (!component->IsAlive() || !component->Enabled()) continue;
    auto* ui = AsUi(component.get());
    if (ui && ui->AsLayoutController() && !ui->IsSelfController()) return true;
  }
  return false;
}

// The object whose subtree holds every layout that a change of this one can
// reach: the topmost of the unbroken line of ancestors with layout groups.
std::shared_ptr<core::GameObject> LayoutRootOf(std::shared_ptr<core::GameObject> object) {
  while (auto parent = object->Parent()) {
    if (!parent->IsAlive() || !HasLayoutGroup(*parent)) break;
    object = parent;
  }
  return object;
}

}  // namespace

UiContext& UiContext::Current() {
  auto& engine = core::Engine::Current();
  if (auto* found = Find(&engine)) return *found;
  auto& context = Contexts()[&engine];
  context = std::make_unique<UiContext>();
  auto owner = std::make_shared<ContextOwner>(&engine);
  // The hook handles are not kept: the hooks live exactly as long as the engine.
  engine.AddHook(core::FramePhase::Input, [owner] { Contexts().at(owner->engine)->RunInput(); });
  engine.AddHook(core::FramePhase::Layout, [owner] { Contexts().at(owner->engine)->RunLayout(); });
  // Neither is the subscription, which holds only the engine's address: it
  // goes with the engine's event, and finds no context once the hooks are gone.
  const core::Engine* key = &engine;
  engine.OnTreeChanged().Subscribe([key](const core::GameObject& object) {
    if (auto* found = Find(key)) found->OnTreeChanged(object);
  });
  return *context;
}

UiContext* UiContext::TryCurrent() {
  auto* engine = core::Engine::TryCurrent();
  return engine ? Find(engine) : nullptr;
}

std::vector<std::shared_ptr<Canvas>> UiContext::RootCanvasesInDrawOrder() {
  std::vector<std::shared_ptr<Canvas>> roots;
  std::erase_if(canvases, [](const auto& w) { return w.expired(); });
  for (auto& weak : canvases) {
    auto canvas = weak.lock();
    if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const auto& x, const auto& y) {
    if (x->SortOrder() != y->SortOrder()) return x->SortOrder() < y->SortOrder();
    return x->RegistrationOrder() < y->RegistrationOrder();
  });
  return roots;
}

void UiContext::RunInput() {
  // One pointer, one dispatcher: a second event system would send every
  // event twice, so only the current one runs.
  if (auto system = EventSystem::Current()) system->Process();
}

void UiContext::OnTreeChanged(const core::GameObject& object) {
  MarkHit();
  if (object.IsAlive()) MarkLayout(object);
}

void UiContext::RunLayout() {
  auto roots = RootCanvasesInDrawOrder();
  for (auto& canvas : roots) canvas->Refresh();
  if (layout_dirty.empty()) return;
  auto dirty = std::move(layout_dirty);
  layout_dirty.clear();

  std::vector<std::shared_ptr<core::GameObject>> layout_roots;
  std::unordered_set<const core::GameObject*> chosen;
  for (auto& weak : dirty) {
    auto rect = weak.lock();
    if (!rect) continue;
    uint8_t marks = std::exchange(rect->layout_marks_, 0);
    auto object = rect->IsAlive() ? rect->Owner() : nullptr;
    if (!object || !object->IsAlive()) continue;
    auto root = LayoutRootOf(object);
    // A rectangle that moved where no group places it changes no layout.
    if (root == object && !(marks & static_cast<uint8_t>(LayoutChange::Size))) continue;
    if (chosen.insert(root.get()).second) layout_roots.push_back(root);
  }

  // Only what lies under an active root canvas is laid out, and a rebuild
  // covers the marked layouts below it.
  std::unordered_set<const core::GameObject*> canvas_objects;
  for (auto& canvas : roots)
    if (auto owner = canvas->Owner()) canvas_objects.insert(owner.get());
  for (auto& root : layout_roots) {
    if (!root->ActiveInHierarchy()) continue;
    bool covered = false, under_canvas = canvas_objects.count(root.get()) > 0;
    for (auto p = root->Parent(); p && !covered; p = p->Parent()) {
      covered = chosen.count(p.get()) > 0;
      under_canvas = under_canvas || canvas_objects.count(p.get()) > 0;
    }
    if (!covered && under_canvas) RebuildLayout(*root);
  }
}

void MarkVisual() {
  if (auto* context = UiContext::TryCurrent()) ++context->visual_version;
}

void MarkHit() {
  if (auto* context = UiContext::TryCurrent()) {
    ++context->visual_version;
    ++context->hit_version;
  }
}

void MarkLayout(RectTransform& rect, LayoutChange change) {
  auto* context = UiContext::TryCurrent();
  if (!context) return;
  ++context->visual_version;
  ++context->hit_version;
  if (context->rebuilding_layout) return;
  auto bit = static_cast<uint8_t>(change);
  if ((rect.layout_marks_ & bit) == bit) return;
  // One entry per rectangle until the layout phase takes it.
  if (rect.layout_marks_ == 0) {
    auto self = rect.weak_from_this().lock();
    if (!self) return;
    context->layout_dirty.push_back(std::static_pointer_cast<RectTransform>(self));
  }
  rect.layout_marks_ |= bit;
}

void MarkLayout(const core::GameObject& object) {
  if (auto* rect = FindRect(object)) MarkLayout(*rect, LayoutChange::Size);
}

}  // namespace platform::ui::detail

namespace platform::ui {

uint64_t VisualVersion() {
  auto* context = detail::UiContext::TryCurrent();
  return context ? context->visual_version : 0;
}

void RequestRedraw() {
  // Made here if need be, so a request before the first UI object counts.
  if (core::Engine::TryCurrent()) ++detail::UiContext::Current().visual_version;
}

}  // namespace platform::ui
