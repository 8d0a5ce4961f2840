// A press of its own on one object, as a key makes it: the events and their order as a finger's,
// reaching the object only where a finger at its centre would, the selection a press drops, and
// a held press that slides off when covered or is dropped when input goes off.

#include "platform/ui/object_press.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "ui_fixture.hpp"

namespace {
using namespace platform::ui;
using platform::core::GameObject;
using ui_testing::UiTest;
using Lines = std::vector<std::string>;

// Writes every pointer event it receives as "name:event:clicks".
class Recorder : public platform::core::Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  explicit Recorder(Lines* log) : log_(log) {}
  void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }

 private:
  void Add(const char* what, const PointerEventData& d) {
    log_->push_back(Owner()->Name() + ":" + what + ":" + std::to_string(d.click_count));
  }
  Lines* log_;
};

class UiObjectPress : public UiTest {
 protected:
  std::shared_ptr<GameObject> Target(const std::string& name,
                                     const std::shared_ptr<GameObject>& parent, float x, float y) {
    auto object = Box(name, parent, x, y, 100, 100);
    object->AddComponent<Image>();
    object->AddComponent<Recorder>(&log);
    return object;
  }
  Lines log;
};

TEST_F(UiObjectPress, ItSendsAFingersEventsInAFingersOrder) {
  auto key = Target("key", canvas, 100, 100);
  // The face is what the hit finds; the key above it takes the events.
  auto face = Box("face", key, 0, 0, 100, 100);
  face->AddComponent<Image>();
  auto press = ObjectPress::Begin(key);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->Data().pointer_id, ObjectPress::kPointerId);
  EXPECT_EQ(press->Data().pointer_current_raycast.game_object, face);
  press->Release();
  // Released once only; the finger stays until it lifts.
  press->Release();
  EXPECT_TRUE(press->IsOver());
  press->Lift();
  EXPECT_EQ(log, (Lines{"key:enter:0", "key:down:1", "key:up:1", "key:click:1", "key:exit:0"}));

  // A click while the finger stays down; the up comes, without a second click, when it lifts.
  log.clear();
  press = ObjectPress::Begin(key);
  press->Click();
  press->Click();
  press->Lift();
  EXPECT_EQ(log, (Lines{"key:enter:0", "key:down:1", "key:click:1", "key:up:1", "key:exit:0"}));
  // The mouse never moved: it is still over nothing.
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiObjectPress, ItReachesOnlyWhatAFingerAtTheCentreWouldReach) {
  auto key = Target("key", canvas, 100, 100);
  auto image = key->GetComponent<Image>();
  EXPECT_TRUE(ObjectPress::Reaches(key));
  struct Case {
    const char* what;
    std::function<void()> block;
    std::function<void()> undo;
  };
  std::shared_ptr<GameObject> cover;
  const std::vector<Case> cases = {
      {"covered by a later sibling", [&] { cover = Target("cover", canvas, 120, 120); },
       [&] { GameObject::Destroy(cover); }},
      {"its graphic out of hit-testing", [&] { image->SetRaycastTarget(false); },
       [&] { image->SetRaycastTarget(true); }},
      {"input switched off", [&] { events->SetEnabled(false); }, [&] { events->SetEnabled(true); }},
      {"hidden", [&] { key->SetActive(false); }, [&] { key->SetActive(true); }},
      {"in a group that blocks no raycasts",
       [&] { key->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
       [&] { GameObject::DestroyComponent(key->GetComponent<CanvasGroup>()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.block();
    EXPECT_FALSE(ObjectPress::Reaches(key));
    EXPECT_EQ(ObjectPress::Begin(key), nullptr);
    EXPECT_TRUE(log.empty());
    c.undo();
    EXPECT_TRUE(ObjectPress::Reaches(key));
  }
  // A cover that misses the centre leaves the key reachable.
  Target("corner", canvas, 160, 160);
  EXPECT_TRUE(ObjectPress::Reaches(key));
  EXPECT_FALSE(ObjectPress::Reaches(nullptr));
}

TEST_F(UiObjectPress, APressOnWhatCannotBeSelectedDropsTheSelection) {
  auto field_object = Box("field", canvas, 0, 1000, 800, 120);
  field_object->AddComponent<Image>();
  auto field = field_object->AddComponent<InputField>();
  field->Select();
  ASSERT_EQ(events->CurrentSelectedGameObject(), field_object);
  auto key = Target("key", canvas, 100, 100);
  ObjectPress::Begin(key)->Lift();
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(UiObjectPress, AHeldPressSlidesOffWhenCoveredAndIsDroppedWhenInputGoesOff) {
  auto object = Box("button", canvas, 100, 100, 100, 100);
  object->AddComponent<Image>();
  auto button = object->AddComponent<Button>();
  int clicks = 0;
  auto sub = button->OnClick().Subscribe([&] { ++clicks; });

  auto press = ObjectPress::Begin(object);
  EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Pressed);
  press->Follow();
  EXPECT_TRUE(press->IsOver());
  auto cover = Target("cover", canvas, 120, 120);
  press->Follow();
  EXPECT_FALSE(press->IsOver());
  EXPECT_EQ(button->CurrentState(), Selectable::SelectionState::Normal);
  // The release after sliding off clicks nothing.
  press->Lift();
  EXPECT_EQ(clicks, 0);
  GameObject::Destroy(cover);

  press = ObjectPress::Begin(object);
  events->SetEnabled(false);
  press->Follow();
  EXPECT_FALSE(press->IsOver());
  events->SetEnabled(true);
  press->Follow();
  press->Release();
  press->Lift();
  EXPECT_EQ(clicks, 0);
  ObjectPress::Begin(object)->Release();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
