#pragma once
// Snapshots of what a camera shows: the current frame drawn once more by the
// game's renderer, read back into a new picture, handed out as a sprite and
// written as a PNG into the persistent data folder.

#include <filesystem>
#include <memory>

#include "platform/render/screenshot.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/texture.hpp"

namespace platform::render {
class SdlRenderer;
}

namespace foundation::snapshot {

// Draws the current frame and reads it back. The composition root hands the
// game's renderer to CameraExtensions; tests hand their own.
class ISnapshotRenderer {
 public:
  virtual ~ISnapshotRenderer() = default;
  // An empty screenshot when there is nothing to read.
  virtual platform::render::Screenshot RenderFrame() = 0;
};

// The SDL renderer of the game's window. It is held weakly: the window
// decides when it goes.
class SdlSnapshotRenderer final : public ISnapshotRenderer {
 public:
  explicit SdlSnapshotRenderer(std::weak_ptr<platform::render::SdlRenderer> renderer)
      : renderer_(std::move(renderer)) {}
  platform::render::Screenshot RenderFrame() override;

 private:
  std::weak_ptr<platform::render::SdlRenderer> renderer_;
};

class CameraExtensions {
 public:
  static constexpr const char* kSnapshotFileName = "snapshot.png";

  // The renderer snapshots are drawn with; null for none.
  static void UseSnapshotRenderer(std::shared_ptr<ISnapshotRenderer> renderer);

  // Renders the camera's frame once and returns a sprite of the whole picture,
  // in 32-bit colour at the camera's pixel size; the picture is also written
  // to kSnapshotFileName in the persistent data folder, replacing the last
  // one. Null, with an error, when there is no camera, no renderer or no
  // frame. A file that cannot be written is logged; the sprite still comes.
  static std::shared_ptr<platform::ui::Sprite> TakeSnapshot(
      const std::shared_ptr<platform::ui::Camera>& camera);

  // Where TakeSnapshot writes its picture.
  static std::filesystem::path SnapshotFile();
};

}  // namespace foundation::snapshot
