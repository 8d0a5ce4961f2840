#include "foundation/state_machine/async_state_machine.hpp"

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/type_name.hpp"
#include "platform/di/assert.hpp"

namespace foundation::state_machine {
namespace {

StateTypeId TypeOf(const std::shared_ptr<IAbstractState>& state) {
  if (!state) return std::nullopt;
  return std::type_index(typeid(*state));
}

}  // namespace

std::shared_ptr<AsyncStateMachine> AsyncStateMachine::Create(platform::di::Resolver& resolver) {
  return std::make_shared<AsyncStateMachine>(resolver.TryResolveFromParent<IAsyncStateMachine>());
}

AsyncStateMachine::AsyncStateMachine(std::shared_ptr<IAsyncStateMachine> parent_state_machine)
    : _parent_state_machine(std::move(parent_state_machine)),
      _guid(platform::core::NewRandomGuid()) {}

void AsyncStateMachine::AddStateInfo(StateBindInfo info) {
  auto type = info.trigger_type;
  auto [it, inserted] = _states_info.try_emplace(type, std::move(info));
  if (!inserted)
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                platform::core::QualifiedTypeName(type));
}

void AsyncStateMachine::EnterStateBeTriggerType(std::shared_ptr<BaseStateTrigger> trigger) {
  if (!trigger) return;
  std::type_index type(typeid(*trigger));
  auto it = _states_info.find(type);
  if (it == _states_info.end()) {
    if (_parent_state_machine) {
      _parent_state_machine->EnterStateBeTriggerType(std::move(trigger));
      return;
    }
    platform::di::Assert(false, "Trigger " + platform::core::SimpleTypeName(typeid(*trigger)) +
                                    " type not registered in State machine " + _guid);
  }
  if (_in_transition) {
    platform::core::Log::Info("Trigger " + platform::core::SimpleTypeName(typeid(*trigger)) +
                              " waits for the running transition of State machine " + _guid);
    _queued.emplace_back(it->second, std::move(trigger));
    return;
  }
  Start(it->second, std::move(trigger));
}

void AsyncStateMachine::Start(StateBindInfo info, std::shared_ptr<BaseStateTrigger> trigger) {
  _in_transition = true;
  auto transition = Transition(shared_from_this(), std::move(info), std::move(trigger));
  transition.Forget();
  std::weak_ptr<AsyncStateMachine> weak = weak_from_this();
  transition.ContinueWith([weak] {
    if (auto self = weak.lock()) self->OnTransitionEnded();
  });
}

void AsyncStateMachine::OnTransitionEnded() {
  _in_transition = false;
  if (_is_disposed || _queued.empty()) return;
  auto [info, trigger] = std::move(_queued.front());
  _queued.pop_front();
  Start(std::move(info), std::move(trigger));
}

Task<void> AsyncStateMachine::Transition(std::shared_ptr<AsyncStateMachine> self,
                                         StateBindInfo info,
                                         std::shared_ptr<BaseStateTrigger> trigger) {
  if (self->_is_disposed) co_return;

  // A fresh source per transition; the old one is released, never cancelled.
  if (self->_cancellation_token) self->_cancellation_token->Dispose();
  self->_cancellation_token.emplace();
  self->_prev_state = self->_current_state;

  if (self->_current_state) co_await self->_current_state->Exit(self->_cancellation_token->Token());

  const auto& resolvers = *info.thru_resolve_func;
  const auto& creations = *info.thru_state_creations;
  for (size_t i = 0; i < resolvers.size(); ++i) {
    if (self->_is_disposed) break;
    auto state = resolvers[i](trigger, TypeOf(self->_prev_state), creations[i]);
    self->_current_transition_state = state;
    self->_prev_state = state;
    co_await state->Thru(self->_cancellation_token->Token());
  }
  if (self->_is_disposed) co_return;

  auto target =
      info.state_enter_resolve_func(trigger, TypeOf(self->_prev_state), info.state_creation_type);
  self->_current_state = target;
  target->Enter();
  self->_current_transition_state = nullptr;
  if (self->_cancellation_token) self->_cancellation_token->Dispose();
}

void AsyncStateMachine::Dispose() {
  if (_is_disposed) return;
  _is_disposed = true;
  _states_info.clear();
  _queued.clear();
  if (_cancellation_token) _cancellation_token->Dispose();
  // The states may hold the services that hold this machine.
  _current_state.reset();
  _current_transition_state.reset();
  _prev_state.reset();
}

}  // namespace foundation::state_machine
