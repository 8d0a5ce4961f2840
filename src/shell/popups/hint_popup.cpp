/*
 * Fills the popup's scroll content with one entry per hint and fits the viewport's height to it.
 * HintList subscribes in Awake to the popup's reconstruction event, instantiates a template for
 * each hint, sets its colours and hands it a text and a picture name, both empty for a locked
 * hint. An entry shows its text at once and its picture when the asset slot delivers it. Callbacks
 * capture weak pointers and check them before acting.
 */
#include "shell/popups/hint_popup.hpp"

#include <algorithm>
#include <cctype>

#include "foundation/assets/shared_asset_loader.hpp"
#include "foundation/factories/template_instantiation.hpp"
#include "game_screen/widgets/clue_view.hpp"
#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/popups.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/layout_element.hpp"

namespace shell::popups {

using platform::ui::Sprite;

namespace {

// An empty string counts as blank, since all_of holds over an empty range. The parameter is
// unsigned char because isspace is undefined for negative char values, which UTF-8 bytes can be.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

void SetShown(const std::shared_ptr<platform::core::Component>& component, bool shown) {
  if (component)
    if (auto owner = component->Owner()) owner->SetActive(shown);
}

}  // namespace

std::string HintEntryView::GetPictureKey(const std::string& picture_name) {
  return "LevelPictures/" + picture_name + ".png";
}

void HintEntryView::ReconstructView(const std::string& description_text,
                                    const std::string& picture_name) {
  // Every fill supersedes the loads of the fills before it: one without a
  // picture gives up the one held, one with a picture asks for it below.
  if (!picture || IsBlank(picture_name) ||
      !game_screen::widgets::ClueView::IsSafePictureName(picture_name))
    pictureSlot_.Release();
  if (IsBlank(description_text) && IsBlank(picture_name)) {
    if (icon) icon->SetColor(colorInactiveIcon);
    if (description) {
      description->SetText("...");
      description->SetColor(colorInactiveDescription);
      SetShown(description, true);
    }
    if (picture) {
      picture->SetSprite(nullptr);
      SetShown(picture, false);
    }
    return;
  }
  if (icon) icon->SetColor(colorActiveIcon);
  if (description) {
    description->SetText(description_text);
    description->SetColor(colorActiveDescription);
    // A hint with only a picture is open too, but its label is hidden.
    SetShown(description, !IsBlank(description_text));
  }
  if (!picture) return;
  // The old sprite goes before the load starts, so a refilled entry does not show the previous
  // picture while it waits or after a refused name.
  picture->SetSprite(nullptr);
  SetShown(picture, false);
  if (IsBlank(picture_name)) return;
  // Level content names the picture; a name that climbs out of the pictures
  // folder loads nothing.
  if (!game_screen::widgets::ClueView::IsSafePictureName(picture_name)) {
    platform::core::Log::Warning("Picture name refused, it leads out of the pictures folder: " +
                                 picture_name);
    return;
  }
  std::weak_ptr<HintEntryView> weak = std::static_pointer_cast<HintEntryView>(shared_from_this());
  pictureSlot_.Load(GetPictureKey(picture_name), picture, [weak](std::shared_ptr<Sprite> sprite) {
    // The lock alone is not enough: HintList's entries_ can still hold an entry that is no longer
    // alive.
    if (auto self = weak.lock(); self && self->IsAlive()) self->OnPictureLoaded(std::move(sprite));
  });
}

void HintEntryView::OnDestroy() {
  pictureSlot_.Release();
}

void HintEntryView::OnPictureLoaded(std::shared_ptr<Sprite> sprite) {
  if (!picture || !picture->IsAlive()) return;
  picture->SetSprite(sprite);
  // A null sprite leaves the picture hidden.
  SetShown(picture, sprite != nullptr);
  // The fade runs only while the object is active in the hierarchy; otherwise the opacity stays as
  // it is.
  if (!pictureOpacity || !pictureOpacity->Owner() || !pictureOpacity->Owner()->ActiveInHierarchy())
    return;
  std::weak_ptr<platform::ui::CanvasGroup> group = pictureOpacity;
  pictureOpacity->SetAlpha(0);
  auto fade = platform::tween::To(
      [group] {
        auto g = group.lock();
        // Once the group is gone, the getter reports the end value 1 and the setter does nothing.
        return g ? g->Alpha() : 1.0f;
      },
      [group](float alpha) {
        if (auto g = group.lock()) g->SetAlpha(alpha);
      },
      1.0f, 0.2);
  fade->SetLink(pictureOpacity->Owner());
}

void HintViewportFit::LateUpdate() {
  auto element = Owner()->GetComponent<platform::ui::LayoutElement>();
  if (!element || !content) return;
  // With the default limit, content 640 high gives 640 and content 1400 high gives 1000.
  float height = std::min(content->GetRect().height, max_height);
  element->SetMinHeight(height);
  element->SetPreferredHeight(height);
}

void HintList::Inject(platform::di::Resolver& resolver) {
  container_ = resolver.GetContainer().shared_from_this();
  // The service is optional: when it is null, ReconstructView takes the light palette.
  dark_mode_service_ = resolver.TryResolve<game::dark_mode::DarkModeService>();
}

void HintList::Awake() {
  auto owner = Owner();
  std::weak_ptr<HintList> weak = std::static_pointer_cast<HintList>(shared_from_this());
  // Without a HintPopup on the same object nothing is subscribed, the OK button included.
  if (auto popup = owner->GetComponent<game_screen::widgets::HintPopup>()) {
    std::weak_ptr<game_screen::widgets::HintPopup> weak_popup = popup;
    reconstructed_ = popup->OnReconstructed().Subscribe([weak, weak_popup] {
      auto self = weak.lock();
      auto popup = weak_popup.lock();
      if (self && popup) self->ReconstructView(popup->Hints(), popup->NumberOfActive());
    });
    if (okButton)
      ok_ = okButton->OnClick().Subscribe([weak_popup] {
        if (auto popup = weak_popup.lock()) popup->Hide(true);
      });
  }
}

void HintList::ReconstructView(const std::vector<game::levels::HintInfo>& hint_infos,
                               int number_of_active) {
  auto container = container_.lock();
  if (!content || !hintEntryViewAsset || !container) return;
  namespace look = game_screen::widgets::look;
  const look::Palette& palette =
      dark_mode_service_ && dark_mode_service_->DarkModeStatus() ? look::kDark : look::kLight;
  for (size_t i = 0; i < hint_infos.size(); ++i) {
    // With 3 hints and 2 active, indices 0 and 1 are open, while index 2 gets two empty strings,
    // which the entry renders as locked. A count of 0 locks them all.
    bool open = static_cast<int>(i) < number_of_active;
    std::string text = open ? hint_infos[i].Description() : std::string();
    std::string picture_name = open ? hint_infos[i].PictureName() : std::string();
    auto object = foundation::factories::InstantiateTemplate(*container, *hintEntryViewAsset,
                                                             content->Owner());
    auto entry = object ? object->GetComponent<HintEntryView>() : nullptr;
    if (!entry) continue;
    // The colours must be set first, because the fill below copies them into the label.
    entry->colorActiveDescription = palette.ink;
    entry->colorInactiveDescription = palette.muted;
    entry->ReconstructView(text, picture_name);
    entries_.push_back(entry);
  }
}

}  // namespace shell::popups
