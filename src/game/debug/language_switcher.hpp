#pragma once
// What the debug console's "Change locale" needs of the localization, which
// lives in the shell: the shell binds an ILanguageSwitcher that calls
// `ChangeLanguage()` of the localization instance into the root container.
// Without one the action only logs.

namespace game::debug {

class ILanguageSwitcher {
 public:
  virtual ~ILanguageSwitcher() = default;
  virtual void ChangeLanguage() = 0;
};

}  // namespace game::debug
