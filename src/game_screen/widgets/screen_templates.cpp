// The answer panel, the solved-words list, the level header, the entry blocker, the simple
// button and the hint waves' root.

#include "game_screen/widgets/booster_clue.hpp"
#include "game_screen/widgets/game_input_panel.hpp"
#include "game_screen/widgets/level_header.hpp"
#include "game_screen/widgets/small_components.hpp"
#include "game_screen/widgets/template_parts.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "game_screen/widgets/words_container.hpp"
#include "platform/anim/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/layout_group.hpp"

namespace game_screen::widgets {

using namespace parts;
using platform::core::GameObject;
using platform::ui::FontStyle;
using platform::ui::HorizontalAlignment;
using platform::ui::VerticalAlignment;

namespace {

// The row and both of its labels share this height, which keeps word and counter on one line. The
// 220-unit list has room for three whole rows (192) and part of a fourth.
constexpr float kWordRowHeight = 64;

// A round button of the accent colour with a white icon.
std::shared_ptr<platform::ui::Button> RoundButton(const Object& object,
                                                  const WidgetSprites& sprites, const char* icon,
                                                  DarkModeListener& listener,
                                                  Color look::Palette::*role, float iconSize) {
  // The sprite is added in plain white and the listener gives it the colour of the role. The face
  // takes the taps, as its raycast flag is set; the icon is added without it.
  ThemeColor(listener, AddSlicedImage(object, sprites.Get("pill"), {1, 1, 1, 1}, true), Role(role));
  auto glyph = Node("Icon", object);
  platform::ui::RectOf(glyph)->Place({0.5f, 0.5f}, {iconSize, iconSize});
  AddImage(glyph, sprites.Get(icon), {1, 1, 1, 1});
  return object->AddComponent<platform::ui::Button>();
}

}  // namespace

platform::assets::Template WordsListTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  // The builder captures the sprites by value, so the shared set stays alive as long as the
  // template can still be instantiated.
  return platform::assets::Template(
      "WordsContainer", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("WordsContainer", parent);
        Band(root, 840, 220);
        // One listener on the root serves the whole list. It has to exist before the rows, since
        // each themed graphic below is handed to it.
        auto listener = root->AddComponent<DarkModeListener>();
        auto container = root->AddComponent<WordsContainer>();
        container->rect = platform::ui::RectOf(root);
        // Newest at the bottom: the rows' block grows up from the container's lower edge as
        // rows are added, and the rows that no longer fit have faded out by their age.
        auto rows = Node("Rows", root);
        auto rowsRect = platform::ui::RectOf(rows);
        // Anchored across the full width at the bottom edge, with the pivot at the bottom too, so
        // a change of height moves only the upper edge.
        rowsRect->SetAnchors({0, 0}, {1, 0});
        rowsRect->SetPivot({0.5f, 0});
        rowsRect->SetAnchoredPosition({0, 0});
        // With stretched anchors this is relative to the parent: 80 units narrower, 40 on each
        // side. A 1080-wide container gives 1000, the width the rows are laid out for.
        rowsRect->SetSizeDelta({-80, 0});
        auto stack = rows->AddComponent<platform::ui::VerticalLayoutGroup>();
        stack->SetChildAlignment(platform::ui::TextAnchor::UpperCenter);
        // The group sets the rows' width but not their height, so each row keeps kWordRowHeight.
        stack->SetChildControlSize(true, false);
        stack->SetChildForceExpand(true, false);
        // The layout group places rows but does not size its own object; the fitter does that, and
        // the bottom pivot turns the added height into upward growth.
        rows->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
            platform::ui::ContentSizeFitter::FitMode::PreferredSize);
        // The rows are built once as a pool and start inactive, so an empty list shows nothing and
        // a new word needs no new objects.
        for (int i = 0; i < kWordsPoolSize; ++i) {
          auto object = Node("Word" + std::to_string(i), rows, false);
          platform::ui::RectOf(object)->SetSizeDelta({1000, kWordRowHeight});
          auto word = object->AddComponent<Word>();
          word->rect = platform::ui::RectOf(object);
          word->opacityGroup = object->AddComponent<platform::ui::CanvasGroup>();

          auto highlight = Node("Highlighter", object);
          Stretch(highlight);
          word->highlighter = highlight->AddComponent<platform::ui::CanvasGroup>();
          // The highlight is hidden through its group, not through the image colour, so fading it
          // does not disturb the tint set by the theme.
          word->highlighter->SetAlpha(0);
          // A plain palette role would be opaque and cover the row, so each look gets its own
          // translucent green: 16% in light and 22% in dark when the group is fully shown.
          ThemeColor(*listener, AddSlicedImage(highlight, sprites->Get("pill"), {1, 1, 1, 1}),
                     Pair(look::WithAlpha(look::kLight.success, 0.16f),
                          look::WithAlpha(look::kDark.success, 0.22f)));

          auto check = Node("Checkmark", object, false);
          // Centred by height: 12 above, 40 for the mark and 12 below make the row's 64.
          TopLeft(check, 24, 12, 40, 40);
          ThemeColor(*listener, AddImage(check, sprites->Get("checkmark"), {1, 1, 1, 1}),
                     Role(&look::Palette::success));
          word->checkmark = check;

          auto text = Node("Word", object);
          // The columns do not overlap: the checkmark ends at 64, the word takes 80 to 840 and the
          // counter 880 to 976, inside the row's 1000.
          TopLeft(text, 80, 0, 760, kWordRowHeight);
          word->textWord = AddLabel(text, "", look::kWordSize, FontStyle::Normal,
                                    HorizontalAlignment::Center, VerticalAlignment::Middle, {});
          // A long word must stay on one line, as the row's height does not grow with its text.
          word->textWord->SetWordWrap(false);
          ThemeText(*listener, word->textWord, Role(&look::Palette::ink));

          auto counter = Node("Counter", object);
          TopLeft(counter, 880, 0, 96, kWordRowHeight);
          word->textCounter = AddLabel(counter, "", look::kSmallPrintSize, FontStyle::Normal,
                                       HorizontalAlignment::Right, VerticalAlignment::Middle, {});
          ThemeText(*listener, word->textCounter, Role(&look::Palette::muted));
          // The container receives the rows in the order of their place under Rows, so index i is
          // the object named "Word" plus i.
          container->words.push_back(word);
        }
        return root;
      });
}

platform::assets::Template AnswerPanelTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template(
      "GameInputPanel", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("GameInputPanel", parent);
        Band(root, 1080, 180);
        auto listener = root->AddComponent<DarkModeListener>();
        auto panel = root->AddComponent<GameInputPanel>();

        auto fieldObject = Node("InputField", root);
        TopLeft(fieldObject, 40, 12, 680, 156);
        // No sprite is given here because ThemeSprite supplies the card for the current look. The
        // raycast flag is what lets a tap on the background reach the input field.
        auto fieldBackground = AddSlicedImage(fieldObject, nullptr, {1, 1, 1, 1}, /*raycast=*/true);
        ThemeSprite(*listener, fieldBackground, *sprites, "card");
        auto field = fieldObject->AddComponent<InputFieldCaretPosition>();
        // Keeps the field's pressed and selected states from changing the look of the themed
        // background.
        field->SetTransition(platform::ui::Selectable::Transition::None);
        // The panel draws its own caret; the field's stays invisible.
        field->SetCaretColor({0, 0, 0, 0});

        auto textObject = Node("Text", fieldObject);
        // A margin of 20 on each side leaves the label 640 by 116 inside the 680 by 156 field.
        Stretch(textObject, 20);
        auto text = AddLabel(textObject, "", look::kAnswerSize, FontStyle::Bold,
                             HorizontalAlignment::Center, VerticalAlignment::Middle, {});
        // The answer stays on a single line, which the custom caret relies on: its height and
        // resting position are set for one line.
        text->SetWordWrap(false);
        text->SetCharacterSpacing(look::kAnswerSpacing);
        ThemeText(*listener, text, Role(&look::Palette::ink));
        field->SetTextComponent(text);

        // In the text label's own space: anchored at its centre, the bottom of the line below.
        auto caret = Node("CustomCaret", textObject);
        auto caretRect = platform::ui::RectOf(caret);
        caretRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The pivot is at the middle of the caret's foot, so a position names the point it stands
        // on. At -44 with a height of 84 it reaches from 44 below the label's centre to 40 above
        // it.
        caretRect->SetPivot({0.5f, 0});
        caretRect->SetSizeDelta({6, 84});
        caretRect->SetAnchoredPosition({0, -44});
        ThemeColor(*listener, AddImage(caret, nullptr, {1, 1, 1, 1}), Role(&look::Palette::accent));

        auto counter = Node("Counter", fieldObject);
        TopLeft(counter, 580, 8, 84, 40);
        auto counterText = AddLabel(counter, "0", 32, FontStyle::Normal, HorizontalAlignment::Right,
                                    VerticalAlignment::Middle, {});
        ThemeText(*listener, counterText, Role(&look::Palette::muted));

        auto send = Node("SendButton", root);
        // Spans 900 to 1040 across. The field ends at 720, and the gap between them holds the
        // booster, which is a template of its own.
        Centre(send, 970, 90, 140, 140);
        // Added before the face, so the waves are drawn behind the button and show only around it.
        auto waves = AddWaves(send, "Highlight", 140, *sprites, *listener);
        auto sendFace = Node("Face", send);
        Stretch(sendFace);
        // The Button component sits on "Face", not on "SendButton", so code that wants the clicks
        // has to look on the child.
        RoundButton(sendFace, *sprites, "send", *listener, &look::Palette::accent, 72);

        panel->wavesAnimator = waves;
        panel->customCaret = caretRect;
        // This and _levelText are the same object seen through two types: one gives the caret's
        // position, the other the plain input field. Replacing one without the other would split
        // text and caret.
        panel->inputFieldCaretPosition = field;
        panel->_levelText = field;
        return root;
      });
}

platform::assets::Template LevelHeaderTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template(
      "LevelInfoSetterKeyboard", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("LevelHeader", parent);
        Band(root, 40, 160);
        auto listener = root->AddComponent<DarkModeListener>();
        auto header = root->AddComponent<LevelInfoSetterKeyboard>();

        for (const char* name : {"SettingsButton", "SkipButton"}) {
          // Both buttons are built at the same spot, so only one should be active at a time. The
          // settings button starts active and the skip button inactive.
          bool skip = std::string(name) == "SkipButton";
          auto button = Node(name, root, !skip);
          Centre(button, 110, 80, 120, 120);
          // A fully transparent image takes the taps, which makes the whole 120 by 120 square
          // respond although the icon covers only 88 by 88.
          auto face = AddImage(button, nullptr, {0, 0, 0, 0}, true);
          face->SetRaycastTarget(true);
          button->AddComponent<platform::ui::Button>();
          auto glyph = Node("Icon", button);
          platform::ui::RectOf(glyph)->Place({0.5f, 0.5f}, {88, 88});
          ThemeColor(*listener, AddImage(glyph, sprites->Get(skip ? "skip" : "gear"), {1, 1, 1, 1}),
                     Role(&look::Palette::ink));
        }

        auto title = Node("LevelCounter", root);
        // Centred on the 1080-wide canvas and spanning 260 to 820, which ends exactly where the
        // health box begins (930 minus half of 220).
        Centre(title, 540, 80, 560, 100);
        header->_levelCounter =
            AddLabel(title, "", look::kLevelHeaderSize, FontStyle::Bold,
                     HorizontalAlignment::Center, VerticalAlignment::Middle, {});
        ThemeText(*listener, header->_levelCounter, Role(&look::Palette::ink));

        auto health = Node("Health", root);
        Centre(health, 930, 80, 220, 120);
        auto heart = Node("Heart", health);
        TopLeft(heart, 24, 16, 88, 88);
        ThemeSprite(*listener, AddImage(heart, nullptr, {1, 1, 1, 1}), *sprites, "heart");
        auto count = Node("Count", health);
        // Starts 12 units after the heart's right edge at 112. The number is left-aligned, so more
        // digits extend to the right and the heart stays in place.
        TopLeft(count, 124, 10, 96, 100);
        header->_health = AddLabel(count, "", look::kButtonSize, FontStyle::Bold,
                                   HorizontalAlignment::Left, VerticalAlignment::Middle, {});
        ThemeText(*listener, header->_health, Role(&look::Palette::ink));
        return root;
      });
}

platform::assets::Template EntryBlockerTemplate(std::shared_ptr<const WidgetSprites>) {
  return platform::assets::Template("GameUiBlocker", [](const std::shared_ptr<GameObject>& parent) {
    auto root = Node("GameUiBlocker", parent);
    Stretch(root);
    auto listener = root->AddComponent<DarkModeListener>();
    // The dimmer covers the parent and is a raycast target, so touches land on it rather than on
    // what lies beneath.
    ThemeColor(*listener, AddImage(root, nullptr, {1, 1, 1, 1}, /*raycast=*/true),
               Role(&look::Palette::dimmer));
    // On the same object as the image, so it receives the image's presses, and switching off its
    // owner removes the dimmer with it. The wait times stay at the component's defaults.
    root->AddComponent<GameUiBlocker>();
    return root;
  });
}

platform::assets::Template ButtonSimpleTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template(
      "ButtonSimple", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("ButtonSimple", parent);
        auto rect = platform::ui::RectOf(root);
        rect->Place({0.5f, 0.5f}, {920, 140});
        auto listener = root->AddComponent<DarkModeListener>();
        ThemeColor(*listener, AddSlicedImage(root, sprites->Get("pill"), {1, 1, 1, 1}, true),
                   Role(&look::Palette::accent));
        root->AddComponent<platform::ui::Button>();
        auto text = Node("Label", root);
        Stretch(text, 24);
        auto button = root->AddComponent<ButtonSimple>();
        // The label is white in both looks and is not given to the listener; only the pill behind
        // it follows the theme. The text stays empty until the button's user sets it.
        button->_label =
            AddLabel(text, "", look::kButtonSize, FontStyle::Bold, HorizontalAlignment::Center,
                     VerticalAlignment::Middle, {1, 1, 1, 1});
        return root;
      });
}

platform::assets::Template AdditionRootTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template(
      "AdditionRoot", [sprites](const std::shared_ptr<GameObject>& parent) {
        auto root = Node("AdditionRoot", parent);
        // The same band as the answer panel, so positions inside match the panel's: 810, 90 here
        // is the centre of the booster at 810, 1170 on the screen.
        Band(root, 1080, 180);
        auto listener = root->AddComponent<DarkModeListener>();
        auto addition = root->AddComponent<AdditionRoot>();
        // Around the booster, left of the send button.
        auto container = Node("WavesContainer", root);
        Centre(container, 810, 90, 140, 140);
        addition->parentAnimatorWaves = container;
        addition->animatorWaves = AddWaves(container, "Del", 140, *sprites, *listener);
        // Both point at the booster, one from each side.
        auto arrow = [&](const char* name, float x, const char* icon) {
          auto object = Node(name, root);
          Centre(object, x, 90, 72, 72);
          auto group = object->AddComponent<platform::ui::CanvasGroup>();
          // The arrows start transparent but active, so showing one takes only a change of its
          // group's alpha.
          group->SetAlpha(0);
          ThemeColor(*listener, AddImage(object, sprites->Get(icon), {1, 1, 1, 1}),
                     Role(&look::Palette::accent));
          return group;
        };
        // The arrows stand 120 to either side of the booster's centre at 810. Each is 72 wide, so
        // this one ends at 726, 14 short of the booster's left edge at 740.
        addition->arrowPull = arrow("ArrowPull", 690, "arrow_right");
        addition->arrowPush = arrow("ArrowPush", 930, "arrow_left");
        return root;
      });
}

void ShownWith::LateUpdate() {
  if (!follower || !leader || !follower->IsAlive() || !leader->IsAlive()) return;
  // Compares the objects' own flags, not their state in the hierarchy. In the booster the leader
  // is a child of the follower, so a hidden badge would otherwise make its text count as hidden
  // and never come back. SetActive is called only on a difference.
  if (follower->ActiveSelf() != leader->ActiveSelf()) follower->SetActive(leader->ActiveSelf());
}

platform::assets::Template BoosterTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template(
      "BoosterClue", [sprites](const std::shared_ptr<GameObject>& parent) {
        // Left of the send button in the answer panel's band; scaled about its centre.
        auto root = Node("BoosterClue", parent);
        // The booster is placed on the screen and not in the panel: the panel's band starts at
        // 1080 and is 180 high, so its middle is 1170. The width from 740 to 880 leaves 20 units
        // to the field and to the send button.
        Centre(root, 810, 1170, 140, 140);
        auto listener = root->AddComponent<DarkModeListener>();
        auto booster = root->AddComponent<BoosterClue>();
        booster->_rect = platform::ui::RectOf(root);
        booster->_opacityGroup = root->AddComponent<platform::ui::CanvasGroup>();
        ThemeColor(*listener, AddSlicedImage(root, sprites->Get("pill"), {1, 1, 1, 1}, true),
                   Role(&look::Palette::card));
        auto button = root->AddComponent<platform::ui::Button>();
        // The button belongs to the same object as the booster, so an owning capture would form a
        // cycle that keeps both in memory. The IsAlive check covers a booster that is destroyed
        // but still referenced.
        std::weak_ptr<BoosterClue> weak = booster;
        button->OnClick().Subscribe([weak] {
          if (auto target = weak.lock(); target && target->IsAlive()) target->OnUse();
        });

        auto bulb = Node("Bulb", root);
        platform::ui::RectOf(bulb)->Place({0.5f, 0.5f}, {100, 100});
        ThemeSprite(*listener, AddImage(bulb, nullptr, {1, 1, 1, 1}), *sprites, "bulb");

        auto badge = Node("Count", root);
        // Sits on the upper right corner and sticks out of the 140 square on purpose: it spans 90
        // to 150 across and -8 to 52 down.
        Centre(badge, 120, 22, 60, 60);
        ThemeColor(*listener, AddImage(badge, sprites->Get("dot"), {1, 1, 1, 1}),
                   Role(&look::Palette::booster));
        auto count = Node("Text", badge);
        Stretch(count);
        booster->_textCount = AddLabel(count, "", 36, FontStyle::Bold, HorizontalAlignment::Center,
                                       VerticalAlignment::Middle, {1, 1, 1, 1});
        // The badge shows with its number.
        auto shown = root->AddComponent<ShownWith>();
        // The component is on the root because it must keep running while the badge is inactive.
        // The booster's code can then switch just the number's object, and the badge follows in
        // the same frame's LateUpdate.
        shown->follower = badge;
        shown->leader = count;
        // Shares the badge's centre and starts inactive, so it can take the badge's place in that
        // corner.
        auto video = Node("Video", root, false);
        Centre(video, 120, 22, 68, 68);
        ThemeSprite(*listener, AddImage(video, nullptr, {1, 1, 1, 1}), *sprites, "video");
        booster->_iconVideo = video;
        return root;
      });
}

void RegisterWidgetTemplates(platform::assets::AssetCatalog& catalog,
                             const std::shared_ptr<const WidgetSprites>& sprites) {
  // Each template is stored under its identifier and shares the one sprite set. Nothing is built
  // here; the objects are made when a template is instantiated.
  catalog.RegisterTemplate(kClueViewTemplateGuid, ClueViewTemplate(sprites));
  catalog.RegisterTemplate(kCluePanelTemplateGuid, CluePanelTemplate(sprites));
  catalog.RegisterTemplate(kWinClueCardTemplateGuid, WinClueCardTemplate(sprites));
  catalog.RegisterTemplate(kWordsListTemplateGuid, WordsListTemplate(sprites));
  catalog.RegisterTemplate(kAnswerPanelTemplateGuid, AnswerPanelTemplate(sprites));
  catalog.RegisterTemplate(kLevelHeaderTemplateGuid, LevelHeaderTemplate(sprites));
  catalog.RegisterTemplate(kEntryBlockerTemplateGuid, EntryBlockerTemplate(sprites));
  catalog.RegisterTemplate(kButtonSimpleTemplateGuid, ButtonSimpleTemplate(sprites));
  catalog.RegisterTemplate(kAdditionRootTemplateGuid, AdditionRootTemplate(sprites));
  catalog.RegisterTemplate(kBoosterTemplateGuid, BoosterTemplate(sprites));
}

}  // namespace game_screen::widgets
