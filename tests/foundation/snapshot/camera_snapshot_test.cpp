// Snapshots of the camera's frame: drawn by the real SDL software renderer on
// SDL's display-less video driver, handed out as a sprite and written as a PNG
// into the persistent data folder.

#include "foundation/snapshot/camera_snapshot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/file_io.hpp"
#include "platform/render/picture.hpp"
#include "platform/render/window.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"
#include "support/screenshots.hpp"

namespace {
using foundation::snapshot::CameraExtensions;
using foundation::snapshot::SdlSnapshotRenderer;
using platform::core::GameObject;
using platform::core::LogLevel;
using namespace platform::ui;

// The RGBA bytes of a texture at x, y from its top-left.
struct Rgba {
  int r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
Rgba PixelOf(const Texture& texture, int x, int y) {
  size_t i = (static_cast<size_t>(y) * texture.Width() + x) * 4;
  const auto& p = texture.Pixels();
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

class SnapshotCamera : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    window = testing_support::OpenOffscreenWindow(&error);
    ASSERT_NE(window, nullptr) << error;
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetBackgroundColor({0, 0, 1, 1});
    auto canvas = CreateCanvas("Canvas");
    // A red square over the lower-left quarter of the 1080x1920 reference
    // screen, which is the 540x960 window's lower-left 270x480 pixels.
    auto box = CreateUiObject("Red", canvas);
    auto rect = RectOf(box);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({540, 960});
    box->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Step();
    CameraExtensions::UseSnapshotRenderer(
        std::make_shared<SdlSnapshotRenderer>(window->Renderer()));
  }
  void TearDown() override {
    CameraExtensions::UseSnapshotRenderer(nullptr);
    engine.reset();
    window.reset();
  }

  std::unique_ptr<platform::render::Window> window;
  std::shared_ptr<Camera> camera;
};

TEST_F(SnapshotCamera, GivesTheFrameAsASpriteAndWritesItAsAPng) {
  auto sprite = CameraExtensions::TakeSnapshot(camera);
  ASSERT_NE(sprite, nullptr);
  const auto& texture = sprite->GetTexture();
  ASSERT_EQ(texture->Width(), 540);
  ASSERT_EQ(texture->Height(), 960);
  EXPECT_EQ(sprite->PixelRect().width, 540);
  EXPECT_EQ(sprite->PixelRect().height, 960);
  // Rows from the top: the red square is at the bottom-left.
  EXPECT_EQ(PixelOf(*texture, 10, 950), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(*texture, 300, 950), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(PixelOf(*texture, 10, 10), (Rgba{0, 0, 255, 255}));

  auto file = CameraExtensions::SnapshotFile();
  EXPECT_EQ(file.parent_path(), std::filesystem::path(engine->App().persistent_data_path));
  std::string error;
  auto written = platform::render::LoadTexture(file.string(), &error);
  ASSERT_NE(written, nullptr) << error;
  EXPECT_EQ(written->Pixels(), texture->Pixels());
  if (auto folder = testing_support::ScreenshotFolder("utils"); !folder.empty())
    std::filesystem::copy_file(file, folder / "camera-snapshot.png",
                               std::filesystem::copy_options::overwrite_existing);

  // The next snapshot replaces the file with the frame as it is now.
  camera->SetBackgroundColor({0, 1, 0, 1});
  auto next = CameraExtensions::TakeSnapshot(camera);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(PixelOf(*next->GetTexture(), 300, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(PixelOf(*sprite->GetTexture(), 300, 10), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(platform::render::LoadTexture(file.string())->Pixels(), next->GetTexture()->Pixels());
}

TEST_F(SnapshotCamera, NothingToTakeGivesNull) {
  EXPECT_EQ(CameraExtensions::TakeSnapshot(nullptr), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "A snapshot needs a camera"));

  // The window is gone, so the renderer gives no frame.
  window.reset();
  EXPECT_EQ(CameraExtensions::TakeSnapshot(camera), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "The renderer gave no frame for the snapshot"));

  CameraExtensions::UseSnapshotRenderer(nullptr);
  EXPECT_EQ(CameraExtensions::TakeSnapshot(camera), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "A snapshot needs a renderer; none is set"));
  EXPECT_FALSE(std::filesystem::exists(CameraExtensions::SnapshotFile()));
}

TEST_F(SnapshotCamera, FileThatCannotBeWrittenStillGivesTheSprite) {
  // A folder in the file's place.
  std::filesystem::create_directories(CameraExtensions::SnapshotFile() / "in-the-way");
  auto sprite = CameraExtensions::TakeSnapshot(camera);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture()->Width(), 540);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "The snapshot could not be written"));
}

}  // namespace
