#include "game_screen/widgets/dark_mode_listener.hpp"

namespace game_screen::widgets {

using platform::core::Color;

DarkModeListener::Colors::Colors(float lightR, float lightG, float lightB, float lightA,
                                 float darkR, float darkG, float darkB, float darkA) {
  Set(lightR, lightG, lightB, lightA, darkR, darkG, darkB, darkA);
}

void DarkModeListener::Colors::Set(float lightR, float lightG, float lightB, float lightA,
                                   float darkR, float darkG, float darkB, float darkA) {
  light = Color{lightR, lightG, lightB, lightA};
  dark = Color{darkR, darkG, darkB, darkA};
}

void DarkModeListener::Sprites::Set(std::shared_ptr<platform::ui::Sprite> lightSprite,
                                    std::shared_ptr<platform::ui::Sprite> darkSprite) {
  light = std::move(lightSprite);
  dark = std::move(darkSprite);
}

DarkModeListener::ForImage::ForImage(const std::shared_ptr<platform::ui::Image>& element)
    : image(element) {
  if (!element) return;
  colors = DarkModeListener::Colors(element->GetColor(), element->GetColor());
  sprites = DarkModeListener::Sprites(element->GetSprite(), element->GetSprite());
}

DarkModeListener::ForImage::ForImage(std::shared_ptr<platform::ui::Image> element,
                                     bool switchColorOn,
                                     std::optional<DarkModeListener::Colors> colorPair,
                                     bool switchSpriteOn,
                                     std::optional<DarkModeListener::Sprites> spritePair)
    : image(element),
      switchColor(switchColorOn),
      colors(colorPair),
      switchSprite(switchSpriteOn),
      sprites(std::move(spritePair)) {}

DarkModeListener::ForText::ForText(const std::shared_ptr<platform::ui::Label>& element)
    : text(element) {
  if (element) colors = DarkModeListener::Colors(element->GetColor(), element->GetColor());
}

DarkModeListener::ForText::ForText(std::shared_ptr<platform::ui::Label> element,
                                   std::optional<DarkModeListener::Colors> colorPair,
                                   bool switchColorOn)
    : text(element), switchColor(switchColorOn), colors(colorPair) {}

DarkModeListener::ForCamera::ForCamera(const std::shared_ptr<platform::ui::Camera>& element)
    : camera(element) {
  if (element)
    colors = DarkModeListener::Colors(element->BackgroundColor(), element->BackgroundColor());
}

DarkModeListener::ForCamera::ForCamera(std::shared_ptr<platform::ui::Camera> element,
                                       std::optional<DarkModeListener::Colors> colorPair,
                                       bool switchColorOn)
    : camera(element), switchColor(switchColorOn), colors(colorPair) {}

void DarkModeListener::Inject(platform::di::Resolver& resolver) {
  Construct(resolver.Resolve<game::dark_mode::DarkModeService>());
}

void DarkModeListener::Construct(
    std::shared_ptr<game::dark_mode::DarkModeService> darkModeServiceToUse) {
  darkModeService = std::move(darkModeServiceToUse);
}

bool DarkModeListener::ServiceStatus() const {
  return darkModeService ? darkModeService->DarkModeStatus() : false;
}

void DarkModeListener::SetDarkModeStatus(bool darkModeStatus) {
  bool dark = darkModeStatus;
  if (darkModeLocker == DarkModeLocker::AlwaysLight) dark = false;
  if (darkModeLocker == DarkModeLocker::AlwaysDark) dark = true;
  if (_darkModeStatus && *_darkModeStatus == dark) return;
  _darkModeStatus = dark;

  for (const auto& entry : images) {
    auto image = entry.Image();
    if (!image || !image->IsAlive()) continue;
    if (entry.switchColor && entry.colors)
      image->SetColor(dark ? entry.colors->Dark() : entry.colors->Light());
    if (entry.switchSprite && entry.sprites) {
      const auto& sprite = dark ? entry.sprites->Dark() : entry.sprites->Light();
      if (sprite) image->SetSprite(sprite);
    }
  }
  for (const auto& entry : texts) {
    auto text = entry.Text();
    if (!text || !text->IsAlive() || !entry.switchColor || !entry.colors) continue;
    text->SetColor(dark ? entry.colors->Dark() : entry.colors->Light());
  }
  for (const auto& entry : cameras) {
    auto camera = entry.Camera();
    if (!camera || !camera->IsAlive() || !entry.switchColor || !entry.colors) continue;
    camera->SetBackgroundColor(dark ? entry.colors->Dark() : entry.colors->Light());
  }
}

void DarkModeListener::SetDarkModeLocker(DarkModeLocker locker) {
  darkModeLocker = locker;
  SetDarkModeStatus(ServiceStatus());
}

void DarkModeListener::OnValidate() {
  if (overrideForAllImages) {
    for (auto& entry : images) {
      if (entry.colors) *entry.colors = colorsForImages;
      if (entry.sprites) *entry.sprites = spritesForImages;
    }
  }
  if (overrideForAllTexts) {
    for (auto& entry : texts)
      if (entry.colors) *entry.colors = colorsForText;
  }
  if (overrideForAllCameras) {
    for (auto& entry : cameras)
      if (entry.colors) *entry.colors = colorsForCamera;
  }
}

void DarkModeListener::OnEnable() {
  if (darkModeService) {
    std::weak_ptr<DarkModeListener> weak =
        std::static_pointer_cast<DarkModeListener>(shared_from_this());
    _subscription = darkModeService->onDarkModeStatusChanged.Subscribe([weak](bool status) {
      if (auto self = weak.lock(); self && self->IsAlive()) self->SetDarkModeStatus(status);
    });
  }
  SetDarkModeStatus(ServiceStatus());
}

void DarkModeListener::OnDisable() {
  if (auto subscription = std::move(_subscription)) subscription->Dispose();
}

}  // namespace game_screen::widgets
