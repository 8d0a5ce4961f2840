#include "game_screen/widgets/template_parts.hpp"

#include "platform/anim/animator.hpp"
#include "platform/ui/canvas_group.hpp"

namespace game_screen::widgets::parts {

using platform::ui::RectOf;

Object Node(const std::string& name, const Object& parent, bool active) {
  return platform::ui::CreateUiObject(name, parent, active);
}

void Band(const Object& object, float top, float height) {
  auto rect = RectOf(object);
  rect->SetAnchors({0, 1}, {1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -top});
  rect->SetSizeDelta({0, height});
}

void Stretch(const Object& object, float inset) {
  auto rect = RectOf(object);
  rect->Stretch();
  rect->SetSizeDelta({-2 * inset, -2 * inset});
}

void TopLeft(const Object& object, float x, float top, float width, float height) {
  auto rect = RectOf(object);
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  rect->SetAnchoredPosition({x, -top});
  rect->SetSizeDelta({width, height});
}

void Centre(const Object& object, float x, float top, float width, float height) {
  auto rect = RectOf(object);
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({x, -top});
  rect->SetSizeDelta({width, height});
}

std::shared_ptr<platform::ui::Image> AddImage(const Object& object,
                                              std::shared_ptr<platform::ui::Sprite> sprite,
                                              Color color, bool raycast) {
  auto image = object->AddComponent<platform::ui::Image>();
  image->SetSprite(std::move(sprite));
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

std::shared_ptr<platform::ui::Image> AddSlicedImage(const Object& object,
                                                    std::shared_ptr<platform::ui::Sprite> sprite,
                                                    Color color, bool raycast) {
  auto image = AddImage(object, std::move(sprite), color, raycast);
  image->SetType(platform::ui::ImageType::Sliced);
  return image;
}

std::shared_ptr<platform::ui::Label> AddLabel(const Object& object, const std::string& text,
                                              float size, platform::ui::FontStyle style,
                                              platform::ui::HorizontalAlignment horizontal,
                                              platform::ui::VerticalAlignment vertical,
                                              Color color) {
  auto label = object->AddComponent<platform::ui::Label>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetFontStyle(style);
  label->SetAlignment(horizontal, vertical);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  return label;
}

DarkModeListener::Colors Role(Color look::Palette::*role) {
  return DarkModeListener::Colors(look::kLight.*role, look::kDark.*role);
}

DarkModeListener::Colors Pair(Color light, Color dark) {
  return DarkModeListener::Colors(light, dark);
}

void ThemeColor(DarkModeListener& listener, const std::shared_ptr<platform::ui::Image>& image,
                DarkModeListener::Colors colors) {
  image->SetColor(colors.Light());
  listener.images.emplace_back(image, true, colors);
}

void ThemeSprite(DarkModeListener& listener, const std::shared_ptr<platform::ui::Image>& image,
                 const WidgetSprites& sprites, std::string_view pair) {
  auto light = sprites.Light(pair);
  if (light) image->SetSprite(light);
  listener.images.emplace_back(image, false, std::nullopt, true,
                               DarkModeListener::Sprites(light, sprites.Dark(pair)));
}

void ThemeText(DarkModeListener& listener, const std::shared_ptr<platform::ui::Label>& label,
               DarkModeListener::Colors colors) {
  label->SetColor(colors.Light());
  listener.texts.emplace_back(label, colors);
}

std::shared_ptr<platform::anim::Animator> AddWaves(const Object& parent, const std::string& state,
                                                   float size, const WidgetSprites& sprites,
                                                   DarkModeListener& listener) {
  using platform::anim::AnimatorState;
  using platform::anim::PropertyTrack;
  using platform::tween::AnimationCurve;
  constexpr float kLength = 1.2f;
  AnimatorState idle{"Idle", 1.0f, true, {}, {}, {}};
  AnimatorState waves{state, kLength, true, {}, {}, {}};
  // The second ring runs half a run behind the first.
  for (int ring = 0; ring < 2; ++ring) {
    std::string target = "Ring" + std::to_string(ring + 1);
    float start = ring * kLength / 2;
    AnimationCurve scale, alpha;
    scale.AddKey({0, ring == 0 ? 1.0f : 1.35f, 0, 0});
    if (ring == 1) scale.AddKey({start - 0.001f, 1.7f, 0, 0});
    scale.AddKey({start, 1.0f, 0, 0});
    scale.AddKey({start + kLength / 2, 1.35f, 0, 0});
    if (ring == 0) scale.AddKey({kLength, 1.7f, 0, 0});
    alpha.AddKey({0, ring == 0 ? 0.7f : 0.35f, 0, 0});
    if (ring == 1) alpha.AddKey({start - 0.001f, 0.0f, 0, 0});
    alpha.AddKey({start, 0.7f, 0, 0});
    alpha.AddKey({start + kLength / 2, 0.35f, 0, 0});
    if (ring == 0) alpha.AddKey({kLength, 0.0f, 0, 0});
    waves.tracks.push_back(PropertyTrack{target, "scale", scale});
    waves.tracks.push_back(PropertyTrack{target, "alpha", alpha});
  }
  auto controller = std::make_shared<platform::anim::AnimatorController>(
      "Base Layer", std::vector<AnimatorState>{idle, waves},
      std::vector<platform::anim::AnimatorTransition>{}, "Idle");

  auto holder = Node("Waves", parent, false);
  Stretch(holder);
  auto animator = holder->AddComponent<platform::anim::Animator>();
  animator->SetController(controller);
  for (int ring = 0; ring < 2; ++ring) {
    auto object = Node("Ring" + std::to_string(ring + 1), holder);
    auto rect = platform::ui::RectOf(object);
    rect->Place({0.5f, 0.5f}, {size, size});
    auto group = object->AddComponent<platform::ui::CanvasGroup>();
    group->SetAlpha(0);
    ThemeColor(listener, AddImage(object, sprites.Get("ring"), {1, 1, 1, 1}),
               Role(&look::Palette::accent));
    std::weak_ptr<platform::ui::RectTransform> weakRect = rect;
    std::weak_ptr<platform::ui::CanvasGroup> weakGroup = group;
    std::string target = "Ring" + std::to_string(ring + 1);
    animator->Bind(target, "scale", [weakRect](float value) {
      if (auto r = weakRect.lock()) r->SetLocalScale({value, value, 1});
    });
    animator->Bind(target, "alpha", [weakGroup](float value) {
      if (auto g = weakGroup.lock()) g->SetAlpha(value);
    });
  }
  return animator;
}

}  // namespace game_screen::widgets::parts
