#pragma once
// Makes a template's object tree through a DI container, the way editor-made
// templates come to life: the builder sets every field first, the container
// injects every component next, and only then do the components wake up
// (creation, enable) under their real parent.

#include <memory>

#include "platform/assets/asset_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"

namespace foundation::factories {

// Builds the template under the parent (the active scene's root for null), as
// its last child, and returns the new root. An injection error destroys the
// half-made tree and propagates.
std::shared_ptr<platform::core::GameObject> InstantiateTemplate(
    platform::di::Container& container, const platform::assets::Template& screen_template,
    const std::shared_ptr<platform::core::GameObject>& parent = nullptr);

}  // namespace foundation::factories
