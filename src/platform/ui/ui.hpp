#pragma once
// The UI toolkit: rectangles, the UI root and its scaler, groups, images,
// rich-text labels, buttons, toggles, the input field, layout groups and
// fitters, scroll views and masks, the screen and its safe area, the event
// system and the presses that keys make on objects, and when the UI needs
// drawing.

#include "platform/ui/button.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/draw_order.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/layout_rebuilder.hpp"
#include "platform/ui/object_press.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/redraw.hpp"
#include "platform/ui/rich_text.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/texture.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/toggle_group.hpp"
