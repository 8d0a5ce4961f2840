/*
 * Shows the update prompt, records the showing and opens the store page. The mediator's payload
 * arrives in ShowAsync, which lifts the popup above the loader, waits for the base class to show
 * it, and then sets the close button, keeps the close callback and stores the date. The store
 * address is put together from a setting only when the button is pressed.
 */
#include "shell/update_prompt/update_popup.hpp"

#include "foundation/settings/settings_file.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/canvas.hpp"
#include "shell/update_prompt/update_popup_save_data_model.hpp"

namespace shell::update_prompt {

using platform::core::Log;

UpdatePopupSettings UpdatePopupSettings::Load() {
  UpdatePopupSettings settings;
  auto object = foundation::settings::ReadSettingsObject(
      foundation::settings::SettingsFile(FILE_NAME), "UpdatePopupSettings");
  if (object)
    foundation::settings::SettingsFields(*object, "UpdatePopupSettings")
        .Read("store_uri", settings.store_uri);
  return settings;
}

std::string UpdatePopupSettings::AndroidStoreURI() const {
  // Closing slashes go because STORE_PATH brings its own. A scheme without a host loses its
  // slashes too, then fails the test below and gives no address.
  std::string base = store_uri;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The page opens in the system browser: only web addresses go there.
  if (base.rfind("https://", 0) != 0 && base.rfind("http://", 0) != 0) return {};
  return base + STORE_PATH + STORE_QUERY;
}

void UpdatePopup::Inject(platform::di::Resolver& resolver) {
  UiScreenPayloaded<Payload>::Inject(resolver);
  // Optional on purpose: without the settings the popup still shows, and GotoStore just logs a
  // warning.
  settings_ = resolver.TryResolve<UpdatePopupSettings>();
}

void UpdatePopup::RaiseAboveLoader() {
  auto owner = Owner();
  if (!owner) return;
  owner->SetParent(nullptr);
  // The canvas doubles as the mark that the move was done, so a second showing adds no components
  // twice.
  if (!owner->GetComponent<platform::ui::Canvas>()) {
    owner->AddComponent<platform::ui::CanvasScaler>();
    owner->AddComponent<platform::ui::Canvas>()->SetSortOrder(kSortOrder);
    owner->AddComponent<platform::ui::GraphicRaycaster>();
  }
}

platform::task::Task<void> UpdatePopup::ShowAsync(Payload data, bool animate) {
  return Show(Self<UpdatePopup>(), std::move(data), animate);
}

platform::task::Task<void> UpdatePopup::Show(std::shared_ptr<UpdatePopup> self, Payload data,
                                             bool animate) {
  // Raised before the wait, so that the popup is not hidden behind the loader while it animates
  // in.
  self->RaiseAboveLoader();
  co_await self->UIScreen::ShowAsync(animate);
  // The shared pointer keeps the object in memory, but the popup may have been destroyed during
  // the wait; nothing is then recorded.
  if (!self->IsAlive()) co_return;
  if (self->buttonClose)
    self->buttonClose->SetActive(data.reason ==
                                 CommonPopupMediator::ShowUpdatePopupReason::ShowSoft);
  self->_onClose = std::move(data.onClose);
  // Hard showings are recorded too, so one also holds back a soft prompt for the rest of that day.
  UpdatePopupSaveDataModel model{platform::core::WallNow()};
  platform::prefs::PlayerPrefs::SetString(KeySaveModel, model.ToJson());
  // An exception leaving here would fault the show task, and the mediator would then treat a
  // visible soft prompt as closed.
  try {
    platform::prefs::PlayerPrefs::Save();
  } catch (const std::exception& error) {
    Log::Error(std::string("The preferences could not be saved: ") + error.what());
  }
}

void UpdatePopup::GotoStore() {
  std::string address = settings_ ? settings_->AndroidStoreURI() : std::string();
  if (address.empty()) {
    Log::Warning("No store address is set for the update prompt");
    return;
  }
  platform::core::Application::OpenURL(address);
}

void UpdatePopup::Close() {
  if (_onClose) _onClose();
  Hide(true);
}

}  // namespace shell::update_prompt
