/*
 * Builds the test ad's card once, hidden, and then lets playback reports from the mediation SDK
 * drive it. Each report gives the card one of three looks: hidden, counting down, or offering the
 * close button. Between reports, Update refreshes the number while the countdown shows. A press on
 * the close button goes to the SDK alone, and the card disappears when a report says that playback
 * has ended. The card's parts are held weakly, so they are locked at each use and may turn out to
 * be gone.
 */
#include "shell/test_ad/test_ad_card.hpp"

#include <cmath>

#include "game_screen/widgets/look.hpp"
#include "game_screen/widgets/template_parts.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "shell/popups/popup_parts.hpp"

namespace shell::test_ad {
namespace {

namespace look = game_screen::widgets::look;
namespace wparts = game_screen::widgets::parts;
namespace parts = shell::popups::parts;
using platform::core::GameObject;
using platform::ui::FontStyle;

constexpr float kCountdownSize = 120;
constexpr float kCountdownHeight = 160;

}  // namespace

std::shared_ptr<TestAdCard> TestAdCard::Create(
    platform::sdk::MediationSdk& sdk,
    const std::shared_ptr<const game_screen::widgets::WidgetSprites>& sprites,
    std::shared_ptr<game::dark_mode::DarkModeService> dark_mode) {
  auto canvas = platform::ui::CreateCanvas("TestAdCard");
  canvas->GetComponent<platform::ui::Canvas>()->SetSortOrder(kSortOrder);
  GameObject::DontDestroyOnLoad(canvas);
  auto card = canvas->AddComponent<TestAdCard>();
  // A borrowed pointer: the SDK object has to outlive the card's use of it.
  card->sdk_ = &sdk;
  // Built before the subscription, so that a report finds its parts in place: OnPlayback drops a
  // report when the panel, the countdown or the close button is missing. Build also calls
  // shared_from_this, which works only once a shared pointer owns the card.
  card->Build(*sprites, std::move(dark_mode));
  sdk.SetClosedByPlayer(true);
  // The subscription does not keep the card alive; a report that arrives after the card is gone is
  // dropped by the failed lock or by IsAlive.
  std::weak_ptr<TestAdCard> weak = card;
  card->playback_ =
      sdk.OnTestAdPlayback().Subscribe([weak](const platform::sdk::TestAdPlayback& playback) {
        if (auto self = weak.lock(); self && self->IsAlive()) self->OnPlayback(playback);
      });
  return card;
}

void TestAdCard::Build(const game_screen::widgets::WidgetSprites& sprites,
                       std::shared_ptr<game::dark_mode::DarkModeService> dark_mode) {
  auto screen = parts::MakeScreenRoot("Panel", Owner());
  screen.root->SetActive(false);
  screen.listener->Construct(std::move(dark_mode));
  panel_ = screen.root;
  auto& listener = *screen.listener;

  // The ad covers the whole window and takes every touch that misses its
  // button. Its event system runs only while it shows.
  auto backdrop = wparts::Node("Backdrop", screen.root);
  wparts::Stretch(backdrop);
  wparts::ThemeColor(listener, wparts::AddImage(backdrop, nullptr, {1, 1, 1, 1}, /*raycast=*/true),
                     wparts::Role(&look::Palette::background));
  screen.root->AddComponent<platform::ui::EventSystem>();

  auto card = wparts::Node("Card", screen.root);
  // The height of 0 is only a start: the vertical fit below takes the height from the preferred
  // size of the stacked content.
  platform::ui::RectOf(card)->Place({0.5f, 0.5f}, {parts::kCardWidth, 0});
  auto face = wparts::AddSlicedImage(card, nullptr, {1, 1, 1, 1}, /*raycast=*/true);
  wparts::ThemeSprite(listener, face, sprites, "card");
  auto stack = card->AddComponent<platform::ui::VerticalLayoutGroup>();
  stack->SetPadding({parts::kCardPadding, parts::kCardPadding, parts::kCardPadding,
                     parts::kCardPadding + look::kShadowDrop});
  stack->SetSpacing(parts::kCardSpacing);
  stack->SetChildControlSize(true, true);
  stack->SetChildForceExpand(true, false);
  card->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
      platform::ui::ContentSizeFitter::FitMode::PreferredSize);

  parts::Heading(card, "", "", listener)->SetText(kHeader);
  body_ = parts::Body(card, "", "", listener);

  auto countdown = wparts::Node("Countdown", card);
  auto element = countdown->AddComponent<platform::ui::LayoutElement>();
  // Equal minimum and preferred heights keep the row at 160 whatever number it shows.
  element->SetMinHeight(kCountdownHeight);
  element->SetPreferredHeight(kCountdownHeight);
  countdown_label_ = parts::LocalizedLabel(countdown, "", "", kCountdownSize, FontStyle::Bold,
                                           wparts::Role(&look::Palette::accent), listener);
  countdown_ = countdown;

  auto close =
      parts::Pill(card, "CloseButton", "", "", parts::PillKind::Primary, sprites, listener);
  if (auto text = close->Owner()->Find("Text"))
    text->GetComponent<platform::ui::Label>()->SetText(kCloseText);
  close->Owner()->SetActive(false);
  close_ = close->Owner();
  parts::OnClick(close, std::static_pointer_cast<TestAdCard>(shared_from_this()),
                 &TestAdCard::Close);
}

bool TestAdCard::IsShown() const {
  auto panel = panel_.lock();
  return panel && panel->ActiveSelf();
}

std::string TestAdCard::CountdownText() const {
  auto countdown = countdown_.lock();
  auto label = countdown_label_.lock();
  // Goes by the countdown's own active flag, not the panel's.
  return countdown && countdown->ActiveSelf() && label ? label->Text() : std::string();
}

void TestAdCard::OnPlayback(const platform::sdk::TestAdPlayback& playback) {
  auto panel = panel_.lock();
  auto countdown = countdown_.lock();
  auto close = close_.lock();
  if (!panel || !countdown || !close) return;
  if (!playback.playing) {
    panel->SetActive(false);
    // The countdown and the button keep their last state here; the next playing report sets both
    // before the panel returns.
    return;
  }
  if (auto body = body_.lock())
    body->SetText(playback.format == platform::sdk::MediationAdFormat::Rewarded
                      ? kRewardedText
                      : kInterstitialText);
  countdown->SetActive(!playback.closable);
  close->SetActive(playback.closable);
  // Written before the panel appears, so that a new ad does not open with the number left by the
  // one before.
  if (!playback.closable) ShowCountdown();
  panel->SetActive(true);
}

void TestAdCard::ShowCountdown() {
  auto label = countdown_label_.lock();
  if (!label || !sdk_) return;
  // Whole seconds left, rounded up, at the frame rate the loop is paced to.
  int frames = sdk_->TestAdFramesLeft();
  // The division is done in double because an integer division would drop the fraction before ceil
  // sees it. At 60 frames per second, 61 frames left would show 2 and 60 would show 1; 0 frames
  // give 0, which max lifts to 1, so the countdown never reads 0.
  int seconds = static_cast<int>(
      std::ceil(static_cast<double>(frames) / platform::core::Engine::kDefaultFrameRate));
  std::string text = std::to_string(std::max(seconds, 1));
  // Update comes here every frame, but the label is written only when the number changes.
  if (label->Text() != text) label->SetText(text);
}

void TestAdCard::Update() {
  auto countdown = countdown_.lock();
  if (IsShown() && countdown && countdown->ActiveSelf()) ShowCountdown();
}

void TestAdCard::Close() {
  // The panel is not hidden here; that waits for the report whose playing is false.
  if (sdk_) sdk_->CloseTestAd();
}

void TestAdCard::OnDestroy() {
  // Moving the subscription out first empties the member, so a repeated call finds nothing to
  // dispose.
  if (auto playback = std::move(playback_)) playback->Dispose();
}

}  // namespace shell::test_ad
