// The global UI input switch and its installer.

#include "foundation/input/ui_input_switch.hpp"

#include <gtest/gtest.h>

#include "foundation/input/input_core_installer.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"

namespace {

using foundation::input::IUiInputSwitch;
using foundation::input::UiInputSwitch;
using platform::core::GameObject;

class InputUiInputSwitch : public testing_support::EngineTest {
 protected:
  InputUiInputSwitch() {
    platform::ui::Screen::SetSize(1080, 1920);
    container = platform::di::Container::CreateRoot();
  }
  ~InputUiInputSwitch() override {
    container->Dispose();
    engine.reset();
  }

  std::shared_ptr<platform::di::Container> container;
};

TEST_F(InputUiInputSwitch, TurnsTheEventSystemOffAndOnAndTheLastCallWins) {
  auto object = GameObject::Create("Input");
  auto events = object->AddComponent<platform::ui::EventSystem>();
  auto input = object->AddComponent<UiInputSwitch>();

  input->DisableInput();
  input->DisableInput();
  EXPECT_FALSE(events->Enabled());
  EXPECT_EQ(platform::ui::EventSystem::Current(), nullptr);
  input->EnableInput();
  EXPECT_TRUE(events->Enabled());
  input->EnableInput();
  input->DisableInput();
  EXPECT_FALSE(events->Enabled());
}

TEST_F(InputUiInputSwitch, ThePointerQueriesAskItsEventSystem) {
  auto canvas = platform::ui::CreateCanvas("Canvas");
  auto target = platform::ui::CreateUiObject("Target", canvas);
  platform::ui::RectOf(target)->Stretch();
  target->AddComponent<platform::ui::Image>();
  auto object = GameObject::Create("Input");
  object->AddComponent<platform::ui::EventSystem>();
  auto input = object->AddComponent<UiInputSwitch>();

  EXPECT_FALSE(input->IsPointerOverObject(0));
  // The mouse is over something only as a finger on the screen is: with its button held.
  engine->Pointer().position = {540, 960};
  Step();
  EXPECT_FALSE(input->IsPointerOverObject(0));
  engine->Pointer().primary_down = true;
  Step();
  EXPECT_TRUE(input->IsPointerOverObject(0));
  auto event = input->NewPointerEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->event_system.lock(), object->GetComponent<platform::ui::EventSystem>());
}

TEST_F(InputUiInputSwitch, TheInstallerMakesTheSwitchAtOnceFromItsTemplateForTheWholeRun) {
  int built = 0;
  platform::assets::Template input_template("InputTemplate",
                                            [&built](const std::shared_ptr<GameObject>& parent) {
                                              ++built;
                                              auto root = GameObject::Create("Input root", parent);
                                              root->AddComponent<platform::ui::EventSystem>();
                                              root->AddComponent<UiInputSwitch>();
                                              return root;
                                            });
  foundation::input::InputCoreInstaller installer(input_template);
  EXPECT_TRUE(installer.IsInstallOnAppContext());
  EXPECT_EQ(installer.Order(), 1);
  installer.InstallBindings(*container);
  container->Start();
  EXPECT_EQ(built, 1);

  auto input = container->Resolve<IUiInputSwitch>();
  EXPECT_EQ(container->Resolve<IUiInputSwitch>(), input);
  auto component = std::dynamic_pointer_cast<UiInputSwitch>(input);
  ASSERT_NE(component, nullptr);
  auto events = component->Owner()->GetComponent<platform::ui::EventSystem>();
  EXPECT_EQ(platform::ui::EventSystem::Current(), events);

  engine->RegisterScene(1, "Next", [] {});
  engine->LoadScene(1);
  Step();
  EXPECT_TRUE(component->IsAlive());
  input->DisableInput();
  EXPECT_FALSE(events->Enabled());
}

TEST_F(InputUiInputSwitch, TheDefaultTemplateCarriesAnEventSystem) {
  foundation::input::InputCoreInstaller().InstallBindings(*container);
  container->Start();
  auto component = std::dynamic_pointer_cast<UiInputSwitch>(container->Resolve<IUiInputSwitch>());
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->Owner()->Name(), "UiInputSwitch");
  EXPECT_NE(component->Owner()->GetComponent<platform::ui::EventSystem>(), nullptr);
}

}  // namespace
