#include "game_screen/widgets/clue_view.hpp"

#include <cmath>

#include "game_screen/widgets/tweens.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/layout_rebuilder.hpp"

namespace game_screen::widgets {

namespace {

using platform::core::GameObject;
using platform::ui::Sprite;

template <class T>
bool Live(const std::shared_ptr<T>& component) {
  return component && component->IsAlive();
}

void SetLabel(const std::shared_ptr<platform::ui::Label>& label, const std::string& text) {
  if (!Live(label)) return;
  label->SetText(text);
  if (auto owner = label->Owner()) owner->SetActive(!IsBlankText(text));
}

void ShowImage(const std::shared_ptr<platform::ui::Image>& image, bool shown, bool withFrame) {
  auto owner = image->Owner();
  if (!owner) return;
  owner->SetActive(shown);
  if (!withFrame) return;
  if (auto frame = owner->Parent()) frame->SetActive(shown);
}

bool GroupActive(const std::shared_ptr<platform::ui::CanvasGroup>& group) {
  return Live(group) && group->IsActiveAndEnabled();
}

}  // namespace

std::string ClueView::GetPictureKey(const std::string& pictureName) {
  return "LevelPictures/" + pictureName + ".png";
}

bool ClueView::IsSafePictureName(const std::string& pictureName) {
  return pictureName.find("..") == std::string::npos &&
         pictureName.find('\\') == std::string::npos && !pictureName.starts_with('/');
}

void ClueView::Awake() {
  auto owner = Owner();
  rect = platform::ui::RectOf(owner);
  parentRect = owner->Parent() ? platform::ui::RectOf(owner->Parent()) : nullptr;
}

void ClueView::ReconstructView(const std::string& headerLeftText,
                               const std::string& headerRightText, const std::string& titleText,
                               const std::string& descriptionText, const std::string& authorText,
                               const std::string& pictureVisibleName,
                               const std::string& pictureHiddenName) {
  if (Live(highlighter)) highlighter->SetAlpha(0);
  SetLabel(headerLeft, headerLeftText);
  SetLabel(headerRight, headerRightText);
  SetLabel(title, titleText);
  SetLabel(description, descriptionText);
  SetLabel(author, authorText);
  LoadPicture(Slot::Visible, pictureVisibleName);
  LoadPicture(Slot::Hidden, pictureHiddenName);
}

void ClueView::LoadPicture(Slot slot, const std::string& pictureName) {
  const auto& image = slot == Slot::Visible ? pictureVisible : pictureHidden;
  auto& hold = slot == Slot::Visible ? visibleSlot_ : hiddenSlot_;
  // Every fill supersedes the loads of the fills before it, blank names included.
  bool wanted = Live(image) && !IsBlankText(pictureName);
  if (wanted && !IsSafePictureName(pictureName)) {
    platform::core::Log::Warning("Picture name refused, it leads out of the pictures folder: " +
                                 pictureName);
    wanted = false;
  }
  if (Live(image)) {
    image->SetSprite(nullptr);
    ShowImage(image, false, slot == Slot::Visible);
  }
  if (!wanted) {
    hold.Release();
    return;
  }
  std::weak_ptr<ClueView> weak = std::static_pointer_cast<ClueView>(shared_from_this());
  hold.Load(GetPictureKey(pictureName), image, [weak, slot](std::shared_ptr<Sprite> sprite) {
    if (auto self = weak.lock(); self && self->IsAlive())
      self->OnPictureLoaded(slot, std::move(sprite));
  });
}

void ClueView::OnPictureLoaded(Slot slot, std::shared_ptr<Sprite> sprite) {
  const auto& image = slot == Slot::Visible ? pictureVisible : pictureHidden;
  if (!Live(image)) return;
  bool came = sprite != nullptr;
  image->SetSprite(std::move(sprite));
  ShowImage(image, came, slot == Slot::Visible);
  if (slot == Slot::Visible) {
    if (GroupActive(pictureVisibleOpacityGroup)) {
      platform::tween::KillTweensOf(pictureVisibleOpacityGroup.get());
      pictureVisibleOpacityGroup->SetAlpha(0);
      FadeGroup(pictureVisibleOpacityGroup, 1.0f, 0.2)
          ->SetEase(platform::tween::Ease::Linear)
          .SetLink(Owner());
    } else if (Live(pictureVisibleOpacityGroup)) {
      // A card filled while it is hidden (a step card waiting to slide in) has nothing to fade
      // in on; its new picture shows in full when the card appears, even where solving the
      // card's last fill faded this group out.
      platform::tween::KillTweensOf(pictureVisibleOpacityGroup.get());
      pictureVisibleOpacityGroup->SetAlpha(1);
    }
  } else if (Live(pictureHiddenOpacityGroup)) {
    pictureHiddenOpacityGroup->SetAlpha(0);
  }
}

void ClueView::Complete() {
  auto owner = Owner();
  if (Live(highlighter)) {
    platform::tween::KillTweensOf(highlighter.get());
    FadeGroup(highlighter, 1.0f, 0.15)->SetLink(owner);
  }
  bool hiddenShows =
      Live(pictureHidden) && pictureHidden->GetSprite() && GroupActive(pictureHiddenOpacityGroup);
  if (!hiddenShows) return;
  auto swap = platform::tween::MakeSequence();
  swap->Append(FadeGroup(pictureHiddenOpacityGroup, 1.0f, 0.15)
                   ->SetEase(platform::tween::Ease::Linear)
                   .shared_from_this());
  if (Live(pictureVisible) && pictureVisible->GetSprite() &&
      GroupActive(pictureVisibleOpacityGroup)) {
    swap->Append(FadeGroup(pictureVisibleOpacityGroup, 0.0f, 0.15)
                     ->SetEase(platform::tween::Ease::Linear)
                     .shared_from_this());
  }
  swap->SetLink(owner);
}

void ClueView::OnDestroy() {
  visibleSlot_.Release();
  hiddenSlot_.Release();
}

void ClueView::LateUpdate() {
  if (!controlParentHeight || !Live(rect) || !Live(parentRect)) return;
  float height = rect->GetRect().height;
  if (std::fabs(height - parentRect->GetRect().height) <= 1.0f) return;
  parentRect->SetSizeWithCurrentAnchors(platform::ui::Axis::Vertical, height);
  platform::ui::LayoutRebuilder::MarkLayoutForRebuild(parentRect);
}

}  // namespace game_screen::widgets
