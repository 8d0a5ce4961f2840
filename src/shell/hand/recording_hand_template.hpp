#pragma once
// The recording hand's template: a UI root of its own above every screen
// carrying HandForCreative, and the hand picture with its animation. The
// fingertip is the picture's top-left corner, so the hand points at the
// press from below and to the right.

#include <memory>

#include "platform/assets/asset_types.hpp"
#include "platform/ui/texture.hpp"

namespace shell::hand {

inline constexpr int kRecordingHandSortOrder = 2000;
inline constexpr float kHandSize = 160;

// Without a sprite the hand is drawn as a plain square.
platform::assets::Template RecordingHandTemplate(std::shared_ptr<platform::ui::Sprite> hand,
                                                 bool hide_cursor = false);

}  // namespace shell::hand
