#pragma once
// The first scene's start-up service: made when the scene's container starts,
// it raises StartLoadTrigger once, which carries the start-up chain, and
// counts the steps that report progress. Nothing reads the progress; a normal
// start passes 1.0, since eight or nine steps report against five.
//
// Not the loader overlay (loader::Preloader), which shares the name.

#include <memory>

#include "foundation/state_machine/state_trigger_dispatcher.hpp"
#include "platform/di/container.hpp"
#include "platform/rx/reactive_property.hpp"

namespace shell::startup {

class IPreloader {
 public:
  virtual ~IPreloader() = default;
  virtual const platform::rx::IReadOnlyReactiveProperty<float>& Progress() const = 0;
  virtual void UpdateProgress() = 0;
};

class Preloader final : public IPreloader, public platform::di::IInitializable {
 public:
  using Interfaces = platform::di::Interfaces<IPreloader, platform::di::IInitializable>;

  static std::shared_ptr<Preloader> Create(platform::di::Resolver& resolver);
  explicit Preloader(
      std::shared_ptr<foundation::state_machine::IStateTriggerDispatcher> trigger_dispatcher);

  // Starts the chain.
  void Initialize() override;

  const platform::rx::IReadOnlyReactiveProperty<float>& Progress() const override {
    return _progress;
  }
  void UpdateProgress() override;

 private:
  std::shared_ptr<foundation::state_machine::IStateTriggerDispatcher> _trigger_dispatcher;
  platform::rx::ReactiveProperty<float> _progress{0.0f};
  float _passed_states = 0;
  float _total_states = 5;
};

}  // namespace shell::startup
