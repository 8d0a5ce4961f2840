#pragma once
// DarkModeListener: switches the colours and sprites of its listed images, the colours of its
// text labels and the background of its cameras between a light and a dark look, as the dark
// mode service reports, unless its lock pins it to one look. A look is applied only when it
// differs from the one applied last. Entries whose element is gone are skipped.

#include <memory>
#include <optional>
#include <vector>

#include "game/dark_mode/dark_mode_service.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/texture.hpp"

namespace game_screen::widgets {

class DarkModeListener : public platform::core::Component, public platform::di::IInjectable {
 public:
  enum class DarkModeLocker { None = 0, AlwaysLight = 1, AlwaysDark = 2 };

  // A pair of colours, one per look.
  class Colors {
   public:
    Colors() = default;
    Colors(float lightR, float lightG, float lightB, float lightA, float darkR, float darkG,
           float darkB, float darkA);
    Colors(platform::core::Color light, platform::core::Color dark) : light(light), dark(dark) {}
    void Set(float lightR, float lightG, float lightB, float lightA, float darkR, float darkG,
             float darkB, float darkA);
    platform::core::Color Light() const { return light; }
    platform::core::Color Dark() const { return dark; }

    platform::core::Color light{1, 1, 1, 1};
    platform::core::Color dark{1, 1, 1, 1};
  };

  // A pair of sprites, one per look; either may be missing.
  class Sprites {
   public:
    Sprites() = default;
    Sprites(std::shared_ptr<platform::ui::Sprite> light, std::shared_ptr<platform::ui::Sprite> dark)
        : light(std::move(light)), dark(std::move(dark)) {}
    void Set(std::shared_ptr<platform::ui::Sprite> light,
             std::shared_ptr<platform::ui::Sprite> dark);
    const std::shared_ptr<platform::ui::Sprite>& Light() const { return light; }
    const std::shared_ptr<platform::ui::Sprite>& Dark() const { return dark; }

    std::shared_ptr<platform::ui::Sprite> light;
    std::shared_ptr<platform::ui::Sprite> dark;
  };

  class ForImage {
   public:
    ForImage() = default;
    // Both looks start as the image's colour and sprite now.
    explicit ForImage(const std::shared_ptr<platform::ui::Image>& image);
    ForImage(std::shared_ptr<platform::ui::Image> image, bool switchColor,
             std::optional<Colors> colors, bool switchSprite = false,
             std::optional<Sprites> sprites = std::nullopt);

    std::shared_ptr<platform::ui::Image> Image() const { return image.lock(); }
    bool SwitchColor() const { return switchColor; }
    const std::optional<DarkModeListener::Colors>& Colors() const { return colors; }
    bool SwitchSprite() const { return switchSprite; }
    const std::optional<DarkModeListener::Sprites>& Sprites() const { return sprites; }

    std::weak_ptr<platform::ui::Image> image;
    bool switchColor = false;
    std::optional<DarkModeListener::Colors> colors =
        DarkModeListener::Colors({1, 1, 1, 1}, {1, 1, 1, 1});
    bool switchSprite = false;
    std::optional<DarkModeListener::Sprites> sprites;
  };

  class ForText {
   public:
    ForText() = default;
    explicit ForText(const std::shared_ptr<platform::ui::Label>& text);
    ForText(std::shared_ptr<platform::ui::Label> text, std::optional<Colors> colors,
            bool switchColor = true);

    std::shared_ptr<platform::ui::Label> Text() const { return text.lock(); }
    bool SwitchColor() const { return switchColor; }
    const std::optional<DarkModeListener::Colors>& Colors() const { return colors; }

    std::weak_ptr<platform::ui::Label> text;
    bool switchColor = true;
    std::optional<DarkModeListener::Colors> colors =
        DarkModeListener::Colors({0, 0, 0, 1}, {1, 1, 1, 1});
  };

  class ForCamera {
   public:
    ForCamera() = default;
    explicit ForCamera(const std::shared_ptr<platform::ui::Camera>& camera);
    ForCamera(std::shared_ptr<platform::ui::Camera> camera, std::optional<Colors> colors,
              bool switchColor = true);

    std::shared_ptr<platform::ui::Camera> Camera() const { return camera.lock(); }
    bool SwitchColor() const { return switchColor; }
    const std::optional<DarkModeListener::Colors>& Colors() const { return colors; }

    std::weak_ptr<platform::ui::Camera> camera;
    bool switchColor = true;
    std::optional<DarkModeListener::Colors> colors =
        DarkModeListener::Colors({0, 0, 0, 1}, {1, 1, 1, 1});
  };

  // Set by the template.
  DarkModeLocker darkModeLocker = DarkModeLocker::None;
  bool overrideForAllImages = false;
  Colors colorsForImages;
  Sprites spritesForImages;
  std::vector<ForImage> images;
  bool overrideForAllTexts = false;
  Colors colorsForText;
  std::vector<ForText> texts;
  bool overrideForAllCameras = false;
  Colors colorsForCamera;
  std::vector<ForCamera> cameras;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::dark_mode::DarkModeService> darkModeService);

  // The look last applied (true: dark); empty until the first application.
  std::optional<bool> DarkModeStatus() const { return _darkModeStatus; }
  void DarkModeStatus(std::optional<bool> status) { _darkModeStatus = status; }

  // Applies the look the request and the lock give, unless it is the one applied last.
  void SetDarkModeStatus(bool darkModeStatus);
  // Stores the lock, then applies the service's status under it.
  void SetDarkModeLocker(DarkModeLocker locker);

  // The authoring aid: copies the shared pairs into every entry of the lists whose override is
  // set. The templates run it once they have listed their entries; play never does.
  void OnValidate();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ServiceStatus() const;

  std::shared_ptr<game::dark_mode::DarkModeService> darkModeService;
  std::optional<bool> _darkModeStatus;
  platform::core::DisposablePtr _subscription;
};

}  // namespace game_screen::widgets
