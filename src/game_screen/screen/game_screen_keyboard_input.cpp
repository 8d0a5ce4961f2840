// The game screen's construction and its answer field.

#include "game_screen/screen/game_screen_keyboard_input.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game_screen/widgets/tweens.hpp"
#include "platform/rx/add_to.hpp"
#include "platform/tween/tween.hpp"

namespace game_screen::screen {

using widgets::AsciiUpper;

namespace {

bool Live(const std::shared_ptr<platform::core::Component>& component) {
  return component && component->IsAlive();
}

constexpr std::string_view kWrongMarkOpen = "<COLOR=#E13939FF>";
constexpr std::string_view kWrongMarkClose = "</COLOR>";

// The byte offset of a caret counted in code points (the field's string position).
size_t ByteOffsetOf(const std::string& text, int code_points) {
  size_t at = 0;
  for (int seen = 0; at < text.size(); ++at) {
    bool starts_code_point = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (starts_code_point && seen++ == code_points) break;
  }
  return at;
}

int CodePointsBefore(const std::string& text, size_t byte_offset) {
  int count = 0;
  for (size_t at = 0; at < byte_offset && at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++count;
  return count;
}

// The upper-cased text without the wrong-letter marks, and where a caret at the given string
// position of the marked text stands in it: under the same letter, since the marks' tags hold
// no letters (a caret inside a tag goes to where the tag was).
std::pair<std::string, int> StripWrongMarks(const std::string& marked, int caret) {
  std::string upper = AsciiUpper(marked);
  size_t caret_byte = ByteOffsetOf(upper, std::max(caret, 0));
  std::string out;
  out.reserve(upper.size());
  size_t caret_out = std::string::npos;
  for (size_t at = 0; at < upper.size();) {
    std::string_view rest = std::string_view(upper).substr(at);
    size_t tag = rest.starts_with(kWrongMarkOpen)    ? kWrongMarkOpen.size()
                 : rest.starts_with(kWrongMarkClose) ? kWrongMarkClose.size()
                                                     : 0;
    if (caret_out == std::string::npos && caret_byte < at + std::max<size_t>(tag, 1))
      caret_out = out.size();
    if (tag) {
      at += tag;
      continue;
    }
    out += upper[at++];
  }
  if (caret_out == std::string::npos) caret_out = out.size();
  return {out, CodePointsBefore(out, caret_out)};
}

}  // namespace

void GameScreenKeyboardInput::Inject(platform::di::Resolver& resolver) {
  UIScreen::Inject(resolver);
  Construct(resolver.Resolve<game::progress::ILevelProgressService>(),
            resolver.Resolve<game::progress::IGameProgressService>(),
            resolver.Resolve<game::data::IDataProvider>(), UIService(),
            resolver.Resolve<game::user_progress::IUserProgressService>(),
            resolver.Resolve<foundation::input::IUiInputSwitch>(),
            resolver.Resolve<game::services::IGameAnalyticsService>(),
            resolver.Resolve<game::services::IRateUsService>(),
            resolver.Resolve<game::keyboard_mode::IKeyboardLevelModifyService>(),
            resolver.Resolve<game::services::IGameAdsService>(),
            resolver.Resolve<game::rare_levels::RareLevelService>());
  SetShellScreens(resolver.TryResolve<widgets::IShellScreens>());
}

void GameScreenKeyboardInput::Construct(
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
    std::shared_ptr<game::rare_levels::RareLevelService> rareLevelService) {
  _levelProgressService = std::move(levelProgressService);
  _gameProgressService = std::move(gameProgressService);
  _uiService = std::move(uiService);
  _userProgressService = std::move(userProgressService);
  _uiInputSwitch = std::move(uiInputSwitch);
  _analyticsService = std::move(analyticsService);
  _rateUsService = std::move(rateUsService);
  _keyboardLevelModifyService = std::move(keyboardLevelModifyService);
  _adsService = std::move(adsService);
  _adsSettings = dataProvider ? dataProvider->GetData<game::data::InitialAdsSettings>() : nullptr;
  // Without the record the screen follows its defaults: no interstitial is asked for.
  if (!_adsSettings) _adsSettings = std::make_shared<const game::data::InitialAdsSettings>();
  _rareLevelService = std::move(rareLevelService);
}

bool GameScreenKeyboardInput::IsTutorial() const {
  return _gameProgressService && _gameProgressService->IsTutorial();
}

void GameScreenKeyboardInput::Start() {
  SubscribeAnswerField();
  WireHeaderButtons();
}

// ---- The field ----

std::string GameScreenKeyboardInput::FieldText() const {
  return Live(_inputField) ? _inputField->Text() : std::string();
}

void GameScreenKeyboardInput::ShowFieldText(const std::string& text) {
  if (Live(_inputField)) _inputField->SetText(text);
}

void GameScreenKeyboardInput::SetCounter(size_t letters) {
  if (Live(_counterText)) _counterText->SetText(std::to_string(letters));
}

int GameScreenKeyboardInput::GetFixedCaretPosition() const {
  int length = _levelProgressService
                   ? static_cast<int>(_levelProgressService->LevelField().CurrentFieldValue.size())
                   : 0;
  int position = Live(_inputField) ? _inputField->StringPosition() : length;
  return position < 0 || position > length ? length : position;
}

void GameScreenKeyboardInput::SetFocusInputField() {
  if (!Live(_inputField)) return;
  _inputField->Select();
  _inputField->ActivateInputField();
}

void GameScreenKeyboardInput::TryAnimateButtonSend(int currentWordLen) {
  if (!Live(_inputPanel)) return;
  if (currentWordLen + 1 == _limitChars)
    _inputPanel->AnimateButtonSend();
  else
    _inputPanel->StopAnimateButtonSend();
}

std::function<void()> GameScreenKeyboardInput::WhileAlive(
    void (*reaction)(GameScreenKeyboardInput&)) {
  std::weak_ptr<GameScreenKeyboardInput> weak = SelfPtr();
  return [weak, reaction] {
    if (auto screen = weak.lock(); screen && screen->IsAlive()) reaction(*screen);
  };
}

void GameScreenKeyboardInput::SubscribeAnswerField() {
  if (!_levelProgressService || !_keyboardLevelModifyService) return;
  auto self = shared_from_this();
  std::weak_ptr<GameScreenKeyboardInput> weak = SelfPtr();
  auto& level = *_levelProgressService;
  auto& keyboard = *_keyboardLevelModifyService;
  platform::rx::AddTo(level.OnChangeLevelField().Subscribe(
                          WhileAlive([](GameScreenKeyboardInput& s) { s.ShowLevelField(); })),
                      self);
  platform::rx::AddTo(keyboard.OnLetterValidate().Subscribe(WhileAlive(
                          [](GameScreenKeyboardInput& s) { s.UnhighlightWrongLetters(); })),
                      self);
  platform::rx::AddTo(keyboard.OnLetterRevert().Subscribe(WhileAlive(
                          [](GameScreenKeyboardInput& s) { s.UnhighlightWrongLetters(); })),
                      self);
  if (Live(_inputPanel)) {
    platform::rx::AddTo(_inputPanel->OnPointDown().Subscribe(WhileAlive(
                            [](GameScreenKeyboardInput& s) { s.UnhighlightWrongLetters(); })),
                        self);
  }
  platform::rx::AddTo(level.OnValidateLevelField().Subscribe(
                          WhileAlive([](GameScreenKeyboardInput& s) { s.OnValidateLevelField(); })),
                      self);
  platform::rx::AddTo(level.OnFillInputField().Subscribe(WhileAlive([](GameScreenKeyboardInput& s) {
    s.UnhighlightWrongLetters();
    if (s.IsAlive()) s.FillCorrectWord();
  })),
                      self);
  platform::rx::AddTo(level.OnMistakeOnLevel().Subscribe(WhileAlive([](GameScreenKeyboardInput& s) {
    if (Live(s._inputPanel)) s._inputPanel->AnimateWrongAnswer();
    s.HighlightWrongLetters();
    s.ShakeInputText();
    s.SetFocusInputField();
  })),
                      self);
  platform::rx::AddTo(keyboard.OnLetterAdded().Subscribe([weak](const char& letter) {
    if (auto screen = weak.lock(); screen && screen->IsAlive()) screen->OnLetterAdded(letter);
  }),
                      self);
  platform::rx::AddTo(keyboard.OnLetterRemoved().Subscribe(
                          WhileAlive([](GameScreenKeyboardInput& s) { s.OnRemoveLetter(); })),
                      self);
  platform::rx::AddTo(keyboard.IncreaseCaretPosition().Subscribe(
                          WhileAlive([](GameScreenKeyboardInput& s) { s.MoveCaret(+1); })),
                      self);
  platform::rx::AddTo(keyboard.DecreaseCaretPosition().Subscribe(
                          WhileAlive([](GameScreenKeyboardInput& s) { s.MoveCaret(-1); })),
                      self);
}

void GameScreenKeyboardInput::ShowLevelField() {
  const auto& current = _levelProgressService->LevelField().CurrentFieldValue;
  ShowFieldText(StartTag() + AsciiUpper(current) + EndTag());
  // Only now does the field hold the text a revert restored, so only now can it take the
  // caret that the revert moved within that text.
  if (auto caret = std::exchange(caret_after_revert_, std::nullopt); caret && Live(_inputField))
    _inputField->SetStringPosition(*caret);
  SetCounter(current.size());
  if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
  TryAnimateButtonSend(static_cast<int>(current.size()));
}

void GameScreenKeyboardInput::MoveCaret(int by) {
  if (!Live(_inputField)) return;
  // A revert moves the caret before the restored text is shown: the level field holds that text
  // already, the input field still the one before it, and the input field keeps its caret within
  // what it shows. So the caret is clamped here against the restored text and kept for the show
  // that follows; the input field holds it as well as the shorter text allows until then.
  int length = static_cast<int>(_levelProgressService->LevelField().CurrentFieldValue.size());
  int position = std::max(_inputField->StringPosition() + by, 0);
  int caret = position > length ? length : position;
  _inputField->SetStringPosition(caret);
  caret_after_revert_ = caret;
  if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
}

void GameScreenKeyboardInput::OnLetterAdded(char letter) {
  UnhighlightWrongLetters();
  auto& current = _levelProgressService->LevelField().CurrentFieldValue;
  // The field holds at most the answer's length and one letter more.
  if (_limitChars < static_cast<int>(current.size()) + 1) return;
  int at = GetFixedCaretPosition();
  current.insert(current.begin() + at, letter);
  _keyboardLevelModifyService->UpdateDataAfterAddedLetter();
  if (!IsAlive()) return;
  if (Live(_inputField)) _inputField->SetStringPosition(at + 1);
  if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
  SetFocusInputField();
  if (IsTutorial() && Live(_tutorial) && _tutorial->Letter() == letter) GlowNextLetter();
}

void GameScreenKeyboardInput::OnRemoveLetter() {
  UnhighlightWrongLetters();
  auto& current = _levelProgressService->LevelField().CurrentFieldValue;
  if (current.empty()) return;
  int at = GetFixedCaretPosition();
  if (at == 0) return;
  current.erase(static_cast<size_t>(at - 1), 1);
  _keyboardLevelModifyService->UpdateDataAfterRemovedLetter();
  if (!IsAlive()) return;
  if (Live(_inputField)) _inputField->SetStringPosition(at - 1);
  if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
  SetFocusInputField();
}

void GameScreenKeyboardInput::OnLongPress() {
  if (IsTutorial()) return;
  OnRemoveLetter();
}

void GameScreenKeyboardInput::OnValidateLevelField() {
  auto& field = _levelProgressService->LevelField();
  if (field.IsCorrect()) {
    // The next step starts from an empty field.
    field.CurrentFieldValue.clear();
    ShowFieldText(StartTag() + EndTag());
    SetCounter(0);
    if (Live(_inputPanel)) _inputPanel->UpdateCustomCaretPosition();
    TryAnimateButtonSend(0);
    return;
  }
  // The player keeps the attempt, marked, and edits it; the marks go at the next strip.
  field.CurrentFieldValue = FieldText();
}

// ---- Marks ----

std::string GameScreenKeyboardInput::FormatText(const std::string& normalWord,
                                                const std::string& positions,
                                                const std::string& color) {
  std::string out;
  out.reserve(normalWord.size());
  for (size_t i = 0; i < normalWord.size(); ++i) {
    if (i < positions.size() && positions[i] != '0') {
      out += "<color=#" + color + ">";
      out += normalWord[i];
      out += "</color>";
    } else {
      out += normalWord[i];
    }
  }
  return out;
}

void GameScreenKeyboardInput::HighlightWrongLetters() {
  std::string expected = AsciiUpper(_sampleWord);
  std::string shown = FieldText();
  std::string flags;
  flags.reserve(shown.size());
  size_t letter = 0;
  for (char c : shown) {
    if (c < 'A' || c > 'Z') {
      flags += '0';
      continue;
    }
    // Letters beyond the answer's length are always wrong.
    bool right = letter < expected.size() && c == expected[letter];
    flags += right ? '0' : '1';
    ++letter;
  }
  int caret = Live(_inputField) ? _inputField->StringPosition() : 0;
  ShowFieldText(FormatText(shown, flags, kWrongLetterColor));
  // The caret keeps its letter: in the marked text it stands before that letter's mark.
  if (Live(_inputField)) {
    std::string before = shown.substr(0, ByteOffsetOf(shown, std::max(caret, 0)));
    std::string marked = FormatText(before, flags, kWrongLetterColor);
    _inputField->SetStringPosition(CodePointsBefore(marked, marked.size()));
  }
}

void GameScreenKeyboardInput::UnhighlightWrongLetters() {
  int caret = Live(_inputField) ? _inputField->StringPosition() : 0;
  auto [text, letter] = StripWrongMarks(FieldText(), caret);
  ShowFieldText(text);
  // The caret stays under the letter it stood under (a tap on a marked letter placed it there).
  if (Live(_inputField)) _inputField->SetStringPosition(letter);
  if (_levelProgressService) _levelProgressService->LevelField().CurrentFieldValue = text;
}

void GameScreenKeyboardInput::ShakeInputText() {
  if (!Live(_inputTextRect)) return;
  if (!inputTextAnchorPos) inputTextAnchorPos = _inputTextRect->AnchoredPosition();
  // A shake under way is stopped first; stopping it restores its colour.
  platform::tween::KillTweensOf(_inputTextRect.get());
  _inputTextRect->SetAnchoredPosition(*inputTextAnchorPos);
  float x0 = _inputTextRect->AnchoredPosition().x;

  std::weak_ptr<platform::ui::Label> weakLabel;
  platform::core::Color remembered{0, 0, 0, 1};
  if (Live(_inputField)) {
    if (auto label = _inputField->TextComponent(); Live(label)) {
      weakLabel = label;
      remembered = label->GetColor();
      label->SetColor(_inputTextShakeColor);
    }
  }
  std::weak_ptr<platform::ui::RectTransform> weakRect = _inputTextRect;
  auto shake = platform::tween::To(
      [weakRect] {
        auto rect = weakRect.lock();
        return rect ? rect->AnchoredPosition().x : 0.0f;
      },
      [weakRect](float x) {
        if (auto rect = weakRect.lock()) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
      },
      x0 + kShakeOffset, kShakeSeconds);
  shake->From(x0, false);
  shake->SetEase(_inputTextShakeCurve);
  shake->SetTarget(_inputTextRect.get());
  shake->SetLink(Owner(), platform::tween::LinkBehaviour::KillOnDisable);
  // Completing kills the tween too, so this restores the colour either way.
  shake->OnKill([weakLabel, remembered] {
    if (auto label = weakLabel.lock(); label && label->IsAlive()) label->SetColor(remembered);
  });
}

void GameScreenKeyboardInput::FillCorrectWord() {
  std::string answer = AsciiUpper(_levelProgressService->LevelField().TargetFieldValue);
  ShowFieldText(StartTag() + answer + EndTag());
  SetCounter(answer.size());
  TryAnimateButtonSend(static_cast<int>(answer.size()));
}

// ---- Solved words ----

void GameScreenKeyboardInput::TakeSampleWord() {
  _sampleWord = _levelProgressService->LevelField().TargetFieldValue;
  _limitChars = static_cast<int>(_sampleWord.size()) + 1;
}

void GameScreenKeyboardInput::SetFirstWord() {
  if (!Live(_wordsContainer) || !_levelProgressService) return;
  auto& level = *_levelProgressService;
  int s = level.CurrentStageIndex();
  int t = level.CurrentStepIndex();
  // Past the first step of the first play stage the list is rebuilt; each count leaves out the
  // answer that the field's start word repeats.
  if (s > 1 || t > 0) {
    const auto& stages = level.CurrentLevelStages();
    for (int i = 0; i <= s && i < static_cast<int>(stages.size()); ++i) {
      const auto& steps = stages[static_cast<size_t>(i)].steps;
      int count = static_cast<int>(steps.size());
      if (i == s)
        count = t - 1;
      else if (t == 0 && i == s - 1)
        count -= 1;
      for (int k = 0; k < count && k < static_cast<int>(steps.size()); ++k) {
        std::string answer = AsciiUpper(steps[static_cast<size_t>(k)].answer);
        _wordsContainer->AddWord(StartTag() + answer + EndTag(), static_cast<int>(answer.size()),
                                 true);
      }
    }
  }
  std::string word = AsciiUpper(level.LevelField().StartFieldValue);
  _wordsContainer->AddWord(StartTag() + TryGetTutorialWord(word) + EndTag(),
                           static_cast<int>(word.size()), t != 0);
  _wordsContainer->ShowWordsFromAlpha();
  TakeSampleWord();
}

void GameScreenKeyboardInput::AddCompletedWord(bool highlight) {
  if (!_levelProgressService) return;
  std::string word = AsciiUpper(_levelProgressService->LevelField().StartFieldValue);
  if (Live(_wordsContainer)) {
    auto row = _wordsContainer->AddWord(StartTag() + TryGetTutorialWord(word) + EndTag(),
                                        static_cast<int>(word.size()), true);
    if (row && highlight) row->SetHighlight(true);
  }
  TakeSampleWord();
}

void GameScreenKeyboardInput::AddFinishWord() {
  if (!_levelProgressService) return;
  std::string word = AsciiUpper(_levelProgressService->LevelField().TargetFieldValue);
  if (Live(_wordsContainer)) {
    auto row =
        _wordsContainer->AddWord(StartTag() + word + EndTag(), static_cast<int>(word.size()), true);
    if (row) row->SetHighlight(true);
  }
  _sampleWord = _levelProgressService->LevelField().TargetFieldValue;
  if (IsTutorial() && Live(_tutorial)) _tutorial->RemoveHand();
}

std::string GameScreenKeyboardInput::TryGetTutorialWord(const std::string& word) {
  if (!IsTutorial() || !Live(_tutorial)) return word;
  int k = TutorialStepIndex();
  _tutorial->HideAll();
  _tutorial->Play(k);
  return FormatText(word, tutorial::TutorialKeyboard::GetHighlightIndex(k), kTutorialLetterColor);
}

}  // namespace game_screen::screen
