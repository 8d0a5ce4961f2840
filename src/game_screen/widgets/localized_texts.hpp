#pragma once
// The localized texts as the game screen's widgets read them: by place and id, as the
// localization asset of the shell answers (its "not found!!" included). The shell binds its
// localization under this interface.

#include <string>
#include <string_view>

namespace game_screen::widgets {

class ILocalizedTexts {
 public:
  virtual ~ILocalizedTexts() = default;
  virtual std::string GetTextByPlace(std::string_view place, std::string_view id) const = 0;
};

}  // namespace game_screen::widgets
