#pragma once
// The gameplay screen: it turns the level progress and keyboard-mode events into what the
// player sees and does while playing. One class in three files:
//   game_screen_keyboard_input.cpp  construction and the answer field: typing at the caret,
//                                   deletion, the letter limit, the send waves, wrong-letter
//                                   marks and the shake, the booster's fill, the solved words;
//   game_screen_level_flow.cpp      entry, level start, step, stage and win handling, the
//                                   input switch around them and the interstitial placements;
//   game_screen_tutorial.cpp        the tutorial steps, the rare-level skip and settings.
// The screen is shown once and never hidden; the lobby, settings, win screen and popups open
// above it.
//
// Each asynchronous run of the flow (the pauses after a step, a stage and the win, and the
// delayed input switch) keeps the level start it began in; once another level has started it
// leaves its remaining steps undone, and after every wait it stops when the screen is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/input/i_ui_input_switch.hpp"
#include "foundation/ui_core/i_ui_service.hpp"
#include "foundation/ui_core/ui_screen.hpp"
#include "game/data/data_provider.hpp"
#include "game/data/settings_records.hpp"
#include "game/keyboard_mode/keyboard_level_modify_service.hpp"
#include "game/progress/game_progress_service.hpp"
#include "game/progress/level_progress_service.hpp"
#include "game/rare_levels/rare_level_service.hpp"
#include "game/services/i_game_ads_service.hpp"
#include "game/services/i_game_analytics_service.hpp"
#include "game/services/i_rate_us_service.hpp"
#include "game/user_progress/i_user_progress_service.hpp"
#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/tutorial/tutorial_keyboard.hpp"
#include "game_screen/widgets/booster_clue.hpp"
#include "game_screen/widgets/clues_info_setter.hpp"
#include "game_screen/widgets/game_input_panel.hpp"
#include "game_screen/widgets/level_header.hpp"
#include "game_screen/widgets/popups.hpp"
#include "game_screen/widgets/words_container.hpp"
#include "platform/core/math.hpp"
#include "platform/task/task.hpp"
#include "platform/tween/ease.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::screen {

class GameScreenKeyboardInput final : public foundation::ui_core::UIScreen,
                                      public widgets::IGamePanelScreen {
 public:
  static constexpr bool USE_TAGS = false;
  static constexpr int START_TAG_LEN = 11;
  static constexpr const char* START_TAG = "<mspace=48>";
  static constexpr const char* END_TAG = "</mspace>";
  static int StartTagLen() { return USE_TAGS ? START_TAG_LEN : 0; }
  static std::string StartTag() { return USE_TAGS ? START_TAG : ""; }
  static std::string EndTag() { return USE_TAGS ? END_TAG : ""; }

  // The colours of the marks: wrong letters in the field, the tutorial's letters in the list.
  static constexpr const char* kWrongLetterColor = "e13939ff";
  static constexpr const char* kTutorialLetterColor = "1c73ffff";
  // The shake: its offset in reference units and its length.
  static constexpr float kShakeOffset = 10;
  static constexpr double kShakeSeconds = 0.5;
  // Seconds after a step change before input comes back.
  static constexpr float kStepInputDelay = 0.8f;

  // Set by the template.
  std::shared_ptr<widgets::InputFieldCaretPosition> _inputField;
  std::shared_ptr<platform::ui::Label> _counterText;
  std::shared_ptr<widgets::GameUiBlocker> _gameUiBlocker;
  std::shared_ptr<platform::core::GameObject> _health;
  std::shared_ptr<platform::ui::Button> _settingsButton;
  std::shared_ptr<platform::ui::Button> _skipRareLevelButton;
  std::shared_ptr<keyboard::Keyboard> _keyboard;
  std::shared_ptr<widgets::WordsContainer> _wordsContainer;
  std::shared_ptr<widgets::GameInputPanel> _inputPanel;
  std::shared_ptr<widgets::BoosterClue> _boosterClue;
  std::shared_ptr<platform::ui::Label> _clueDescriptionText;
  std::shared_ptr<tutorial::TutorialKeyboard> _tutorial;
  std::shared_ptr<widgets::CluesInfoSetter> _cluesInfoSetter;
  std::shared_ptr<platform::ui::CanvasGroup> _opacityGroupTaskPanel;
  std::shared_ptr<platform::ui::CanvasGroup> _opacityGroupWordsContainer;
  std::shared_ptr<platform::ui::CanvasGroup> _opacityGroupCluesDescription;
  std::shared_ptr<platform::ui::CanvasGroup> _opacityGroupInputPanel;
  std::shared_ptr<platform::ui::CanvasGroup> _opacityGroupKeyboard;
  std::shared_ptr<platform::ui::RectTransform> _inputTextRect;
  platform::tween::AnimationCurve _inputTextShakeCurve;
  platform::core::Color _inputTextShakeColor{1, 0, 0, 1};

  // The container's injection: the screen base's services, then Construct, then the shell's
  // screens when they are bound.
  void Inject(platform::di::Resolver& resolver) override;
  void Construct(
      std::shared_ptr<game::progress::ILevelProgressService> levelProgressService,
      std::shared_ptr<game::progress::IGameProgressService> gameProgressService,
      const std::shared_ptr<game::data::IDataProvider>& dataProvider,
      std::shared_ptr<foundation::ui_core::IUiService> uiService,
      std::shared_ptr<game::user_progress::IUserProgressService> userProgressService,
      std::shared_ptr<foundation::input::IUiInputSwitch> uiInputSwitch,
      std::shared_ptr<game::services::IGameAnalyticsService> analyticsService,
      std::shared_ptr<game::services::IRateUsService> rateUsService,
      std::shared_ptr<game::keyboard_mode::IKeyboardLevelModifyService> keyboardLevelModifyService,
      std::shared_ptr<game::services::IGameAdsService> adsService,
      std::shared_ptr<game::rare_levels::RareLevelService> rareLevelService);
  void SetShellScreens(std::shared_ptr<widgets::IShellScreens> shellScreens) {
    shell_screens_ = std::move(shellScreens);
  }

  std::shared_ptr<game::progress::ILevelProgressService> LevelProgressService() const override {
    return _levelProgressService;
  }
  void SetLevelProgressService(std::shared_ptr<game::progress::ILevelProgressService> service) {
    _levelProgressService = std::move(service);
  }
  std::shared_ptr<game::progress::IGameProgressService> GameProgressService() const override {
    return _gameProgressService;
  }
  void SetGameProgressService(std::shared_ptr<game::progress::IGameProgressService> service) {
    _gameProgressService = std::move(service);
  }

  // Deletes one letter as backspace does; nothing on the tutorial level.
  void OnLongPress();

  // The ads record the screen follows: the data cache's, or the record's defaults without one.
  const game::data::InitialAdsSettings& AdsSettings() const { return *_adsSettings; }
  int LimitChars() const { return _limitChars; }
  const std::string& SampleWord() const { return _sampleWord; }

  void OnEnable() override;
  void Start() override;

 private:
  using Self = std::shared_ptr<GameScreenKeyboardInput>;
  Self SelfPtr() { return std::static_pointer_cast<GameScreenKeyboardInput>(shared_from_this()); }
  // A reaction to an event that runs only while the screen lives; it holds the screen weakly.
  std::function<void()> WhileAlive(void (*reaction)(GameScreenKeyboardInput&));
  bool IsTutorial() const;
  // Whether a run that began at the level start of this generation may go on.
  bool StillCurrent(uint64_t generation) const {
    return IsAlive() && generation == level_generation_;
  }

  // Answer field.
  std::string FieldText() const;
  void ShowFieldText(const std::string& text);
  void SetCounter(size_t letters);
  void ShowLevelField();
  void OnLetterAdded(char letter);
  void OnRemoveLetter();
  void OnValidateLevelField();
  void MoveCaret(int by);
  void UnhighlightWrongLetters();
  void HighlightWrongLetters();
  static std::string FormatText(const std::string& normalWord, const std::string& positions,
                                const std::string& color);
  void ShakeInputText();
  int GetFixedCaretPosition() const;
  void SetFocusInputField();
  void TryAnimateButtonSend(int currentWordLen);
  void FillCorrectWord();
  void SetFirstWord();
  std::string TryGetTutorialWord(const std::string& word);
  void AddCompletedWord(bool highlight);
  void AddFinishWord();
  void TakeSampleWord();
  void SubscribeAnswerField();

  // Level flow.
  void SubscribeLevelFlow();
  void EntryFade();
  void OnLevelStart();
  void OnLevelSequenceStart();
  void OnPlayBegins();
  void OnStepChanged();
  void OnStepComplete();
  void OnStageComplete();
  void OnLevelWin();
  void UpdateHealthState();
  void UpdateInteractableInputField();
  void ClearInputField();
  void SendEventFinishLevel();
  void EnableInput(float startDelay);
  // The flow's own switches of UI input, which note whether it left input off.
  void HoldInputOff();
  void GiveInputBack();
  static platform::task::Task<void> EnableInputAsync(Self self, float startDelay,
                                                     uint64_t generation);
  static platform::task::Task<void> StepCompleteHandler(Self self, uint64_t generation);
  static platform::task::Task<void> StageCompleteHandler(Self self, uint64_t generation);
  static platform::task::Task<void> LevelCompleteHandler(Self self, uint64_t generation);
  static platform::task::Task<bool> TryShowInterAfterClue(Self self, std::string placement,
                                                          uint64_t generation);
  static void OnTryShowRateUsPopup(bool showed, const std::string& msg);
  static void OnCloseRateUsPopup(bool rated);

  // Tutorial, rare-level skip and settings.
  void SubscribeTutorial();
  void TryStartTutorial();
  void TryHideTutorialText();
  void TryShowTutorialAnimation();
  void GlowNextLetter();
  void TryHideTutorialAnimation();
  void TrySendEventTutorialStep(bool success);
  int TutorialStepIndex() const;
  void ResetTutorialOverlay();
  void WireHeaderButtons();
  void OnRareLevelActivityChanged();
  void OnRareLevelActivityChanged(bool isRareLevelActive);
  void SkipRareLevel();
  static platform::task::Task<void> SkipRareLevelAsync(Self self, uint64_t generation);
  platform::task::Task<bool> TryShowRareLevelSkipPopup();
  void OpenSettings();

  std::shared_ptr<game::progress::ILevelProgressService> _levelProgressService;
  std::shared_ptr<game::progress::IGameProgressService> _gameProgressService;
  std::shared_ptr<foundation::ui_core::IUiService> _uiService;
  std::shared_ptr<game::user_progress::IUserProgressService> _userProgressService;
  std::shared_ptr<foundation::input::IUiInputSwitch> _uiInputSwitch;
  std::shared_ptr<game::services::IGameAnalyticsService> _analyticsService;
  std::shared_ptr<game::services::IRateUsService> _rateUsService;
  std::shared_ptr<game::keyboard_mode::IKeyboardLevelModifyService> _keyboardLevelModifyService;
  std::shared_ptr<game::services::IGameAdsService> _adsService;
  std::shared_ptr<const game::data::InitialAdsSettings> _adsSettings;
  std::shared_ptr<game::rare_levels::RareLevelService> _rareLevelService;
  std::shared_ptr<widgets::IShellScreens> shell_screens_;

  int _limitChars = 0;
  std::string _sampleWord;
  std::optional<platform::core::Vector2> inputTextAnchorPos;
  // Where a revert put the caret in the text it restored, until the field shows that text.
  std::optional<int> caret_after_revert_;
  int numberOfCluesAfterLastInter = 0;
  // Counts the levels started while the screen lives; a run of the flow that began under an
  // older count leaves its remaining steps undone.
  uint64_t level_generation_ = 0;
  // The flow's last switch of UI input was off: a re-enable of its own is owed.
  bool input_held_off_ = false;
};

}  // namespace game_screen::screen
