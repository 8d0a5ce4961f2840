// The UI event system: hit-testing in draw order, groups and canvases, the
// order of pointer events with the mouse as a finger (nothing hovered without
// a press, everything left at the release), click counts, switching it off,
// buttons, toggles, the input field's caret, and hit-testing only after a
// change.

#include "platform/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_fixture.hpp"

namespace {
using namespace platform::ui;
using platform::core::GameObject;
using ui_testing::UiTest;

// Writes every pointer event it receives as "name:event:clicks".
class Recorder : public platform::core::Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override {
    Add("up", d);
    // The object under the pointer at the release, for slide-to-select.
    auto over = d.pointer_current_raycast.game_object;
    released_over = over ? over->Name() : "";
  }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }
  std::string released_over;

 private:
  void Add(const char* what, const PointerEventData& d) {
    log_->push_back(Owner()->Name() + ":" + what + ":" + std::to_string(d.click_count));
  }
  std::vector<std::string>* log_;
};

using Lines = std::vector<std::string>;

class UiEventSystem : public UiTest {
 protected:
  // An image that records its events, placed in the canvas (y up).
  std::shared_ptr<GameObject> Target(const std::string& name,
                                     const std::shared_ptr<GameObject>& parent, float x, float y,
                                     float w, float h) {
    auto object = Box(name, parent, x, y, w, h);
    object->AddComponent<Image>();
    object->AddComponent<Recorder>(&log);
    return object;
  }
  Lines log;
};

TEST_F(UiEventSystem, TheTopmostTargetInDrawOrderGetsThePress) {
  auto under = Target("under", canvas, 100, 100, 400, 400);
  auto over = Target("over", canvas, 200, 200, 400, 400);
  EXPECT_EQ(RaycastTopmost({300, 300})->game_object, over);
  EXPECT_EQ(RaycastTopmost({150, 150})->game_object, under);
  EXPECT_FALSE(RaycastTopmost({50, 50}).has_value());
  // Moving the lower one last among its siblings puts it on top.
  under->SetSiblingIndex(1);
  EXPECT_EQ(RaycastTopmost({300, 300})->game_object, under);
  // A graphic switched out of hit-testing lets the pointer through.
  under->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(RaycastTopmost({300, 300})->game_object, over);
  auto all = RaycastAll({300, 300});
  ASSERT_EQ(all.size(), 1u);
  // Inactive objects and disabled graphics are never hit.
  over->GetComponent<Image>()->SetEnabled(false);
  EXPECT_FALSE(RaycastTopmost({300, 300}).has_value());
}

TEST_F(UiEventSystem, GroupsThatDoNotBlockRaycastsAndHigherCanvasesDecide) {
  auto panel = Target("panel", canvas, 0, 0, 1080, 1920);
  auto popup = Box("popup", canvas, 0, 0, 1080, 1920);
  auto group = popup->AddComponent<CanvasGroup>();
  Target("blocker", popup, 0, 0, 1080, 1920);
  EXPECT_EQ(RaycastTopmost({500, 500})->game_object->Name(), "blocker");
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(RaycastTopmost({500, 500})->game_object, panel);
  // A transparent group still blocks while it blocks raycasts.
  group->SetBlocksRaycasts(true);
  group->SetAlpha(0);
  EXPECT_EQ(RaycastTopmost({500, 500})->game_object->Name(), "blocker");

  auto overlay = CreateCanvas("Overlay");
  overlay->GetComponent<Canvas>()->SetSortOrder(5);
  Target("curtain", overlay, 0, 0, 1080, 1920);
  EXPECT_EQ(RaycastTopmost({500, 500})->game_object->Name(), "curtain");
  // Without a raycaster a canvas is drawn but not touched.
  platform::core::GameObject::DestroyComponent(overlay->GetComponent<GraphicRaycaster>());
  EXPECT_EQ(RaycastTopmost({500, 500})->game_object->Name(), "blocker");
}

TEST_F(UiEventSystem, EnterDownUpClickAndExitInOrder) {
  Target("a", canvas, 100, 100, 100, 100);
  // A mouse without its button is a finger off the screen: it is over nothing.
  MoveTo(150, 150, false);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(events->IsPointerOverGameObject());
  MoveTo(150, 150, true);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  // The finger lifts: the object hears it leave in the same frame.
  MoveTo(160, 160, false);
  EXPECT_EQ(log, (Lines{"a:enter:0", "a:down:1", "a:up:1", "a:click:1", "a:exit:0"}));
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiEventSystem, HoverWithoutAPressTellsNobody) {
  Target("a", canvas, 0, 0, 100, 100);
  Target("b", canvas, 100, 0, 100, 100);
  for (float x : {50.0f, 150.0f, 50.0f, 900.0f}) MoveTo(x, 50, false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(events->Pointer().pointer_current_raycast.game_object, nullptr);
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiEventSystem, EventsGoToTheNearestAncestorThatTakesThem) {
  auto key = Target("key", canvas, 100, 100, 200, 200);
  auto face = Box("face", key, 0, 0, 200, 200);
  auto letter = face->AddComponent<Image>();
  MoveTo(150, 150, true);
  EXPECT_EQ(events->Pointer().pointer_enter, face);
  MoveTo(150, 150, false);
  // The key receives everything its child's graphic was hit for; enter
  // comes to each object on the way.
  EXPECT_EQ(log, (Lines{"key:enter:0", "key:down:1", "key:up:1", "key:click:1", "key:exit:0"}));
}

TEST_F(UiEventSystem, QuickPressesOnOneObjectCountUp) {
  Target("a", canvas, 0, 0, 100, 100);
  Target("b", canvas, 200, 0, 100, 100);
  Tap(50, 50);
  Tap(50, 50);
  Tap(50, 50);
  log.clear();
  // Slower than the multi-click time starts again at 1.
  engine->StepSeconds(0.5);
  Tap(50, 50);
  EXPECT_EQ(log, (Lines{"a:enter:0", "a:down:1", "a:up:1", "a:click:1", "a:exit:0"}));
  Tap(50, 50);
  EXPECT_EQ(log[6], "a:down:2");
  log.clear();
  // Another object starts its own count.
  Tap(250, 50);
  EXPECT_EQ(log, (Lines{"b:enter:0", "b:down:1", "b:up:1", "b:click:1", "b:exit:0"}));
  EXPECT_EQ(events->Pointer().click_count, 0);
}

TEST_F(UiEventSystem, SlidingAwayReleasesToThePressOriginWithoutAClick) {
  auto a = Target("A", canvas, 0, 0, 100, 100);
  auto s = Target("S", canvas, 100, 0, 100, 100);
  MoveTo(50, 50, true);
  MoveTo(150, 50, true);
  MoveTo(150, 50, false);
  // While the press runs the click count is not 0, so S can tell a finger
  // sliding in from a pointer merely passing over.
  EXPECT_EQ(log, (Lines{"A:enter:0", "A:down:1", "A:exit:1", "S:enter:1", "A:up:1", "S:exit:0"}));
  EXPECT_EQ(a->GetComponent<Recorder>()->released_over, "S");
  EXPECT_EQ(events->Pointer().pointer_press, nullptr);
}

TEST_F(UiEventSystem, SwitchedOffTheSystemSendsNothingAndDropsThePress) {
  Target("a", canvas, 0, 0, 100, 100);
  MoveTo(50, 50, true);
  log.clear();
  events->SetEnabled(false);
  // The hovered object hears the pointer leave; the press ends silently.
  EXPECT_EQ(log, (Lines{"a:exit:0"}));
  log.clear();
  MoveTo(50, 50, false);
  MoveTo(60, 60, true);
  MoveTo(60, 60, false);
  EXPECT_TRUE(log.empty());

  // Held down across the switch, the button is not a new press.
  MoveTo(60, 60, true);
  events->SetEnabled(true);
  MoveTo(60, 60, true);
  MoveTo(60, 60, false);
  EXPECT_EQ(log, (Lines{"a:enter:0", "a:exit:0"}));
  log.clear();
  Tap(60, 60);
  EXPECT_EQ(log, (Lines{"a:enter:0", "a:down:1", "a:up:1", "a:click:1", "a:exit:0"}));
}

TEST_F(UiEventSystem, OnlyTheCurrentEventSystemDispatches) {
  auto second = GameObject::Create("Second")->AddComponent<EventSystem>();
  Target("a", canvas, 0, 0, 100, 100);
  Tap(50, 50);
  EXPECT_EQ(log, (Lines{"a:enter:0", "a:down:1", "a:up:1", "a:click:1", "a:exit:0"}));
  EXPECT_EQ(EventSystem::Current(), events);
  // With the first switched off, the second takes over.
  events->SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), second);
  log.clear();
  Tap(50, 50);
  EXPECT_EQ(log, (Lines{"a:enter:0", "a:down:1", "a:up:1", "a:click:1", "a:exit:0"}));
}

TEST_F(UiEventSystem, ButtonsClickOnlyWhileInteractableAndTintByState) {
  auto object = Box("button", canvas, 0, 0, 200, 100);
  auto image = object->AddComponent<Image>();
  auto button = object->AddComponent<Button>();
  int clicks = 0;
  auto sub = button->OnClick().Subscribe([&] { ++clicks; });
  Tap(50, 50);
  EXPECT_EQ(clicks, 1);

  MoveTo(50, 50, true);
  engine->StepSeconds(0.2);
  EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Pressed);
  EXPECT_EQ(image->Tint(), button->Colors().pressed);
  MoveTo(50, 50, false);
  engine->StepSeconds(0.2);
  // The lifted finger leaves no highlight behind.
  EXPECT_EQ(image->Tint(), button->Colors().normal);

  button->SetInteractable(false);
  Tap(50, 50);
  EXPECT_EQ(clicks, 2);
  button->SetInteractable(true);
  object->AddComponent<CanvasGroup>()->SetInteractable(false);
  Tap(50, 50);
  EXPECT_EQ(clicks, 2);
  engine->StepSeconds(0.2);
  EXPECT_EQ(image->Tint(), button->Colors().disabled);
  // A switched-off component stops reacting and keeps its look.
  object->GetComponent<CanvasGroup>()->SetInteractable(true);
  button->SetEnabled(false);
  Tap(50, 50);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventSystem, TogglesFlipAndShowTheirCheckmark) {
  auto object = Box("toggle", canvas, 0, 0, 100, 100);
  object->AddComponent<Image>();
  auto check = Box("check", object, 0, 0, 100, 100)->AddComponent<Image>();
  check->SetRaycastTarget(false);
  auto toggle = object->AddComponent<Toggle>();
  toggle->SetGraphic(check);
  std::vector<bool> values;
  auto sub = toggle->OnValueChanged().Subscribe([&](bool on) { values.push_back(on); });
  EXPECT_FALSE(check->Enabled());
  Tap(50, 50);
  Tap(50, 50);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->Enabled());
  EXPECT_EQ(values.size(), 2u);
}

TEST_F(UiEventSystem, APressOnTheFieldPlacesItsCaretAndFocusesIt) {
  auto field_object = Box("field", canvas, 100, 100, 800, 120);
  field_object->AddComponent<Image>();
  auto field = field_object->AddComponent<InputField>();
  auto text = Box("text", field_object, 0, 0, 800, 120);
  auto label = text->AddComponent<Label>();
  label->SetFontSize(48);
  field->SetTextComponent(label);
  field->SetText("C<color=#e13939ff>A</color>T");
  EXPECT_EQ(label->Text(), field->Text());
  std::vector<std::string> changes;
  int selected = 0;
  auto s1 = field->OnSelected().Subscribe([&] { ++selected; });

  // Between A and T: after the tag, so typing there lands after the A.
  float between = label->CaretLocalPosition(2).x;
  Tap(100 + between + 1, 160);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(field->StringPosition(), Utf8Length("C<color=#e13939ff>A</color>"));
  Tap(100 + 790, 160);
  EXPECT_EQ(field->StringPosition(), field->TextLength());

  // The caret is drawn at the character under the string position.
  Rect caret = field->CaretLocalRect();
  EXPECT_NEAR(caret.x + caret.width / 2, label->CaretLocalPosition(3).x, 1e-4);
  field->SetCaretWidth(6);
  EXPECT_FLOAT_EQ(field->CaretLocalRect().width, 6);

  // The position is clamped when set and when the text shrinks.
  field->SetStringPosition(-3);
  EXPECT_EQ(field->StringPosition(), 0);
  field->SetStringPosition(500);
  field->SetText("AB");
  EXPECT_EQ(field->StringPosition(), 2);

  // Pressing anything else takes the focus away.
  Target("elsewhere", canvas, 0, 1000, 100, 100);
  Tap(50, 1050);
  EXPECT_FALSE(field->IsFocused());

  field->SetInteractable(false);
  Tap(150, 160);
  EXPECT_FALSE(field->IsFocused());
}

// An image that counts how often the pointer's hit-test asks it.
class CountingImage : public Image {
 public:
  bool HitTest(Vector2 local, const Rect& rect) const override {
    ++tests;
    return Image::HitTest(local, rect);
  }
  mutable int tests = 0;
};

TEST_F(UiEventSystem, TheTreeIsHitTestedOnlyWhenThePointerMovedOrTheTreeChanged) {
  auto object = Box("Key", canvas, 100, 100, 200, 200);
  auto image = object->AddComponent<CountingImage>();
  auto other = Box("Other", canvas, 600, 600, 100, 100);
  // Away from the pointer, asked by every hit-test of the tree.
  auto probe = Box("Probe", canvas, 900, 1700, 50, 50)->AddComponent<CountingImage>();
  int clicks = 0;
  auto sub = object->AddComponent<Button>()->OnClick().Subscribe([&] { ++clicks; });
  // A pointer without a press touches nothing, so nothing is hit-tested.
  MoveTo(150, 150, false);
  MoveTo(160, 150, false);
  EXPECT_EQ(probe->tests, 0);

  MoveTo(150, 150, true);
  ASSERT_EQ(image->tests, 1);
  ASSERT_EQ(probe->tests, 1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Step(5);
  EXPECT_EQ(image->tests, 1);

  // Nothing that can move what lies under the pointer: no hit-test.
  image->SetColor({1, 0, 0, 1});
  image->SetTint({0.5f, 0.5f, 0.5f, 1});
  Step();
  EXPECT_EQ(image->tests, 1);

  // The release where the finger rests still clicks, from the hit found
  // before.
  MoveTo(150, 150, false);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->tests, 1);

  // The finger moves; then the tree changes under a finger at rest.
  MoveTo(150, 150, true);
  int before = image->tests;
  MoveTo(160, 150, true);
  EXPECT_EQ(image->tests, before + 1);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"rectangle moved",
       [&] {
         RectOf(other)->SetAnchoredPosition({620, 600});
       }},
      {"object hidden", [&] { other->SetActive(false); }},
      {"object added", [&] { Box("New", canvas, 0, 0, 10, 10); }},
      {"raycast target", [&] { image->SetRaycastTarget(false); }},
      {"raycast target back", [&] { image->SetRaycastTarget(true); }},
      {"screen resized", [&] { Screen::SetSize(1080, 1900); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    int count = probe->tests;
    change.apply();
    Step();
    EXPECT_GT(probe->tests, count);
    // A layout that follows the change moves things once more at most.
    Step();
    count = probe->tests;
    Step(2);
    EXPECT_EQ(probe->tests, count);
  }
  // A hit-test skipped over a target taken away would be stale: it is not.
  image->SetRaycastTarget(false);
  Step();
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

}  // namespace
