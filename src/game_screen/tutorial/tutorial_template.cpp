#include "game_screen/tutorial/tutorial_template.hpp"

#include "game_screen/widgets/template_parts.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/log.hpp"

namespace game_screen::tutorial {

using namespace widgets::parts;
using platform::ui::FontStyle;
using platform::ui::HorizontalAlignment;
using platform::ui::VerticalAlignment;
namespace look = widgets::look;

namespace {

// The strip between the answer panel's band and the keyboard's first row.
constexpr float kTipTop = 1262;
constexpr float kTipHeight = 90;
constexpr float kHandSize = 150;
// The fingertip within the hand's picture, as fractions from its lower-left corner.
constexpr platform::core::Vector2 kFingertip{0.44f, 0.95f};
constexpr float kTapSeconds = 1.0f;

std::shared_ptr<const platform::anim::AnimatorController> HandController() {
  using platform::anim::AnimatorState;
  using platform::anim::AnimatorTransition;
  using platform::anim::PropertyTrack;
  using platform::tween::AnimationCurve;
  // The finger moves up into the key, rests on it and comes back, over and over.
  AnimationCurve lift;
  lift.AddKey({0.0f, 0.0f, 0, 0});
  lift.AddKey({0.35f, 18.0f, 0, 0});
  lift.AddKey({0.55f, 18.0f, 0, 0});
  lift.AddKey({0.9f, 0.0f, 0, 0});
  lift.AddKey({kTapSeconds, 0.0f, 0, 0});
  AnimationCurve press;
  press.AddKey({0.0f, 1.0f, 0, 0});
  press.AddKey({0.35f, 0.92f, 0, 0});
  press.AddKey({0.55f, 0.92f, 0, 0});
  press.AddKey({0.9f, 1.0f, 0, 0});
  press.AddKey({kTapSeconds, 1.0f, 0, 0});
  AnimatorState idle{"Idle", 1.0f, true, {}, {}, {}};
  AnimatorState point{"Point", kTapSeconds, true, {}, {}, {}};
  point.tracks.push_back(PropertyTrack{"Finger", "lift", lift});
  point.tracks.push_back(PropertyTrack{"Finger", "scale", press});
  return std::make_shared<platform::anim::AnimatorController>(
      "Base Layer", std::vector<AnimatorState>{idle, point},
      std::vector<AnimatorTransition>{{std::string(platform::anim::kAnyState), "Point",
                                       std::string(TutorialKeyboard::kRestartTrigger)}},
      "Idle");
}

std::shared_ptr<platform::ui::RectTransform> BuildHand(const Object& overlay,
                                                       const widgets::WidgetSprites& sprites,
                                                       widgets::DarkModeListener& listener) {
  auto holder = Node("Hand", overlay, false);
  auto rect = platform::ui::RectOf(holder);
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot(kFingertip);
  rect->SetSizeDelta({kHandSize, kHandSize});
  auto finger = Node("Finger", holder);
  Stretch(finger);
  ThemeSprite(listener, AddImage(finger, nullptr, {1, 1, 1, 1}), sprites, "hand");

  auto animator = holder->AddComponent<platform::anim::Animator>();
  animator->SetController(HandController());
  auto fingerRect = platform::ui::RectOf(finger);
  std::weak_ptr<platform::ui::RectTransform> weak = fingerRect;
  animator->Bind("Finger", "lift", [weak](float value) {
    if (auto r = weak.lock()) r->SetAnchoredPosition({0, value});
  });
  animator->Bind("Finger", "scale", [weak](float value) {
    if (auto r = weak.lock()) r->SetLocalScale({value, value, 1});
  });
  return rect;
}

}  // namespace

void LocalizedLabel::Inject(platform::di::Resolver& resolver) {
  _texts = resolver.TryResolve<widgets::ILocalizedTexts>();
  Refresh();
}

void LocalizedLabel::Refresh() {
  if (!_texts || !label || !label->IsAlive()) return;
  label->SetText(_texts->GetTextByPlace(place, id));
}

std::shared_ptr<TutorialKeyboard> BuildTutorialOverlay(
    const Object& parent, const std::vector<std::shared_ptr<keyboard::KeyboardCharButton>>& keys,
    const std::shared_ptr<platform::ui::RectTransform>& sendButton,
    const widgets::WidgetSprites& sprites, widgets::DarkModeListener& listener) {
  auto overlay = Node("Tutorial", parent);
  Stretch(overlay);
  auto tutorial = overlay->AddComponent<TutorialKeyboard>();
  tutorial->sendButton = sendButton;

  for (size_t step = 0; step < kTutorialAnswers.size(); ++step) {
    auto tip = Node("Tip" + std::to_string(step + 1), overlay, false);
    Band(tip, kTipTop, kTipHeight);
    auto label = AddLabel(tip, "", look::kSmallPrintSize, FontStyle::Bold,
                          HorizontalAlignment::Center, VerticalAlignment::Middle, {});
    ThemeText(listener, label, Role(&look::Palette::accent));
    auto text = tip->AddComponent<LocalizedLabel>();
    text->place = "game_screen";
    text->id = "description_quote_" + std::string(kTutorialRules[step]);
    text->label = label;
    tutorial->tips.push_back(tip);
  }

  std::array<TutorialKeyboard::KeyList*, 8> lists = {
      &tutorial->lettersClue1, &tutorial->lettersClue2, &tutorial->lettersClue3,
      &tutorial->lettersClue4, &tutorial->lettersClue5, &tutorial->lettersClue6,
      &tutorial->lettersClue7, &tutorial->lettersClue8};
  for (size_t step = 0; step < kTutorialAnswers.size(); ++step) {
    for (char letter : kTutorialAnswers[step]) {
      std::shared_ptr<keyboard::KeyboardCharButton> found;
      for (const auto& key : keys)
        if (key && key->Character() == letter) {
          found = key;
          break;
        }
      if (!found) {
        platform::core::Log::Warning(std::string("The keyboard has no key ") + letter +
                                     " for the tutorial");
        continue;
      }
      lists[step]->push_back(found);
    }
  }

  tutorial->hand = BuildHand(overlay, sprites, listener);
  return tutorial;
}

}  // namespace game_screen::tutorial
