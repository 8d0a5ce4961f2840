#pragma once
// The game screen's look in code: the palette of each role in the light and the dark look, the
// type sizes and the shapes' corner radii, in reference units of the 1080x1920 canvas.

#include "platform/core/math.hpp"

namespace game_screen::widgets::look {

using platform::core::Color;

// Colours of one look.
struct Palette {
  Color background;
  Color card;
  Color shadow;
  Color ink;
  Color muted;
  Color accent;
  Color success;
  Color wrong;
  Color booster;
  Color dimmer;
};

// #RRGGBB with an opacity.
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

inline constexpr Palette kLight{Hex(0xF4F1EA), Hex(0xFFFFFF),       Hex(0xD9D3C7), Hex(0x1F2430),
                                Hex(0x6B7280), Hex(0x1C73FF),       Hex(0x2FA866), Hex(0xE13939),
                                Hex(0xF5A623), Hex(0x000000, 0.55f)};
inline constexpr Palette kDark{Hex(0x14171F), Hex(0x232938),       Hex(0x0C0E14), Hex(0xE8EAF0),
                               Hex(0x9AA3B2), Hex(0x4C8DFF),       Hex(0x45C27F), Hex(0xFF5C5C),
                               Hex(0xF5B443), Hex(0x000000, 0.70f)};

// A colour with another opacity.
constexpr Color WithAlpha(Color color, float alpha) {
  return {color.r, color.g, color.b, alpha};
}

// Type sizes.
inline constexpr float kLevelHeaderSize = 56;
inline constexpr float kClueHeaderSize = 40;
inline constexpr float kClueTextSize = 48;
inline constexpr float kAuthorSize = 40;
inline constexpr float kAnswerSize = 76;
inline constexpr float kAnswerSpacing = 8;
inline constexpr float kKeySize = 60;
inline constexpr float kWordSize = 44;
inline constexpr float kButtonSize = 52;
inline constexpr float kSmallPrintSize = 40;

// Shapes.
inline constexpr float kCardRadius = 36;
inline constexpr float kKeyRadius = 20;
inline constexpr float kButtonRadius = 48;
inline constexpr float kShadowDrop = 6;

// Motion where nothing else gives a timing.
inline constexpr float kAppearSeconds = 0.2f;
inline constexpr float kHighlightSeconds = 0.15f;

}  // namespace game_screen::widgets::look
