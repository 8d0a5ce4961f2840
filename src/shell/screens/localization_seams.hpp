#pragma once
// The localization as the earlier layers reach it: the widgets' texts by
// place and id, the level progress's language-change notification and the
// debug console's language switch, all over the localization asset's
// instance.

#include <memory>

#include "game/debug/language_switcher.hpp"
#include "game/progress/i_language_change_source.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "platform/di/container.hpp"

namespace shell::screens {

class LocalizationSeams final : public game_screen::widgets::ILocalizedTexts,
                                public game::progress::ILanguageChangeSource,
                                public game::debug::ILanguageSwitcher {
 public:
  using Interfaces = platform::di::Interfaces<game_screen::widgets::ILocalizedTexts,
                                              game::progress::ILanguageChangeSource,
                                              game::debug::ILanguageSwitcher>;

  std::string GetTextByPlace(std::string_view place, std::string_view id) const override;
  platform::core::DisposablePtr SubscribeLanguageChanged(std::function<void()> handler) override;
  void ChangeLanguage() override;
};

}  // namespace shell::screens
