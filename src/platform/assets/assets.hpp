#pragma once
// The asset system: the address catalogue, its load handles and the asset
// kinds it serves. Include this header to use the module.

#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/asset_types.hpp"
#include "platform/assets/async_operation.hpp"
#include "platform/assets/content_folder.hpp"
#include "platform/assets/scene_instance.hpp"
