/*
 * Passes text lookups, the language-change subscription and the language switch on to
 * VortLocalization, and keeps no state of its own.
 */
#include "shell/screens/localization_seams.hpp"

#include "shell/localization/vort_localization.hpp"

namespace shell::screens {

using shell::localization::VortLocalization;

std::string LocalizationSeams::GetTextByPlace(std::string_view place, std::string_view id) const {
  return VortLocalization::GetInstance()->GetTextByPlace(place, id);
}

platform::core::DisposablePtr LocalizationSeams::SubscribeLanguageChanged(
    std::function<void()> handler) {
  // The event belongs to the class, so subscribing does not go through GetInstance.
  return VortLocalization::OnChangeLanguage.Subscribe(std::move(handler));
}

void LocalizationSeams::ChangeLanguage() {
  VortLocalization::GetInstance()->ChangeLanguage();
}

}  // namespace shell::screens
