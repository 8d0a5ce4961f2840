#include "foundation/ui_core/ui_service.hpp"

#include <stdexcept>
#include <vector>

#include "platform/core/type_name.hpp"

namespace foundation::ui_core {

using platform::task::Task;

std::shared_ptr<UiService> UiService::SharedSelf() {
  return std::static_pointer_cast<UiService>(shared_from_this());
}

void UiService::SetReferences(References references) {
  _refs = std::move(references);
}

void UiService::Inject(platform::di::Resolver& resolver) {
  Inject(resolver.Resolve<IUIScreenFactory>());
}

void UiService::Inject(std::shared_ptr<IUIScreenFactory> ui_screen_factory) {
  _ui_screen_factory = std::move(ui_screen_factory);
}

void UiService::RegisterScreen(const std::shared_ptr<UIScreen>& screen) {
  if (!screen) throw std::invalid_argument("screen");
  std::type_index type = typeid(*screen);
  if (_shown_screens.ContainsKey(type))
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                platform::core::QualifiedTypeName(type));
  _shown_screens.Add(type, screen);
}

void UiService::UnregisterScreen(const std::shared_ptr<UIScreen>& screen) {
  if (!screen) return;
  std::type_index type = typeid(*screen);
  // A later screen of the type may hold the entry by now; it stays.
  auto held = _shown_screens.Find(type);
  if (held && *held == screen) _shown_screens.Remove(type);
}

bool UiService::IsScreenTypeShown(std::type_index type) const {
  return _shown_screens.ContainsKey(type);
}

void UiService::PreloadScreenTypeAsync(std::type_index type) {
  _ui_screen_factory->PreloadScreenType(type).Forget();
}

Task<std::shared_ptr<UIScreen>> UiService::ShowScreenTypeAsync(std::type_index type,
                                                               ScreenShowAction show) {
  if (auto shown = _shown_screens.Find(type)) co_return *shown;
  auto self = SharedSelf();
  if (auto running = _creations_in_progress.find(type); running != _creations_in_progress.end()) {
    auto creation = running->second;
    co_await creation;
    if (!self->IsAlive()) throw platform::task::OperationCanceledException();
    // The first show registered its screen as soon as it was made; asking
    // again returns it, or makes a new one if it has been hidden since.
    auto again = self->ShowScreenTypeAsync(type, std::move(show));
    co_return co_await again;
  }
  auto creation = _ui_screen_factory->CreateScreen(type, _refs.screen_transform);
  TrackCreationInProgress(type, creation);
  auto screen = co_await creation;
  if (!self->IsAlive()) throw platform::task::OperationCanceledException();
  // The show registers the screen before its first wait, so from here on the
  // type is found in the registry for as long as the screen is shown.
  auto showing = show(screen);
  co_await showing;
  co_return screen;
}

void UiService::TrackCreationInProgress(std::type_index type,
                                        const Task<std::shared_ptr<UIScreen>>& creation) {
  if (creation.IsCompleted()) return;
  _creations_in_progress.insert_or_assign(type, creation);
  std::weak_ptr<UiService> weak = SharedSelf();
  creation.ContinueWith([weak, type] {
    if (auto service = weak.lock()) service->_creations_in_progress.erase(type);
  });
}

Task<void> UiService::HideScreenTypeAsync(std::type_index type, bool animate) {
  auto shown = _shown_screens.Find(type);
  if (!shown) co_return;
  auto screen = *shown;
  co_await screen->HideAsync(animate);
}

void UiService::ShowScreenTypeByPrototype(
    std::type_index type, const platform::assets::Template& prototype, bool animate,
    std::function<std::shared_ptr<UIScreen>(const std::shared_ptr<platform::core::GameObject>&)>
        pick) {
  if (IsScreenTypeShown(type)) return;
  auto object = _ui_screen_factory->InstantiatePrototype(prototype, _refs.screen_transform);
  auto screen = pick ? pick(object) : nullptr;
  if (!screen)
    throw std::runtime_error("The prototype " + prototype.Name() + " has no screen of type " +
                             platform::core::QualifiedTypeName(type));
  screen->Show(animate);
}

void UiService::HideAllScreens(bool animate) {
  // Hiding unregisters, so the types are taken first.
  std::vector<std::type_index> types;
  for (const auto& [type, screen] : _shown_screens) types.push_back(type);
  for (const auto& type : types)
    if (auto shown = _shown_screens.Find(type)) {
      auto screen = *shown;
      screen->Hide(animate);
    }
}

void UiService::FadeIn(std::optional<platform::core::Color> color, std::optional<float> duration,
                       std::function<void()> on_complete) {
  _refs.screen_fade->FadeIn(color, duration, std::move(on_complete));
}

Task<void> UiService::FadeInAsync(std::optional<platform::core::Color> color,
                                  std::optional<float> duration) {
  return _refs.screen_fade->FadeInAsync(color, duration);
}

void UiService::FadeOut(std::optional<platform::core::Color> color, std::optional<float> duration,
                        bool force) {
  _refs.screen_fade->FadeOut(color, duration, force);
}

void UiService::OnDestroy() {
  _shown_screens.Clear();
  _creations_in_progress.clear();
  // The screen container holds the screens' objects, and they hold this
  // service: the references go so that the dead tree can be freed.
  _refs = {};
}

}  // namespace foundation::ui_core
