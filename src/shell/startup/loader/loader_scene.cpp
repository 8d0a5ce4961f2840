/*
 * Builds the first scene in code: it loads the two logos, describes three object trees as
 * templates, and instantiates them through the scene's container. Each template is a function that
 * creates its objects under a given parent and sets the component fields, holding its own copy of
 * the times and a share of the sprites. References between the trees are joined last, in
 * BuildLoaderScene, when all three exist. The splash and the overlay use the same game logo
 * sprite, width and background, so one can give way to the other without a visible change.
 */
#include "shell/startup/loader/loader_scene.hpp"

#include <string>

#include "foundation/factories/template_instantiation.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/texture.hpp"

namespace shell::startup::loader {
namespace {

using platform::core::Color;
using platform::core::GameObject;
using platform::core::Vector2;
namespace ui = platform::ui;

// Opaque, and shared by the overlay, both splash backgrounds and the fade, so passing from one to
// another shows no change of colour.
constexpr Color kBackground{0xF4 / 255.0f, 0xF1 / 255.0f, 0xEA / 255.0f, 1};
// The game logo is drawn at this width; its height follows the picture.
constexpr float kGameLogoWidth = 960;
// Where the splash's slow shrink has brought the game logo when the splash
// ends with the authored times.
constexpr float kOverlayLogoScale = 0.87f;

// Waits for the picture before returning, since the templates need the finished sprite. Returns
// null when there is no catalogue, picture or texture; Picture accepts that null, so a missing
// logo doesn't stop the scene from being built.
std::shared_ptr<ui::Sprite> LoadSplashSprite(const std::string& name) {
  auto* catalog = platform::assets::AssetCatalog::TryCurrent();
  if (!catalog) return nullptr;
  auto handle = catalog->LoadResourceAsync<platform::assets::Picture>("splash/" + name);
  auto picture = handle.WaitForCompletion();
  handle.Release();
  if (!picture) {
    platform::core::Log::Warning("Splash picture " + name + " is missing from the resources");
    return nullptr;
  }
  auto texture = ui::Texture::FromRgba(picture->width, picture->height, picture->pixels, name);
  return texture ? ui::Sprite::Create(std::move(texture), name) : nullptr;
}

std::shared_ptr<GameObject> Centred(const std::string& name,
                                    const std::shared_ptr<GameObject>& parent, Vector2 size) {
  auto object = ui::CreateUiObject(name, parent);
  auto rect = ui::RectOf(object);
  // With both anchors on the parent's middle, the size delta is the object's full size and doesn't
  // change with the parent's.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  return object;
}

// A plain coloured image over the whole parent. It leaves pointer handling at the image's default,
// whereas Picture turns it off.
std::shared_ptr<ui::Image> Fill(const std::shared_ptr<GameObject>& parent, const std::string& name,
                                Color color) {
  auto object = ui::CreateUiObject(name, parent);
  ui::RectOf(object)->Stretch();
  auto image = object->AddComponent<ui::Image>();
  image->SetColor(color);
  return image;
}

// A picture at its own size (the game logo scaled to its width); without the
// picture the image is switched off rather than drawn as a plain box.
std::shared_ptr<ui::Image> Picture(const std::shared_ptr<GameObject>& parent,
                                   const std::string& name,
                                   const std::shared_ptr<ui::Sprite>& sprite, float width = 0) {
  Vector2 size = sprite ? sprite->Size() : Vector2{1, 1};
  // Keeps the proportions: a 480 by 240 sprite at width 960 becomes 960 by 480. A width of 0
  // leaves the sprite's own size, as for the maker logo, and the test on size.x prevents a
  // division by zero.
  if (width > 0 && size.x > 0) size = {width, size.y * width / size.x};
  auto object = Centred(name, parent, size);
  auto image = object->AddComponent<ui::Image>();
  image->SetSprite(sprite);
  image->SetRaycastTarget(false);
  if (!sprite) image->SetEnabled(false);
  return image;
}

platform::assets::Template OverlayTemplate(const SplashTimes& times,
                                           std::shared_ptr<ui::Sprite> logo) {
  return platform::assets::Template(
      "Loader", [times, logo](const std::shared_ptr<GameObject>& parent) {
        auto root = ui::CreateCanvas("Loader", parent);
        root->GetComponent<ui::Canvas>()->SetSortOrder(kLoaderSortOrder);
        auto group = root->AddComponent<ui::CanvasGroup>();
        // The cover takes the pointer, so nothing under it reacts while it shows.
        Fill(root, "Background", kBackground);
        auto image = Picture(root, "Logo", logo, kGameLogoWidth);
        // 960 times 0.87 is a drawn width of about 835, matching the shrunken splash logo so that
        // it doesn't jump when the splash uncovers this one.
        ui::RectOf(image->Owner())->SetLocalScale({kOverlayLogoScale, kOverlayLogoScale, 1});
        auto overlay = root->AddComponent<Preloader>();
        overlay->minLoadTime = times.minLoadTime;
        overlay->timeForFideLoader = times.timeForFideLoader;
        overlay->uiGroup = group;
        return root;
      });
}

// Children are made in drawing order, later ones on top: the game splash, the fade that covers it,
// then the maker's splash above both. Changing the order would change what hides what.
platform::assets::Template SplashTemplate(const SplashTimes& times,
                                          std::shared_ptr<ui::Sprite> maker,
                                          std::shared_ptr<ui::Sprite> logo) {
  return platform::assets::Template(
      "Splash", [times, maker, logo](const std::shared_ptr<GameObject>& parent) {
        auto root = ui::CreateCanvas("Splash", parent);
        root->GetComponent<ui::Canvas>()->SetSortOrder(kSplashSortOrder);
        Fill(root, "Background", kBackground);
        auto game_splash = ui::CreateUiObject("GameSplash", root);
        ui::RectOf(game_splash)->Stretch();
        auto game_logo = Picture(game_splash, "Logo", logo, kGameLogoWidth);
        auto fade = Fill(root, "Fade", kBackground);
        // Its colour is opaque, so if it were enabled from the start it would hide the game logo.
        fade->SetEnabled(false);
        auto maker_splash = ui::CreateUiObject("VortanelSplash", root);
        ui::RectOf(maker_splash)->Stretch();
        // Starts inactive with its logo at alpha 0; SplashScreen receives both below and brings
        // them in.
        maker_splash->SetActive(false);
        Fill(maker_splash, "Background", kBackground);
        auto maker_image = Picture(maker_splash, "MakerLogo", maker);
        auto maker_group = maker_image->Owner()->AddComponent<ui::CanvasGroup>();
        maker_group->SetAlpha(0);

        auto splash = root->AddComponent<SplashScreen>();
        splash->logoRect = ui::RectOf(game_logo->Owner());
        splash->fade = fade;
        splash->fadeDuration = times.fadeDuration;
        splash->vortanelLogoGroup = maker_group;
        splash->vortanelSplash = maker_splash;
        splash->displayDuration = times.displayDuration;
        // These durations have defaults in SplashScreen, which stay when the flag is on. Instant()
        // clears the flag, because zeroing only the times in SplashTimes would leave these still
        // running.
        if (!times.authored_logo_times) {
          splash->maker_fade_in_duration = 0;
          splash->maker_fade_out_duration = 0;
          splash->maker_scale_duration = 0;
          splash->maker_last_fade_duration = 0;
          splash->logo_shrink_duration = 0;
          splash->showed_delay = 0;
        }
        return root;
      });
}

platform::assets::Template ControllerTemplate(const SplashTimes& times) {
  return platform::assets::Template(
      "SplashController", [times](const std::shared_ptr<GameObject>& parent) {
        // Created inactive. Preloader reads an active controller as a splash still in progress,
        // and waits until it is inactive again.
        auto root = GameObject::Create("SplashController", parent, false);
        auto animator = root->AddComponent<platform::anim::Animator>();
        animator->SetController(SplashAnimation());
        auto controller = root->AddComponent<SplashScreenController>();
        controller->screenTime = times.screenTime;
        controller->animator = animator;
        return root;
      });
}

}  // namespace

std::shared_ptr<const platform::anim::AnimatorController> SplashAnimation() {
  using namespace platform::anim;
  AnimatorState rest{SplashScreenController::kRestState, 1, true, {}, {}, {}};
  AnimatorState show{"show", 1, false, SplashScreenController::kRestState, {}, {}};
  // The only transition leads from rest to "show", on the trigger. The way back is named in the
  // "show" state itself, so no second trigger is needed.
  std::vector<AnimatorTransition> transitions{
      {SplashScreenController::kRestState, "show", SplashScreenController::kShowTrigger}};
  return std::make_shared<const AnimatorController>(
      "Base Layer", std::vector<AnimatorState>{rest, show}, transitions,
      SplashScreenController::kRestState);
}

LoaderScene BuildLoaderScene(platform::di::Container& scene_container, const SplashTimes& times) {
  auto logo = LoadSplashSprite("game_logo");
  auto maker = LoadSplashSprite("maker_logo");
  using foundation::factories::InstantiateTemplate;
  auto splash_root = InstantiateTemplate(scene_container, SplashTemplate(times, maker, logo));
  auto controller_root = InstantiateTemplate(scene_container, ControllerTemplate(times));
  auto overlay_root = InstantiateTemplate(scene_container, OverlayTemplate(times, logo));

  LoaderScene scene;
  scene.splash = splash_root->GetComponent<SplashScreen>();
  scene.controller = controller_root->GetComponent<SplashScreenController>();
  scene.overlay = overlay_root->GetComponent<Preloader>();
  // These links can't be set inside the templates, as each one points into another tree. They must
  // be in place before Preloader::Start runs: with a null controller it would start no splash and
  // wait for none.
  scene.controller->splashScreen = scene.splash;
  scene.overlay->splashScreenController = scene.controller;
  return scene;
}

}  // namespace shell::startup::loader
