#pragma once
// ClueView: one clue card: two headers, a title, a description, an author and up to two
// pictures (the one shown while the step is open and the one revealed when it is solved),
// with a highlight that marks the card as solved and its theme switcher. The game screen's clue
// panel, the win screen and the rare-level offer fill it with ReconstructView.

#include <memory>
#include <string>

#include "foundation/assets/shared_asset_loader.hpp"
#include "game_screen/widgets/dark_mode_listener.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets {

class ClueView : public platform::core::Component {
 public:
  // Set by the template.
  bool controlParentHeight = false;
  std::shared_ptr<platform::ui::CanvasGroup> highlighter;
  std::shared_ptr<platform::ui::Label> headerLeft;
  std::shared_ptr<platform::ui::Label> headerRight;
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<platform::ui::Label> description;
  std::shared_ptr<platform::ui::Label> author;
  // The picture's parent object is its frame.
  std::shared_ptr<platform::ui::Image> pictureVisible;
  std::shared_ptr<platform::ui::Image> pictureHidden;
  std::shared_ptr<platform::ui::CanvasGroup> pictureVisibleOpacityGroup;
  std::shared_ptr<platform::ui::CanvasGroup> pictureHiddenOpacityGroup;
  std::shared_ptr<widgets::DarkModeListener> darkModeListener;

  // The asset key of a level picture.
  static std::string GetPictureKey(const std::string& pictureName);
  // Whether a picture name from level content stays inside the pictures folder.
  static bool IsSafePictureName(const std::string& pictureName);

  // Fills the card: blank texts hide their labels, blank picture names hide their pictures, and
  // the pictures arrive when their loads complete (a load that a later fill superseded is
  // dropped). Each picture image gives up the picture it showed before in the shared cache, so
  // a picture that no card or popup shows any more leaves memory.
  void ReconstructView(const std::string& headerLeftText, const std::string& headerRightText,
                       const std::string& titleText, const std::string& descriptionText,
                       const std::string& authorText, const std::string& pictureVisibleName,
                       const std::string& pictureHiddenName);
  // Marks the card as solved: the highlight fades in and the hidden picture takes the visible
  // one's place.
  void Complete();

  const std::shared_ptr<widgets::DarkModeListener>& DarkModeListener() const {
    return darkModeListener;
  }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  enum class Slot { Visible, Hidden };
  void LoadPicture(Slot slot, const std::string& pictureName);
  void OnPictureLoaded(Slot slot, std::shared_ptr<platform::ui::Sprite> sprite);

  std::shared_ptr<platform::ui::RectTransform> rect;
  std::shared_ptr<platform::ui::RectTransform> parentRect;
  // Each image's hold on its picture in the shared cache; a fill supersedes the loads of the
  // fills before it.
  foundation::assets::SharedAssetSlot<platform::ui::Sprite> visibleSlot_;
  foundation::assets::SharedAssetSlot<platform::ui::Sprite> hiddenSlot_;
};

}  // namespace game_screen::widgets
