#pragma once
// The hint list of a riddle stage. The popup itself is the game screen's
// HintPopup screen, which the booster opens by type and fills with
// ReconstructView; HintList sits beside it on the template and lays one
// HintEntryView per hint into its scroll view: the first ones open (text and
// picture), the rest locked ("...").

#include <memory>
#include <string>
#include <vector>

#include "foundation/assets/shared_asset_loader.hpp"
#include "game/dark_mode/dark_mode_service.hpp"
#include "game/levels/game_level.hpp"
#include "platform/assets/asset_types.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace shell::popups {

class HintEntryView : public platform::core::Component {
 public:
  // Set by the template.
  std::shared_ptr<platform::ui::Image> icon;
  platform::core::Color colorActiveIcon{1, 1, 1, 1};
  platform::core::Color colorInactiveIcon{1, 1, 1, 0.35f};
  std::shared_ptr<platform::ui::Label> description;
  platform::core::Color colorActiveDescription{0, 0, 0, 1};
  platform::core::Color colorInactiveDescription{0.5f, 0.5f, 0.5f, 1};
  std::shared_ptr<platform::ui::Image> picture;
  std::shared_ptr<platform::ui::CanvasGroup> pictureOpacity;

  // The asset key of a hint picture.
  static std::string GetPictureKey(const std::string& picture_name);

  // Locked when both are blank; otherwise the text, and the picture once it
  // has loaded. The picture shown before is given up in the shared cache.
  void ReconstructView(const std::string& description_text, const std::string& picture_name);

  void OnDestroy() override;

 private:
  void OnPictureLoaded(std::shared_ptr<platform::ui::Sprite> sprite);
  // The picture's hold on its asset; a fill supersedes the loads before it.
  foundation::assets::SharedAssetSlot<platform::ui::Sprite> pictureSlot_;
};

// Keeps the hint list's viewport as tall as its entries, up to a height;
// taller lists scroll inside it.
class HintViewportFit : public platform::core::Component {
 public:
  std::shared_ptr<platform::ui::RectTransform> content;
  float max_height = 1000;

  void LateUpdate() override;
};

class HintList : public platform::core::Component, public platform::di::IInjectable {
 public:
  // Set by the template: where the entries go, how one is made, and the OK
  // button that closes the popup.
  std::shared_ptr<platform::ui::RectTransform> content;
  std::shared_ptr<const platform::assets::Template> hintEntryViewAsset;
  std::shared_ptr<platform::ui::Button> okButton;

  void Inject(platform::di::Resolver& resolver) override;

  // Follows the popup's reconstructions and attaches the OK button.
  void Awake() override;
  // One entry per hint, the first number_of_active open, in the colours of the
  // look shown now; a second call adds a second set after the first.
  void ReconstructView(const std::vector<game::levels::HintInfo>& hint_infos, int number_of_active);
  const std::vector<std::shared_ptr<HintEntryView>>& Entries() const { return entries_; }

 private:
  std::weak_ptr<platform::di::Container> container_;
  std::shared_ptr<game::dark_mode::DarkModeService> dark_mode_service_;
  std::vector<std::shared_ptr<HintEntryView>> entries_;
  platform::core::DisposablePtr reconstructed_;
  platform::core::DisposablePtr ok_;
};

}  // namespace shell::popups
