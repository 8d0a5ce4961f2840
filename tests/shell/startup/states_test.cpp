// Start-up steps whose callbacks can come after the chain has dropped them:
// the update prompt's close and the social SDK's answer reach a step that is
// gone without touching it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/data/data_provider.hpp"
#include "platform/task/cancellation.hpp"
#include "shell/startup/states/startup_states.hpp"
#include "support/engine_fixture.hpp"

namespace {

using namespace shell::startup;

class CountingPreloader final : public IPreloader {
 public:
  const platform::rx::IReadOnlyReactiveProperty<float>& Progress() const override {
    return progress;
  }
  void UpdateProgress() override { ++reports; }
  platform::rx::ReactiveProperty<float> progress{0.0f};
  int reports = 0;
};

class KeptClose final : public shell::update_prompt::ICommonPopupMediator {
 public:
  void InitUpdatePopupData(std::shared_ptr<const game::data::UpdatePopupSettings>) override {}
  bool TryShowUpdatePopup(std::function<void()> onClose) override {
    this->onClose = std::move(onClose);
    return true;
  }
  std::function<void()> onClose;
};

class StartupSteps : public testing_support::EngineTest {
 protected:
  std::shared_ptr<CountingPreloader> preloader = std::make_shared<CountingPreloader>();
  platform::task::CancellationTokenSource cancel;
};

TEST_F(StartupSteps, TheUpdatePromptsCloseAfterTheStepIsGoneTouchesNothing) {
  auto mediator = std::make_shared<KeptClose>();
  auto state = std::make_shared<states::UpdatePopupState>(
      preloader, std::make_shared<game::data::DataProvider>(), mediator);
  std::weak_ptr<states::UpdatePopupState> weak = state;
  auto pass = state->Thru(cancel.Token());
  state.reset();
  Step(5);
  EXPECT_FALSE(pass.IsCompleted()) << "a shown prompt holds the step";

  // The chain goes away while the prompt is still up.
  cancel.Cancel();
  Step(2);
  EXPECT_TRUE(pass.IsCanceled());
  pass = {};
  EXPECT_TRUE(weak.expired());
  ASSERT_TRUE(mediator->onClose);
  mediator->onClose();
  Step(2);
  EXPECT_EQ(preloader->reports, 0);
}

TEST_F(StartupSteps, TheSocialSdksLateAnswerReachesAStepThatIsGone) {
  platform::sdk::SocialSdk sdk;
  sdk.ScriptInit(platform::sdk::SocialSdk::InitOutcome::Succeeds, 10);
  auto state = std::make_shared<states::FacebookInitState>(preloader, sdk);
  std::weak_ptr<states::FacebookInitState> weak = state;
  auto pass = state->Thru(cancel.Token());
  state.reset();
  cancel.Cancel();
  Step(2);
  pass = {};
  EXPECT_TRUE(weak.expired());
  Step(20);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.Calls(), std::vector<std::string>{"Init"})
      << "no activation for a step that is gone";
}

TEST_F(StartupSteps, EachStepWithTheBaseWaitTakesAFrameEvenWhenNothingWaits) {
  auto state = std::make_shared<states::IdfaState>(preloader);
  auto pass = state->Thru(cancel.Token());
  EXPECT_FALSE(pass.IsCompleted());
  Step();
  EXPECT_TRUE(pass.IsCompletedSuccessfully());
  EXPECT_EQ(preloader->reports, 1);
}

}  // namespace
