#pragma once
// The clue panel of the game screen: an introduction card and two step cards used in turn. It
// follows the level progress: the introduction card at every level start and stage end, a step
// card at every stage start and solved step, cards coming in from the right and leaving to the
// left. OnInitClueShowed fires one frame after each introduction card is shown. The win screen's
// card is filled by WinScreenClueInfoSetter.

#include <map>
#include <memory>
#include <string>

#include "game/levels/game_level.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game_screen/widgets/clue_view.hpp"
#include "game_screen/widgets/localized_texts.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/observable.hpp"
#include "platform/rx/subject.hpp"
#include "platform/rx/unit.hpp"
#include "platform/task/task.hpp"
#include "platform/tween/tween.hpp"

namespace game_screen::widgets {

// The localized texts a level kind's cards use (place "game_screen"); empty ids for none.
struct ClueTexts {
  const char* introductionHeader;
  // Empty: the stage's own description.
  const char* introductionDescription;
  const char* stepTitle;
};
// The texts of a level kind; null for a value outside the six kinds.
const ClueTexts* ClueTextsOf(game::levels::LevelType type);

class CluesInfoSetter : public platform::core::Component, public platform::di::IInjectable {
 public:
  static constexpr float timeForComplete = 0.15f;
  static constexpr float slideDuration = 0.5f;

  // Set by the template.
  std::shared_ptr<platform::core::GameObject> leftPointForClueView;
  std::shared_ptr<ClueView> initClueView;
  std::shared_ptr<ClueView> firstClueView;
  std::shared_ptr<ClueView> secondClueView;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::ILevelProgressService> levelProgressService,
                 std::shared_ptr<game::progress::IGameProgressService> gameProgressService);
  // The texts of the cards; the container gives them at injection.
  void SetLocalizedTexts(std::shared_ptr<const ILocalizedTexts> texts) {
    _texts = std::move(texts);
  }

  platform::rx::Observable<platform::rx::Unit> OnInitClueShowed() const {
    return _onInitClueShowed.AsObservable();
  }

  void ShowInitClue(bool immediate);
  void ShowClue();
  // Before the layout, a frame after the panel is enabled, the moves leave the cards where the
  // template put them (a level start in that frame only fills the introduction card): the layout
  // reads the position of a card on show from the introduction card, and a card moved to the
  // still unknown position would misplace every card for the rest of the run.
  void AppearClueView(const std::shared_ptr<ClueView>& clueView, bool immediate);
  void DisappearClueView(const std::shared_ptr<ClueView>& clueView, bool complete, bool immediate);
  platform::task::Task<void> SendEventInitClueShowed();

  // For tests and the game screen. The position and the distance are in world pixels at the
  // screen's present size.
  const std::shared_ptr<ClueView>& CurrentClueView() const { return currentClueView; }
  float ClueVisiblePositionX() const { return WorldX(clueVisiblePositionX); }
  float ClueSlideOffsetX() const {
    return WorldX(clueVisiblePositionX + clueSlideOffsetX) - WorldX(clueVisiblePositionX);
  }

  void OnEnable() override;

 private:
  static platform::task::Task<void> LayOut(std::shared_ptr<CluesInfoSetter> self);
  static platform::task::Task<void> PublishNextFrame(std::shared_ptr<CluesInfoSetter> self);
  std::string Text(const char* id) const;
  void SetLocker(const std::shared_ptr<ClueView>& clueView, game::levels::LevelType type) const;
  // Stops the card's slide under way, if any, so that one move never fights another.
  void StopSlide(const std::shared_ptr<ClueView>& clueView);
  // The space the layout's measure is kept in: the introduction card's parent, which the UI
  // screen scales with the rest.
  std::shared_ptr<platform::ui::RectTransform> MeasureSpace() const;
  // An x of that space in world pixels, and in the space of the card's parent.
  float WorldX(float x) const;
  float CardX(const std::shared_ptr<ClueView>& clueView, float x) const;
  // Moves the card to an x of the measure's space, its y unchanged.
  void PlaceX(const std::shared_ptr<ClueView>& clueView, float x) const;
  // A slide of the card to an x of the measure's space, made in the space of the card's parent so
  // that a resize during the slide takes the card along.
  std::shared_ptr<platform::tween::Tween> SlideX(const std::shared_ptr<ClueView>& clueView,
                                                 float x) const;
  const game::levels::StageInfo* CurrentStageInfo() const;

  platform::rx::Subject<platform::rx::Unit> _onInitClueShowed;
  std::shared_ptr<game::progress::ILevelProgressService> levelProgressService;
  std::shared_ptr<const ILocalizedTexts> _texts;
  std::shared_ptr<ClueView> currentClueView;
  bool useFirstClueVisual = true;
  // The x of a card on show and the slide distance, measured by the layout in world pixels and
  // kept in the measure's space: a window resize changes the screen's scale, and with it every
  // world position, but not this space, so the cards stand and slide where they would have, had
  // the game started at the new size.
  float clueVisiblePositionX = 0;
  float clueSlideOffsetX = 0;
  bool laid_out_ = false;
  std::map<const ClueView*, platform::tween::SequencePtr> _slides;
};

// Fills the win screen's card with the solved level's final text when the card is enabled;
// riddle levels show no card.
class WinScreenClueInfoSetter : public platform::core::Component, public platform::di::IInjectable {
 public:
  // Set by the template.
  std::shared_ptr<ClueView> clueView;

  void Inject(platform::di::Resolver& resolver) override;
  void Construct(std::shared_ptr<game::progress::ILevelProgressService> levelProgressService);
  void SetLocalizedTexts(std::shared_ptr<const ILocalizedTexts> texts) {
    _texts = std::move(texts);
  }

  void ShowResultClue();
  void OnEnable() override { ShowResultClue(); }

 private:
  std::shared_ptr<game::progress::ILevelProgressService> levelProgressService;
  std::shared_ptr<const ILocalizedTexts> _texts;
};

}  // namespace game_screen::widgets
