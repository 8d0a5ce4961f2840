// Toggles in a group, driven by taps on the real widget tree: one on at a
// time, the one that is on stays on unless switching off is allowed, and the
// group lists the toggles that are enabled.

#include "platform/ui/toggle_group.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.hpp"

namespace {
using namespace platform::ui;
using platform::core::GameObject;

class UiToggleGroup : public ui_testing::UiTest {
 protected:
  UiToggleGroup() {
    group = Box("group", canvas, 0, 0, 1080, 200)->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      auto object =
          Box("option" + std::to_string(i), group->Owner(), 100.0f + 300.0f * i, 0, 200, 200);
      object->AddComponent<Image>();
      auto toggle = object->AddComponent<Toggle>();
      toggle->SetGroup(group);
      subs.push_back(toggle->OnValueChanged().Subscribe(
          [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); }));
      toggles.push_back(toggle);
    }
  }
  // The middle of option i, in UI pixels.
  void TapOption(int i) { Tap(200.0f + 300.0f * i, 100); }
  std::vector<bool> States() const {
    std::vector<bool> out;
    for (const auto& toggle : toggles) out.push_back(toggle->IsOn());
    return out;
  }

  std::shared_ptr<ToggleGroup> group;
  std::vector<std::shared_ptr<Toggle>> toggles;
  std::vector<std::string> changes;
  std::vector<platform::core::DisposablePtr> subs;
};

TEST_F(UiToggleGroup, KeepsOneToggleOnAtATime) {
  EXPECT_EQ(group->RegisteredToggles(), toggles);
  TapOption(0);
  TapOption(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  // The others go off before the new one announces itself.
  EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
  // The one that is on stays on.
  TapOption(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(group->AnyTogglesOn());

  group->allowSwitchOff = true;
  TapOption(2);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(group->AnyTogglesOn());

  changes.clear();
  toggles[0]->SetIsOnWithoutNotify(true);
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(changes.empty());
}

TEST_F(UiToggleGroup, ListsTheTogglesThatAreEnabledInTheGroup) {
  toggles[1]->Owner()->SetActive(false);
  EXPECT_EQ(group->RegisteredToggles(),
            (std::vector<std::shared_ptr<Toggle>>{toggles[0], toggles[2]}));
  // A toggle out of the list is not switched off by the others.
  toggles[1]->SetIsOn(true);
  TapOption(0);
  EXPECT_TRUE(toggles[1]->IsOn());
  toggles[1]->SetIsOnWithoutNotify(false);
  toggles[1]->Owner()->SetActive(true);
  EXPECT_EQ(group->RegisteredToggles(),
            (std::vector<std::shared_ptr<Toggle>>{toggles[0], toggles[2], toggles[1]}));

  // Joining another group while on turns that group's other toggle off.
  auto other = Box("other", canvas, 0, 400, 1080, 200)->AddComponent<ToggleGroup>();
  auto lone = Box("lone", other->Owner(), 0, 0, 200, 200)->AddComponent<Toggle>();
  lone->SetGroup(other);
  lone->SetIsOn(true);
  toggles[0]->SetGroup(other);
  EXPECT_FALSE(lone->IsOn());
  EXPECT_EQ(other->RegisteredToggles(), (std::vector<std::shared_ptr<Toggle>>{lone, toggles[0]}));
  EXPECT_EQ(group->RegisteredToggles(),
            (std::vector<std::shared_ptr<Toggle>>{toggles[2], toggles[1]}));

  GameObject::Destroy(toggles[2]->Owner());
  toggles[1]->SetGroup(nullptr);
  EXPECT_TRUE(group->RegisteredToggles().empty());
}

}  // namespace
