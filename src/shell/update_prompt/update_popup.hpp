#pragma once
// The update prompt: a popup that sends the player to the game's page in the
// store. A soft prompt has a close button; a hard one has none and stays for
// the rest of the run. Every showing stores its date under
// "update_popup_save_model" and flushes the preferences.
//
// The prompt stands above the loader overlay and the splash, which cover the
// whole start: when shown, it moves itself out of the UI service's screen
// container into a root canvas of its own that sorts above them.

#include <functional>
#include <memory>
#include <string>

#include "foundation/ui_core/ui_screen_payloaded.hpp"
#include "shell/update_prompt/common_popup_mediator.hpp"

namespace shell::update_prompt {

// The store page's address: scheme and host are a setting
// ("settings/update_popup.json", member "store_uri"), path and query fixed.
struct UpdatePopupSettings {
  static constexpr const char* FILE_NAME = "update_popup.json";
  static constexpr const char* STORE_PATH = "/store/apps/details";
  static constexpr const char* STORE_QUERY = "?id=com.vortanelgames.morvassel";

  std::string store_uri;

  // An unreadable file gives no address, and the store button then opens nothing.
  static UpdatePopupSettings Load();
  // The whole address; empty unless the scheme is http or https.
  std::string AndroidStoreURI() const;
};

class UpdatePopup final
    : public foundation::ui_core::UiScreenPayloaded<CommonPopupMediator::UpdatePopupData> {
 public:
  using Payload = CommonPopupMediator::UpdatePopupData;
  static constexpr const char* KeySaveModel = CommonPopupMediator::KeySaveModel;
  // Above the loader overlay and the splash.
  static constexpr int kSortOrder = 300;

  using UiScreenPayloaded<Payload>::ShowAsync;
  platform::task::Task<void> ShowAsync(Payload data, bool animate) override;

  // The template's store button: opens the store page; the popup stays.
  void GotoStore();
  // The close button: runs the close callback, then hides the popup.
  void Close();

  void Inject(platform::di::Resolver& resolver) override;

  // Set by the template.
  std::shared_ptr<platform::core::GameObject> buttonClose;

 private:
  // Moves the popup out of the screen container into a root canvas of its
  // own above the loader; once.
  void RaiseAboveLoader();
  static platform::task::Task<void> Show(std::shared_ptr<UpdatePopup> self, Payload data,
                                         bool animate);

  std::function<void()> _onClose;
  std::shared_ptr<const UpdatePopupSettings> settings_;
};

}  // namespace shell::update_prompt
