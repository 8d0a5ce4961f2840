#pragma once
// The consent popup's template, built in code: a canvas of its own above
// everything, the dimmer, and a 920-wide card with the header, the text and
// three pill buttons stacked at the bottom (accept first, then the privacy
// policy and the terms of service). Colours, sprites and texts come from the
// look the caller gives, read each time the popup is made, so the popup
// follows the game's palette and language without this module knowing them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/asset_types.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/texture.hpp"

namespace monetization::consent {

struct GdprPopUpLook {
  platform::core::Color dimmer{0, 0, 0, 0.55f};
  platform::core::Color card{1, 1, 1, 1};
  platform::core::Color ink{0.12f, 0.14f, 0.19f, 1};
  platform::core::Color muted{0.42f, 0.45f, 0.5f, 1};
  platform::core::Color accent{0.11f, 0.45f, 1, 1};
  // The text on the accent button.
  platform::core::Color onAccent{1, 1, 1, 1};
  // The face of the page buttons.
  platform::core::Color secondary{0.96f, 0.95f, 0.92f, 1};
  // Nine-slice sprites of the card and the buttons; plain rectangles without.
  std::shared_ptr<platform::ui::Sprite> cardSprite;
  std::shared_ptr<platform::ui::Sprite> pillSprite;
  // The popup's texts by id ("header", "description", "button_accept",
  // "button_privacy", "button_terms").
  std::function<std::string(std::string_view id)> text;
};

// Sort order of the popup's canvas, above the screens of the UI service.
inline constexpr int kGdprPopUpSortOrder = 1000;

platform::assets::Template GdprPopUpTemplate(std::function<GdprPopUpLook()> look);

}  // namespace monetization::consent
