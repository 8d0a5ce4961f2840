// The labels that templates carry: the application's version and the
// frame-rate meter.

#include "foundation/labels/labels.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"

namespace {

using platform::core::GameObject;

class LabelsComponents : public testing_support::EngineTest {
 protected:
  ~LabelsComponents() override { engine.reset(); }
};

TEST_F(LabelsComponents, AppVersionShowsTheVersionWithAV) {
  engine->App().version = "2.4.1";
  auto object = platform::ui::CreateUiObject("Version");
  auto label = object->AddComponent<platform::ui::Label>();
  object->AddComponent<foundation::labels::AppVersion>();
  EXPECT_EQ(label->Text(), "v2.4.1");
}

TEST_F(LabelsComponents, FpsTrackerShowsTheFirstReadingOnceItsTimeHasPassed) {
  auto object = platform::ui::CreateUiObject("Fps");
  auto label = object->AddComponent<platform::ui::Label>();
  object->AddComponent<foundation::labels::FpsTracker>();
  Step(29);
  EXPECT_EQ(label->Text(), "");
  Step(3);
  EXPECT_EQ(label->Text(), "FPS: 60");
}

TEST_F(LabelsComponents, FpsTrackerRoundsHalvesToEven) {
  // 2 s of frames with times exact in binary: 58.5 and 59.5 frames a
  // second. No other frame runs first, so every sum stays exact.
  struct Case {
    int frames;
    const char* shown;
  };
  const Case cases[] = {{117, "FPS: 58"}, {119, "FPS: 60"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    auto object = platform::ui::CreateUiObject("Fps");
    auto label = object->AddComponent<platform::ui::Label>();
    object->AddComponent<foundation::labels::FpsTracker>()->refreshRate = 2;
    const double small = 1.0 / 64;
    for (int i = 0; i < c.frames - 1; ++i) engine->StepFrame(small);
    engine->StepFrame(2.0 - small * (c.frames - 1));
    EXPECT_EQ(label->Text(), "");
    engine->StepFrame(small);
    EXPECT_EQ(label->Text(), c.shown);
    GameObject::Destroy(object);
  }
}

}  // namespace
