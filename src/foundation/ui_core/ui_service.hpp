#pragma once
// UiService: the application's one UI service, a component on the UI root.
// It shows screens by type (making them through the screen factory under its
// screen container), keeps the registry of shown screens, and passes curtain
// calls to the root's ScreenFade.

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "foundation/ui_core/i_ui_screen_factory.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "foundation/ui_core/screen_fade.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/reactive_dictionary.hpp"

namespace foundation::ui_core {

class UiService : public platform::core::Component,
                  public IUiService,
                  public platform::di::IInjectable {
 public:
  using Interfaces =
      platform::di::Interfaces<IUiService, ICommonUIService, IAsyncUIService, IUIServiceContainer>;

  // The parts of the UI root that its template sets.
  struct References {
    std::shared_ptr<platform::core::GameObject> screen_transform;
    std::shared_ptr<ScreenFade> screen_fade;
    std::shared_ptr<platform::ui::Camera> camera;
    std::shared_ptr<platform::ui::Canvas> ui_root;
    std::shared_ptr<platform::ui::CanvasScaler> ui_root_scaler;
    std::shared_ptr<platform::ui::GraphicRaycaster> ui_root_raycaster;
  };
  void SetReferences(References references);
  const std::shared_ptr<platform::core::GameObject>& ScreenTransform() const {
    return _refs.screen_transform;
  }
  const std::shared_ptr<ScreenFade>& GetScreenFade() const { return _refs.screen_fade; }

  void Inject(platform::di::Resolver& resolver) override;
  void Inject(std::shared_ptr<IUIScreenFactory> ui_screen_factory);

  // ICommonUIService.
  void RegisterScreen(const std::shared_ptr<UIScreen>& screen) override;
  void UnregisterScreen(const std::shared_ptr<UIScreen>& screen) override;
  bool IsScreenTypeShown(std::type_index type) const override;
  const ShownScreenMap& ShownScreens() const override { return _shown_screens; }
  std::shared_ptr<platform::ui::Camera> Camera() const override { return _refs.camera; }

  // IAsyncUIService.
  void PreloadScreenTypeAsync(std::type_index type) override;
  // A second show of a type whose first show is still making its screen
  // waits for that screen and returns it.
  platform::task::Task<std::shared_ptr<UIScreen>> ShowScreenTypeAsync(
      std::type_index type, ScreenShowAction show) override;
  platform::task::Task<void> HideScreenTypeAsync(std::type_index type, bool animate) override;
  platform::task::Task<void> FadeInAsync(std::optional<platform::core::Color> color = std::nullopt,
                                         std::optional<float> duration = std::nullopt) override;

  // IUIServiceContainer.
  std::shared_ptr<platform::ui::Canvas> UIRoot() const override { return _refs.ui_root; }
  std::shared_ptr<platform::ui::CanvasScaler> UIRootScaler() const override {
    return _refs.ui_root_scaler;
  }
  std::shared_ptr<platform::ui::GraphicRaycaster> UIRootRaycaster() const override {
    return _refs.ui_root_raycaster;
  }

  // IUiService.
  void ShowScreenTypeByPrototype(
      std::type_index type, const platform::assets::Template& prototype, bool animate,
      std::function<std::shared_ptr<UIScreen>(const std::shared_ptr<platform::core::GameObject>&)>
          pick) override;
  void HideAllScreens(bool animate) override;
  void FadeIn(std::optional<platform::core::Color> color = std::nullopt,
              std::optional<float> duration = std::nullopt,
              std::function<void()> on_complete = nullptr) override;
  void FadeOut(std::optional<platform::core::Color> color = std::nullopt,
               std::optional<float> duration = std::nullopt, bool force = false) override;

  // Lets go of the shown screens and of the root's parts, which hold the
  // service in turn.
  void OnDestroy() override;

 private:
  // Kept out of the coroutine that calls it: GCC 12 mishandles lambdas that
  // capture coroutine parameters.
  void TrackCreationInProgress(std::type_index type,
                               const platform::task::Task<std::shared_ptr<UIScreen>>& creation);
  std::shared_ptr<UiService> SharedSelf();

  platform::rx::ReactiveDictionary<std::type_index, std::shared_ptr<UIScreen>> _shown_screens;
  // Screens of a type being made (template loading), until they exist.
  std::unordered_map<std::type_index, platform::task::Task<std::shared_ptr<UIScreen>>>
      _creations_in_progress;
  References _refs;
  std::shared_ptr<IUIScreenFactory> _ui_screen_factory;
};

}  // namespace foundation::ui_core
