#include "shell/update_prompt/update_popup.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/content_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/canvas.hpp"
#include "shell/update_prompt/update_popup_save_data_model.hpp"

namespace shell::update_prompt {

using platform::core::Log;

UpdatePopupSettings UpdatePopupSettings::Load() {
  UpdatePopupSettings settings;
  std::ifstream in(platform::core::SettingsFile(FILE_NAME));
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning(std::string("Settings file ") + FILE_NAME + " cannot be read");
    return settings;
  }
  if (auto it = json.find("store_uri"); it != json.end() && it->is_string())
    settings.store_uri = it->get<std::string>();
  return settings;
}

std::string UpdatePopupSettings::AndroidStoreURI() const {
  std::string base = store_uri;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The page opens in the system browser: only web addresses go there.
  if (base.rfind("https://", 0) != 0 && base.rfind("http://", 0) != 0) return {};
  return base + STORE_PATH + STORE_QUERY;
}

void UpdatePopup::Inject(platform::di::Resolver& resolver) {
  UiScreenPayloaded<Payload>::Inject(resolver);
  _settings = resolver.TryResolve<UpdatePopupSettings>();
}

void UpdatePopup::RaiseAboveLoader() {
  auto owner = Owner();
  if (!owner) return;
  owner->SetParent(nullptr);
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
  self->RaiseAboveLoader();
  co_await self->UIScreen::ShowAsync(animate);
  if (!self->IsAlive()) co_return;
  if (self->buttonClose)
    self->buttonClose->SetActive(data.reason ==
                                 CommonPopupMediator::ShowUpdatePopupReason::ShowSoft);
  self->_onClose = std::move(data.onClose);
  UpdatePopupSaveDataModel model{platform::core::Engine::Current().Wall().Now()};
  platform::prefs::PlayerPrefs::SetString(KeySaveModel, model.ToJson());
  try {
    platform::prefs::PlayerPrefs::Save();
  } catch (const std::exception& error) {
    Log::Error(std::string("The preferences could not be saved: ") + error.what());
  }
}

void UpdatePopup::GotoStore() {
  std::string address = _settings ? _settings->AndroidStoreURI() : std::string();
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
