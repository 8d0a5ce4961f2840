#include "game_screen/screen/game_screen_template.hpp"

#include "game_screen/keyboard/keyboard.hpp"
#include "game_screen/keyboard/keyboard_template.hpp"
#include "game_screen/screen/game_screen_keyboard_input.hpp"
#include "game_screen/tutorial/tutorial_template.hpp"
#include "game_screen/widgets/small_components.hpp"
#include "game_screen/widgets/template_parts.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/canvas_group.hpp"

namespace game_screen::screen {

using namespace widgets::parts;
using platform::core::GameObject;
using platform::ui::FontStyle;
using platform::ui::HorizontalAlignment;
using platform::ui::VerticalAlignment;
namespace look = widgets::look;

namespace {

// The tutorial's introduction, over the blocker's dimmer in the solved words' band, between the
// introduction card and the answer field.
constexpr float kIntroTop = 880;
// The heading covers 880 to 952. The detail line is its child and starts kIntroHeight below its
// top, so it covers 952 to 1024; a taller heading pushes it down by itself.
constexpr float kIntroHeight = 72;
constexpr float kIntroDetailHeight = 72;

// A layer that spans the screen, so the widgets inside keep their bands.
Object Layer(const std::string& name, const Object& parent) {
  auto layer = Node(name, parent);
  Stretch(layer);
  return layer;
}

// Two results are needed, the group for the screen to fade and the layer to build in, so the layer
// comes back through the reference. With the group on the layer, one alpha value covers all the
// widgets inside.
std::shared_ptr<platform::ui::CanvasGroup> GroupLayer(const std::string& name, const Object& parent,
                                                      Object& layer) {
  layer = Layer(name, parent);
  return layer->AddComponent<platform::ui::CanvasGroup>();
}

// A path that leads nowhere gives null instead of failing, so a renamed child shows up as an empty
// field on the screen.
template <class T>
std::shared_ptr<T> Find(const Object& root, const std::string& path) {
  auto object = root->Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

// The text swings right and left about its place and settles there.
platform::tween::AnimationCurve ShakeCurve() {
  // Times run from 0 to 1 and values are shares of the full swing, so length and distance can be
  // set elsewhere. Four swings reach full size, the one at 0.9 half of it, and the zero at both
  // ends avoids a jump.
  platform::tween::AnimationCurve curve;
  // The first entry names the pair type and the bare braces after it take that type.
  for (auto [time, value] : {std::pair{0.0f, 0.0f},
                             {0.1f, 1.0f},
                             {0.3f, -1.0f},
                             {0.5f, 1.0f},
                             {0.7f, -1.0f},
                             {0.9f, 0.5f},
                             {1.0f, 0.0f}})
    curve.AddKey({time, value, 0, 0});
  return curve;
}

// The labels are created with empty text; the component put on the label's own object carries the
// place and id under which the text is looked up.
std::shared_ptr<tutorial::LocalizedLabel> Localize(
    const std::shared_ptr<platform::ui::Label>& label, const char* id) {
  auto text = label->Owner()->AddComponent<tutorial::LocalizedLabel>();
  text->place = "game_screen";
  text->id = id;
  text->label = label;
  return text;
}

// What the screen's animations and UI events do with the hint waves and arrows around the
// booster: the arrows show while the waves play, and the waves stop while the entry blocker
// covers the screen or the booster is away (the tutorial level, a stage pause).
class HintsFollowPlay final : public platform::core::Component {
 public:
  std::weak_ptr<widgets::AdditionRoot> hints;
  std::weak_ptr<GameObject> blocker;
  std::weak_ptr<GameObject> booster;

  void LateUpdate() override {
    auto target = hints.lock();
    if (!target || !target->IsAlive() || !target->animatorWaves) return;
    auto waves = target->animatorWaves->Owner();
    auto cover = blocker.lock();
    auto hint = booster.lock();
    bool away = (cover && cover->ActiveInHierarchy()) || !hint || !hint->ActiveInHierarchy();
    if (away && waves && waves->ActiveSelf()) target->HideAnimationWaves();
    bool playing = waves && waves->ActiveSelf();
    if (playing == arrows_shown_) return;
    arrows_shown_ = playing;
    if (playing)
      target->ShowArrows();
    else
      target->HideArrows();
  }

 private:
  bool arrows_shown_ = false;
};

}  // namespace

platform::assets::Template GameScreenTemplate(
    std::shared_ptr<const widgets::WidgetSprites> sprites) {
  return platform::assets::Template(
      "GameScreenKeyboardInput", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("GameScreenKeyboardInput", parent);
        Stretch(root);
        auto listener = root->AddComponent<widgets::DarkModeListener>();
        auto screen = root->AddComponent<GameScreenKeyboardInput>();

        // The camera clears the frame in the background colour, so no picture has to cover it.
        if (auto camera = platform::ui::Camera::Main()) {
          camera->SetBackgroundColor(look::kLight.background);
          listener->cameras.emplace_back(camera, Role(&look::Palette::background));
        }

        Object taskLayer, wordsLayer, inputLayer, keyboardLayer, descriptionLayer;
        screen->_opacityGroupTaskPanel = GroupLayer("TaskPanel", root, taskLayer);
        auto clues = widgets::CluePanelTemplate(sprites).Instantiate(taskLayer);
        screen->_cluesInfoSetter = clues->GetComponent<widgets::CluesInfoSetter>();

        auto header = widgets::LevelHeaderTemplate(sprites).Instantiate(root);
        auto headerSetter = header->GetComponent<widgets::LevelInfoSetterKeyboard>();
        headerSetter->_gamePanelScreen = screen;
        screen->_health = header->Find("Health");
        screen->_settingsButton = Find<platform::ui::Button>(header, "SettingsButton");
        screen->_skipRareLevelButton = Find<platform::ui::Button>(header, "SkipButton");

        screen->_opacityGroupWordsContainer = GroupLayer("WordsPanel", root, wordsLayer);
        auto words = widgets::WordsListTemplate(sprites).Instantiate(wordsLayer);
        screen->_wordsContainer = words->GetComponent<widgets::WordsContainer>();

        screen->_opacityGroupInputPanel = GroupLayer("InputPanel", root, inputLayer);
        auto answer = widgets::AnswerPanelTemplate(sprites).Instantiate(inputLayer);
        screen->_inputPanel = answer->GetComponent<widgets::GameInputPanel>();
        screen->_inputField = screen->_inputPanel->inputFieldCaretPosition;
        screen->_counterText = Find<platform::ui::Label>(answer, "InputField/Counter");
        screen->_inputTextRect = platform::ui::RectOf(answer->Find("InputField/Text"));
        // Under the booster, which its waves ring.
        auto addition = widgets::AdditionRootTemplate(sprites).Instantiate(inputLayer);
        auto hints = addition->GetComponent<widgets::AdditionRoot>();
        auto booster = widgets::BoosterTemplate(sprites).Instantiate(inputLayer);
        screen->_boosterClue = booster->GetComponent<widgets::BoosterClue>();

        screen->_opacityGroupKeyboard = GroupLayer("KeyboardPanel", root, keyboardLayer);
        auto keys = keyboard::KeyboardTemplate(sprites).Instantiate(keyboardLayer);
        screen->_keyboard = keys->GetComponent<keyboard::Keyboard>();

        // The send button beside the field sends as the keyboard's own send key does; the
        // tutorial keeps it usable while the keyboard's command keys are off.
        auto send = answer->Find("SendButton");
        std::weak_ptr<keyboard::Keyboard> weakKeyboard = screen->_keyboard;
        Find<platform::ui::Button>(answer, "SendButton/Face")->OnClick().Subscribe([weakKeyboard] {
          if (auto target = weakKeyboard.lock(); target && target->IsAlive())
            target->RequestValidation();
        });
        // Holding backspace deletes letter after letter.
        std::weak_ptr<GameScreenKeyboardInput> weakScreen = screen;
        auto hold = keys->Find("Backspace")->AddComponent<widgets::LongPressTrigger>();
        hold->onLongPress.Subscribe([weakScreen] {
          if (auto target = weakScreen.lock(); target && target->IsAlive()) target->OnLongPress();
        });

        screen->_tutorial = tutorial::BuildTutorialOverlay(
            root, keys->GetComponentsInChildren<keyboard::KeyboardCharButton>(true),
            platform::ui::RectOf(send), *sprites, *listener);

        // Active in the template, so the first showing runs through the blocker's wait.
        auto blocker = widgets::EntryBlockerTemplate(sprites).Instantiate(root);
        screen->_gameUiBlocker = blocker->GetComponent<widgets::GameUiBlocker>();

        // Play begins: the hint waves come after the level's delay (1.5 s on the run's first
        // level, 4 s on later ones); a press of the booster puts them away.
        std::weak_ptr<widgets::AdditionRoot> weakHints = hints;
        screen->_gameUiBlocker->OnHide().Subscribe([weakHints] {
          auto target = weakHints.lock();
          if (!target || !target->IsAlive()) return;
          target->SetDelayAnimation(true);
          target->ShowAnimationWavesContainer();
          target->TryShowAnimationWaves();
        });
        booster->GetComponent<platform::ui::Button>()->OnClick().Subscribe([weakHints] {
          if (auto target = weakHints.lock(); target && target->IsAlive())
            target->HideAnimationWaves();
        });
        auto follow = addition->AddComponent<HintsFollowPlay>();
        follow->hints = hints;
        follow->blocker = blocker;
        follow->booster = booster;

        screen->_opacityGroupCluesDescription =
            GroupLayer("CluesDescription", root, descriptionLayer);
        auto intro = Node("TutorialText", descriptionLayer);
        Band(intro, kIntroTop, kIntroHeight);
        screen->_clueDescriptionText =
            AddLabel(intro, "", look::kWordSize, FontStyle::Bold, HorizontalAlignment::Center,
                     VerticalAlignment::Middle, {1, 1, 1, 1});
        Localize(screen->_clueDescriptionText, "quote_description");
        auto detail = Node("Detail", intro);
        TopLeft(detail, 60, kIntroHeight, 960, kIntroDetailHeight);
        Localize(AddLabel(detail, "", look::kSmallPrintSize, FontStyle::Normal,
                          HorizontalAlignment::Center, VerticalAlignment::Middle, {1, 1, 1, 1}),
                 "clue_description");

        screen->_inputTextShakeCurve = ShakeCurve();
        screen->_inputTextShakeColor = look::kLight.wrong;
        listener->OnValidate();
        return root;
      });
}

// Nothing is built here; the tree is made when the catalog's template is instantiated.
void RegisterGameScreenTemplate(platform::assets::AssetCatalog& catalog,
                                const std::shared_ptr<const widgets::WidgetSprites>& sprites) {
  catalog.RegisterTemplate(kGameScreenTemplateGuid, GameScreenTemplate(sprites));
}

}  // namespace game_screen::screen
