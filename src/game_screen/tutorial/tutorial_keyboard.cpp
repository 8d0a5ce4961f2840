#include "game_screen/tutorial/tutorial_keyboard.hpp"

#include <algorithm>

namespace game_screen::tutorial {

using foundation::prefs::DateTime;

namespace {

bool Live(const std::shared_ptr<platform::core::Component>& component) {
  return component && component->IsAlive();
}

int RestartHash() {
  static const int hash = platform::anim::Animator::StringToHash(TutorialKeyboard::kRestartTrigger);
  return hash;
}

}  // namespace

std::optional<char> TutorialKeyboard::Letter() const {
  if (!Live(_letter)) return std::nullopt;
  return _letter->Character();
}

const TutorialKeyboard::KeyList* TutorialKeyboard::KeysOf(int indexClue) const {
  const std::array<const KeyList*, 8> lists = {&lettersClue1, &lettersClue2, &lettersClue3,
                                               &lettersClue4, &lettersClue5, &lettersClue6,
                                               &lettersClue7, &lettersClue8};
  if (indexClue < 0 || indexClue >= static_cast<int>(lists.size())) return nullptr;
  return lists[static_cast<size_t>(indexClue)];
}

void TutorialKeyboard::ShowTip(int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(tips.size())) return;
  const auto& tip = tips[static_cast<size_t>(index)];
  if (tip && tip->IsAlive()) tip->SetActive(shown);
}

void TutorialKeyboard::HideAll() {
  for (int i = 0; i < static_cast<int>(tips.size()); ++i) ShowTip(i, false);
}

void TutorialKeyboard::Play(int index) {
  ShowTip(index, true);
}

void TutorialKeyboard::Hide(int index) {
  ShowTip(index, false);
}

void TutorialKeyboard::UnGlowAll() {
  for (int step = 0; step < 8; ++step)
    for (const auto& key : *KeysOf(step))
      if (Live(key)) key->UnGlow();
}

void TutorialKeyboard::GlowLetter(int indexClue, int indexLetter) {
  if (Live(_letter)) _letter->UnGlow();
  _letter = nullptr;
  const KeyList* keys = KeysOf(indexClue);
  if (!keys || indexLetter < 0 || indexLetter >= static_cast<int>(keys->size())) return;
  const auto& key = (*keys)[static_cast<size_t>(indexLetter)];
  if (!Live(key)) return;
  _letter = key;
  _letter->Glow();
  if (auto owner = _letter->Owner()) PlaceHand(platform::ui::RectOf(owner), kHandBelowKey);
  PlayHandAnimation();
}

void TutorialKeyboard::PlaceHand(const std::shared_ptr<platform::ui::RectTransform>& rect,
                                 float below) const {
  if (!Live(hand) || !Live(rect)) return;
  auto area = rect->GetRect();
  // The rectangle's own space has y up, so "below" takes from y.
  platform::core::Vector2 point{area.x + area.width / 2, area.y + area.height / 2 - below};
  auto world = rect->TransformPoint(point);
  hand->SetPosition({world.x, world.y, hand->Position().z});
}

std::shared_ptr<platform::anim::Animator> TutorialKeyboard::HandAnimator() {
  if (!handAnimator && Live(hand))
    if (auto owner = hand->Owner()) handAnimator = owner->GetComponent<platform::anim::Animator>();
  return handAnimator;
}

void TutorialKeyboard::PlayHandAnimation() {
  if (!Live(hand)) return;
  if (auto owner = hand->Owner()) owner->SetActive(true);
  if (auto animator = HandAnimator(); Live(animator)) animator->SetTrigger(RestartHash());
}

void TutorialKeyboard::ShowFingerSendButton() {
  // The key stays the current one; only its light goes.
  if (Live(_letter)) _letter->UnGlow();
  PlaceHand(sendButton, kHandBelowSendButton);
  PlayHandAnimation();
}

void TutorialKeyboard::RemoveHand() {
  if (!Live(hand)) return;
  if (auto owner = hand->Owner()) owner->SetActive(false);
}

void TutorialKeyboard::StartStage() {
  date_start_step_ = LocalNow();
}

DateTime TutorialKeyboard::LocalNow() {
  return DateTime::Now();
}

int TutorialKeyboard::WholeSecondsBetween(const DateTime& start, const DateTime& now) {
  // Both dates lie within 0001 and 9999, so the difference of their ticks fits 64 bits; the
  // seconds of an unset start (the year 1) do not fit an int.
  int64_t seconds = (now.ticks - start.ticks) / DateTime::kTicksPerSecond;
  return static_cast<int>(std::clamp<int64_t>(seconds, 0, kMaxSeconds));
}

std::string TutorialKeyboard::GetHighlightIndex(int stepIndex) {
  switch (stepIndex) {
    case 0:
      return "0100000";
    case 1:
      return "0000000";
    case 2:
      return "0100001";
    case 3:
      return "0000000";
    case 4:
      return "00000000";
    case 5:
      return "0000010";
    case 6:
      return "00000000";
    case 7:
      return "0001001";
    default:
      return "";
  }
}

void TutorialAnimation::Play() {
  if (Live(animator)) animator->SetEnabled(true);
  if (container && container->IsAlive()) container->SetActive(true);
  if (Live(animator)) animator->Play("Base Layer." + animationName);
}

void TutorialAnimation::ResetState() {
  if (Live(animator)) animator->SetEnabled(false);
  if (container && container->IsAlive()) container->SetActive(false);
}

}  // namespace game_screen::tutorial
