#pragma once
// Building blocks of the game screen's templates: objects placed in their parent, images and
// labels in the look's colours, and the theme entries that switch them with the dark mode.
// Positions are reference units; "from the top" measures down from the parent's top edge.

#include <memory>
#include <string>
#include <string_view>

#include "game_screen/widgets/dark_mode_listener.hpp"
#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets::parts {

using Object = std::shared_ptr<platform::core::GameObject>;
using platform::core::Color;
using platform::core::Vector2;

// A new UI object under the parent.
Object Node(const std::string& name, const Object& parent, bool active = true);
// Spans the parent's width, at a distance from its top, with a height.
void Band(const Object& object, float top, float height);
void Stretch(const Object& object, float inset = 0);
// Placed by its top-left corner, measured from the parent's top-left corner.
void TopLeft(const Object& object, float x, float top, float width, float height);
// Placed by its centre, measured from the parent's top-left corner.
void Centre(const Object& object, float x, float top, float width, float height);

// An image that takes no part in hit-testing unless asked.
std::shared_ptr<platform::ui::Image> AddImage(const Object& object,
                                              std::shared_ptr<platform::ui::Sprite> sprite,
                                              Color color, bool raycast = false);
// A nine-slice image: the sprite's corners keep their size however the rectangle stretches.
std::shared_ptr<platform::ui::Image> AddSlicedImage(const Object& object,
                                                    std::shared_ptr<platform::ui::Sprite> sprite,
                                                    Color color, bool raycast = false);
std::shared_ptr<platform::ui::Label> AddLabel(const Object& object, const std::string& text,
                                              float size, platform::ui::FontStyle style,
                                              platform::ui::HorizontalAlignment horizontal,
                                              platform::ui::VerticalAlignment vertical,
                                              Color color);

// A colour pair of one role of the palette.
DarkModeListener::Colors Role(Color look::Palette::*role);
DarkModeListener::Colors Pair(Color light, Color dark);

// Theme entries: the image's colour, the image's sprite pair, a label's colour. Each also gives
// the element its light look now.
void ThemeColor(DarkModeListener& listener, const std::shared_ptr<platform::ui::Image>& image,
                DarkModeListener::Colors colors);
void ThemeSprite(DarkModeListener& listener, const std::shared_ptr<platform::ui::Image>& image,
                 const WidgetSprites& sprites, std::string_view pair);
void ThemeText(DarkModeListener& listener, const std::shared_ptr<platform::ui::Label>& label,
               DarkModeListener::Colors colors);

}  // namespace game_screen::widgets::parts

namespace platform::anim {
class Animator;
}

namespace game_screen::widgets::parts {

// Two rings that grow and fade around their parent's centre, over and over, while the animator
// plays the state; the animator rests in an empty state "Idle" otherwise. The rings are children
// of the returned object, which holds the animator.
std::shared_ptr<platform::anim::Animator> AddWaves(const Object& parent, const std::string& state,
                                                   float size, const WidgetSprites& sprites,
                                                   DarkModeListener& listener);

}  // namespace game_screen::widgets::parts
