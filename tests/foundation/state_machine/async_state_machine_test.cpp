// The asynchronous state machine: recording states and triggers, synchronous
// and frame-loop chains, new and cached states, unbound triggers and the
// assert, failures, triggers during a transition, and teardown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/state_machine/async_state_machine.hpp"
#include "foundation/state_machine/async_state_machine_installer.hpp"
#include "foundation/state_machine/state_binder.hpp"
#include "foundation/state_machine/state_trigger_dispatcher.hpp"
#include "platform/di/container.hpp"
#include "platform/task/awaiters.hpp"
#include "support/engine_fixture.hpp"

namespace {
using namespace foundation::state_machine;
using platform::core::LogLevel;
using platform::di::Container;
using platform::task::CancellationToken;
using platform::task::Task;
using platform::task::TaskCompletionSource;
using testing_support::EngineTest;

// What the states did, in order; bound in the container so states receive it
// the way real states receive their services.
struct Journal {
  std::string name = "root";
  std::vector<std::string> lines;
  std::vector<StateTypeId> prev_types;
  // The serial number of the state object behind each ThruA and Enter line:
  // objects are told apart by when they were made, never by their address,
  // which a freed object hands on to the next one.
  std::vector<int> objects;
  int states_made = 0;
  // Gates that make Exit and Thru wait until a test opens them.
  std::shared_ptr<TaskCompletionSource<void>> exit_gate;
  std::shared_ptr<TaskCompletionSource<void>> thru_gate;
  bool fail_in_thru = false;
  double thru_delay = 0;
};

struct StartTrigger : BaseStateTrigger {
  int payload = 7;
};
struct OtherTrigger : BaseStateTrigger {};
struct DerivedTrigger : StartTrigger {};

template <class Self, class TTrigger>
class Recording : public TransitionState<TTrigger> {
 public:
  static std::shared_ptr<Self> Create(platform::di::Resolver& r) {
    auto s = std::make_shared<Self>();
    s->journal = r.Resolve<Journal>();
    s->serial = ++s->journal->states_made;
    return s;
  }
  std::shared_ptr<Journal> journal;
  int serial = 0;
};

template <class TTrigger>
class ThruA : public Recording<ThruA<TTrigger>, TTrigger> {
 public:
  Task<void> Thru(CancellationToken) override { return Run(this->journal, this); }
  static Task<void> Run(std::shared_ptr<Journal> j, ThruA* self) {
    j->lines.push_back("ThruA@" + j->name);
    j->prev_types.push_back(self->PrevStateType());
    j->objects.push_back(self->serial);
    if (j->thru_delay > 0) co_await platform::task::Delay(j->thru_delay);
    if (j->thru_gate) co_await j->thru_gate->GetTask();
    if (j->fail_in_thru) throw std::runtime_error("thru failed");
  }
};

template <class TTrigger>
class ThruB : public Recording<ThruB<TTrigger>, TTrigger> {
 public:
  Task<void> Thru(CancellationToken) override { return Run(this->journal, this); }
  static Task<void> Run(std::shared_ptr<Journal> j, ThruB* self) {
    j->lines.push_back("ThruB");
    j->prev_types.push_back(self->PrevStateType());
    if (j->thru_delay > 0) co_await platform::task::Delay(j->thru_delay);
  }
};

template <class TTrigger>
class ThruC : public Recording<ThruC<TTrigger>, TTrigger> {
 public:
  Task<void> Thru(CancellationToken) override { return Run(this->journal, this); }
  static Task<void> Run(std::shared_ptr<Journal> j, ThruC* self) {
    j->lines.push_back("ThruC");
    j->prev_types.push_back(self->PrevStateType());
    if (j->thru_delay > 0) co_await platform::task::Delay(j->thru_delay);
  }
};

template <class TTrigger>
class Resting : public BaseGameState<TTrigger> {
 public:
  static std::shared_ptr<Resting> Create(platform::di::Resolver& r) {
    auto s = std::make_shared<Resting>();
    s->journal = r.Resolve<Journal>();
    s->serial = ++s->journal->states_made;
    return s;
  }
  void Enter() override {
    journal->lines.push_back("Enter@" + journal->name);
    journal->prev_types.push_back(this->PrevStateType());
    journal->objects.push_back(serial);
    if (auto t = std::dynamic_pointer_cast<StartTrigger>(this->TriggerInfo()))
      journal->lines.push_back("payload " + std::to_string(t->payload));
  }
  Task<void> Exit(CancellationToken) override {
    journal->lines.push_back("Exit");
    return journal->exit_gate ? journal->exit_gate->GetTask() : platform::task::CompletedTask();
  }
  std::shared_ptr<Journal> journal;
  int serial = 0;
};

using A = ThruA<StartTrigger>;
using B = ThruB<StartTrigger>;
using C = ThruC<StartTrigger>;
using Target = Resting<StartTrigger>;
using OtherTarget = Resting<OtherTrigger>;

class StateMachineTest : public EngineTest {
 protected:
  StateMachineTest() {
    root = Container::CreateRoot();
    root->BindInstance(journal);
    AsyncStateMachineInstaller().InstallBindings(*root);
  }
  void TearDown() override {
    if (root) root->Dispose();
    engine.reset();
  }
  std::shared_ptr<IStateTriggerDispatcher> Dispatcher(Container& c) {
    return c.Resolve<IStateTriggerDispatcher>();
  }

  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<Container> root;
};

TEST_F(StateMachineTest, SynchronousChainCompletesInsideDispatchWithPreviousTypes) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)
      ->ThruState<A>(StateCreationType::AsNew)
      .ThruState<B>(StateCreationType::AsNew)
      .ToState<Target>(StateCreationType::AsNew);
  Dispatcher(*root)->Dispatch<StartTrigger>();

  // The first dispatch leaves no state, so no Exit and no previous type.
  EXPECT_EQ(journal->lines,
            (std::vector<std::string>{"ThruA@root", "ThruB", "Enter@root", "payload 7"}));
  ASSERT_EQ(journal->prev_types.size(), 3u);
  EXPECT_EQ(journal->prev_types[0], std::nullopt);
  EXPECT_EQ(journal->prev_types[1], std::type_index(typeid(A)));
  EXPECT_EQ(journal->prev_types[2], std::type_index(typeid(B)));

  // The second dispatch leaves the target: its Exit first, and A sees it.
  journal->lines.clear();
  journal->prev_types.clear();
  Dispatcher(*root)->Dispatch<StartTrigger>();
  EXPECT_EQ(journal->lines.front(), "Exit");
  EXPECT_EQ(journal->prev_types[0], std::type_index(typeid(Target)));
}

TEST_F(StateMachineTest, BindingWithoutTransitionsAwaitsExitThenEnters) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)->ToState<Target>(StateCreationType::AsNew);
  StateExtension::BindStateTrigger<OtherTrigger>(*root)->ToState<OtherTarget>(
      StateCreationType::AsNew);
  auto dispatcher = Dispatcher(*root);
  dispatcher->Dispatch<StartTrigger>();
  journal->exit_gate = std::make_shared<TaskCompletionSource<void>>();
  journal->lines.clear();
  journal->prev_types.clear();

  dispatcher->Dispatch<OtherTrigger>();  // returns while Exit waits
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Exit"}));
  journal->exit_gate->TrySetResult();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Exit", "Enter@root"}));
  EXPECT_EQ(journal->prev_types.back(), std::type_index(typeid(Target)));
}

TEST_F(StateMachineTest, AsNewMakesFreshObjectsAndAsCachedReusesThem) {
  struct Case {
    StateCreationType creation;
    bool same;
  };
  for (Case c : {Case{StateCreationType::AsNew, false}, Case{StateCreationType::AsCached, true}}) {
    auto container = Container::CreateRoot();
    auto j = std::make_shared<Journal>();
    container->BindInstance(j);
    AsyncStateMachineInstaller().InstallBindings(*container);
    StateExtension::BindStateTrigger<StartTrigger>(*container)
        ->ThruState<A>(c.creation)
        .ToState<Target>(c.creation);
    auto d = container->Resolve<IStateTriggerDispatcher>();
    d->Dispatch<StartTrigger>();
    d->Dispatch<StartTrigger>();
    ASSERT_EQ(j->objects.size(), 4u);
    EXPECT_EQ(j->objects[0] == j->objects[2], c.same);
    EXPECT_EQ(j->objects[1] == j->objects[3], c.same);
    // Cached or not, each use is told its new previous state.
    EXPECT_EQ(j->prev_types[2], std::type_index(typeid(Target)));
    container->Dispose();
  }
}

TEST_F(StateMachineTest, CachedStatesShareOneCacheAcrossBothKinds) {
  auto factory = root->Resolve<IStateFactory>();
  auto first = factory->CreateAbstract(StateType::Of<A>(), StateCreationType::AsCached);
  auto again =
      factory->CreateTransition<StartTrigger>(StateType::Of<A>(), StateCreationType::AsCached);
  EXPECT_EQ(first.get(), static_cast<IAbstractState*>(again.get()));
  // Asking for a resting state of a class cached as a transition is a cast error.
  EXPECT_THROW(factory->Create<StartTrigger>(StateType::Of<A>(), StateCreationType::AsCached),
               InvalidCastException);
}

TEST_F(StateMachineTest, UnboundOrDerivedTriggerRaisesTheAssertToTheCaller) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)->ToState<Target>(StateCreationType::AsNew);
  auto machine = std::dynamic_pointer_cast<AsyncStateMachine>(root->Resolve<IAsyncStateMachine>());
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->Guid().size(), 36u);
  try {
    Dispatcher(*root)->Dispatch<DerivedTrigger>();
    FAIL() << "expected the assertion error";
  } catch (const platform::di::AssertException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Assert hit! Trigger DerivedTrigger type not registered in State machine " +
                  machine->Guid());
  }
  EXPECT_TRUE(journal->lines.empty());
}

TEST_F(StateMachineTest, ChildHandsUnknownTriggerToRootWhichBuildsStatesFromRoot) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)
      ->ThruState<A>(StateCreationType::AsNew)
      .ToState<Target>(StateCreationType::AsNew);
  auto child = root->CreateChild();
  auto scene_journal = std::make_shared<Journal>();
  scene_journal->name = "scene";
  child->BindInstance(scene_journal);
  StateExtension::BindStateTrigger<OtherTrigger>(*child)->ToState<OtherTarget>(
      StateCreationType::AsNew);

  auto child_machine = child->Resolve<IAsyncStateMachine>();
  EXPECT_NE(child_machine, root->Resolve<IAsyncStateMachine>());

  Dispatcher(*child)->Dispatch<StartTrigger>();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root", "Enter@root", "payload 7"}));
  Dispatcher(*child)->Dispatch<OtherTrigger>();
  EXPECT_EQ(scene_journal->lines, (std::vector<std::string>{"Enter@scene"}));
  child->Dispose();
}

TEST_F(StateMachineTest, ThreeTransitionStatesAwaitRealFrameLoopDelays) {
  journal->thru_delay = 0.5;
  StateExtension::BindStateTrigger<StartTrigger>(*root)
      ->ThruState<A>(StateCreationType::AsNew)
      .ThruState<B>(StateCreationType::AsNew)
      .ThruState<C>(StateCreationType::AsNew)
      .ToState<Target>(StateCreationType::AsNew);
  Dispatcher(*root)->Dispatch<StartTrigger>();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root"}));
  engine->StepSeconds(0.55);
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root", "ThruB"}));
  engine->StepSeconds(0.5);
  EXPECT_EQ(journal->lines.back(), "ThruC");
  engine->StepSeconds(0.5);
  EXPECT_EQ(journal->lines.back(), "payload 7");
  auto machine = std::dynamic_pointer_cast<AsyncStateMachine>(root->Resolve<IAsyncStateMachine>());
  EXPECT_EQ(machine->CurrentTransitionState(), nullptr);
  EXPECT_EQ(std::type_index(typeid(*machine->CurrentState())), std::type_index(typeid(Target)));
}

TEST_F(StateMachineTest, FailureIsLoggedAndStopsWithNothingRolledBack) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)
      ->ThruState<A>(StateCreationType::AsNew)
      .ThruState<B>(StateCreationType::AsNew)
      .ToState<Target>(StateCreationType::AsNew);
  journal->fail_in_thru = true;
  EXPECT_NO_THROW(Dispatcher(*root)->Dispatch<StartTrigger>());
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root"}));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "thru failed"));
  auto machine = std::dynamic_pointer_cast<AsyncStateMachine>(root->Resolve<IAsyncStateMachine>());
  EXPECT_EQ(machine->CurrentState(), nullptr);
  ASSERT_NE(machine->CurrentTransitionState(), nullptr);
  EXPECT_EQ(std::type_index(typeid(*machine->CurrentTransitionState())),
            std::type_index(typeid(A)));
}

TEST_F(StateMachineTest, TriggerDuringATransitionWaitsForItsEnd) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)
      ->ThruState<A>(StateCreationType::AsNew)
      .ToState<Target>(StateCreationType::AsNew);
  StateExtension::BindStateTrigger<OtherTrigger>(*root)->ToState<OtherTarget>(
      StateCreationType::AsNew);
  journal->thru_gate = std::make_shared<TaskCompletionSource<void>>();
  auto dispatcher = Dispatcher(*root);
  dispatcher->Dispatch<StartTrigger>();
  dispatcher->Dispatch<OtherTrigger>();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root"}));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Trigger OtherTrigger waits"));
  journal->thru_gate->TrySetResult();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root", "Enter@root", "payload 7",
                                                      "Exit", "Enter@root"}));
}

TEST_F(StateMachineTest, TeardownStopsARunningTransitionAndLaterDispatches) {
  StateExtension::BindStateTrigger<StartTrigger>(*root)
      ->ThruState<A>(StateCreationType::AsNew)
      .ThruState<B>(StateCreationType::AsNew)
      .ToState<Target>(StateCreationType::AsNew);
  journal->thru_gate = std::make_shared<TaskCompletionSource<void>>();
  auto dispatcher = Dispatcher(*root);
  dispatcher->Dispatch<StartTrigger>();
  root->Dispose();
  journal->thru_gate->TrySetResult();
  // The awaited step finished; nothing after it ran.
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"ThruA@root"}));
  EXPECT_TRUE(dispatcher->IsDisposed());
  EXPECT_NO_THROW(dispatcher->Dispatch<OtherTrigger>());
  EXPECT_EQ(journal->lines.size(), 1u);
}

// A state that holds the dispatcher of its own machine, as a scene's services do.
class HoldingTarget : public BaseGameState<StartTrigger> {
 public:
  static std::shared_ptr<HoldingTarget> Create(platform::di::Resolver& r) {
    auto s = std::make_shared<HoldingTarget>();
    s->dispatcher = r.Resolve<IStateTriggerDispatcher>();
    return s;
  }
  void Enter() override {}
  std::shared_ptr<IStateTriggerDispatcher> dispatcher;
};

TEST_F(StateMachineTest, DisposalLetsGoOfTheStatesSoNothingKeepsTheMachine) {
  auto child = root->CreateChild();
  StateExtension::BindStateTrigger<StartTrigger>(*child)
      ->ThruState<A>(StateCreationType::AsNew)
      .ToState<HoldingTarget>(StateCreationType::AsNew);
  std::weak_ptr<IAsyncStateMachine> machine = child->Resolve<IAsyncStateMachine>();
  child->Resolve<IStateTriggerDispatcher>()->Dispatch<StartTrigger>();
  auto concrete = std::dynamic_pointer_cast<AsyncStateMachine>(machine.lock());
  ASSERT_TRUE(concrete && concrete->CurrentState());
  std::weak_ptr<IBaseState> target = concrete->CurrentState();
  concrete.reset();

  child->Dispose();
  child.reset();
  EXPECT_TRUE(target.expired());
  EXPECT_TRUE(machine.expired());
}

TEST_F(StateMachineTest, InstallingTwiceOrBindingATriggerTwiceFails) {
  try {
    AsyncStateMachineInstaller().InstallBindings(*root);
    FAIL() << "expected the assertion error";
  } catch (const platform::di::AssertException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Assert hit! Detected multiple ContextStateMachine bindings.  StateMachineInstaller "
              "should only be installed once");
  }
  auto child = root->CreateChild();
  EXPECT_THROW(AsyncStateMachineInstaller().InstallBindings(*child), platform::di::AssertException);
  child->Dispose();

  StateExtension::BindStateTrigger<StartTrigger>(*root)->ToState<Target>(StateCreationType::AsNew);
  EXPECT_THROW(StateExtension::BindStateTrigger<StartTrigger>(*root)->ToState<Target>(
                   StateCreationType::AsNew),
               std::invalid_argument);
}

}  // namespace
