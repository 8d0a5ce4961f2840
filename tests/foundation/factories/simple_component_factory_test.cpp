// Factories that make objects through the DI container.

#include "foundation/factories/simple_component_factory.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/factories/plain_class_factory.hpp"
#include "foundation/factories/template_instantiation.hpp"
#include "platform/di/container.hpp"
#include "support/engine_fixture.hpp"

namespace {

using foundation::factories::ClassType;
using foundation::factories::PlainClassFactory;
using foundation::factories::SimpleComponentFactory;
using foundation::factories::SimpleComponentFactoryOf;
using platform::assets::Template;
using platform::core::GameObject;

struct Greeting {
  std::string text;
};

// Records what it received and when it woke up relative to its injection.
class Greeter : public platform::core::Component, public platform::di::IInjectable {
 public:
  void Inject(platform::di::Resolver& resolver) override {
    greeting = resolver.Resolve<Greeting>();
    injected_before_awake = !awake;
  }
  void Awake() override { awake = true; }

  std::shared_ptr<Greeting> greeting;
  bool awake = false;
  bool injected_before_awake = false;
  float editor_field = 0;
};

Template GreeterTemplate() {
  return Template("Greeter", [](const std::shared_ptr<GameObject>& parent) {
    auto root = GameObject::Create("Greeter root", parent);
    auto child = GameObject::Create("Inner", root, /*active=*/false);
    child->AddComponent<Greeter>();
    root->AddComponent<Greeter>()->editor_field = 7;
    return root;
  });
}

class FactoriesContainer : public testing_support::EngineTest {
 protected:
  FactoriesContainer() {
    container = platform::di::Container::CreateRoot();
    container->BindInstance(std::make_shared<Greeting>(Greeting{"root"}));
  }
  ~FactoriesContainer() override {
    container->Dispose();
    engine.reset();
  }
  std::shared_ptr<platform::di::Container> container;
};

TEST_F(FactoriesContainer, ATemplateIsInjectedBeforeItWakesAndEndsUpAsTheParentsLastChild) {
  auto parent = GameObject::Create("Parent");
  GameObject::Create("Earlier", parent);
  auto root = foundation::factories::InstantiateTemplate(*container, GreeterTemplate(), parent);
  ASSERT_EQ(parent->Children().size(), 2u);
  EXPECT_EQ(parent->Children().back(), root);
  auto greeter = root->GetComponent<Greeter>();
  EXPECT_TRUE(greeter->awake);
  EXPECT_TRUE(greeter->injected_before_awake);
  EXPECT_FLOAT_EQ(greeter->editor_field, 7);
  // Inactive parts are injected too, and stay asleep.
  auto inner = root->Find("Inner")->GetComponent<Greeter>();
  EXPECT_EQ(inner->greeting->text, "root");
  EXPECT_FALSE(inner->awake);
}

TEST_F(FactoriesContainer, AnInjectionErrorLeavesNothingBehind) {
  auto empty = platform::di::Container::CreateRoot();
  auto parent = GameObject::Create("Parent");
  EXPECT_THROW(foundation::factories::InstantiateTemplate(*empty, GreeterTemplate(), parent),
               platform::di::ResolveError);
  EXPECT_TRUE(parent->Children().empty());
  empty->Dispose();
}

TEST_F(FactoriesContainer, SimpleComponentFactoryMakesTheObjectInAChildContainer) {
  container->Bind<SimpleComponentFactory>().AsSingle();
  auto factory = container->Resolve<SimpleComponentFactory>();
  auto parent = GameObject::Create("Parent");
  auto object = factory->Create(GreeterTemplate(), parent);
  EXPECT_EQ(object->Parent(), parent);
  EXPECT_EQ(object->GetComponent<Greeter>()->greeting->text, "root");

  auto at_root = factory->Create(GreeterTemplate(), nullptr);
  EXPECT_EQ(at_root->Parent(), nullptr);
  EXPECT_TRUE(at_root->ActiveInHierarchy());
}

TEST_F(FactoriesContainer, TheTypedFactoriesReturnTheComponentAndPassTheExtraValueToItAlone) {
  container->Bind<SimpleComponentFactoryOf<Template, Greeter>>().AsSingle();
  auto typed = container->Resolve<SimpleComponentFactoryOf<Template, Greeter>>();
  auto greeter = typed->Create(GreeterTemplate(), nullptr);
  ASSERT_NE(greeter, nullptr);
  EXPECT_EQ(greeter->greeting->text, "root");

  // Only the root container's greeting is bound there; the extra one wins in
  // the child and reaches Greeter only.
  auto local = platform::di::Container::CreateRoot();
  using WithParam = SimpleComponentFactoryOf<Template, Greeting, Greeter>;
  local->Bind<WithParam>().AsSingle();
  auto with_param = local->Resolve<WithParam>();
  auto given =
      with_param->Create(GreeterTemplate(), nullptr, std::make_shared<Greeting>(Greeting{"extra"}));
  EXPECT_EQ(given->greeting->text, "extra");
  // The child container, and what it was given, last as long as the object.
  GameObject::Destroy(given->Owner());
  local->Dispose();
}

class Plain {
 public:
  explicit Plain(std::shared_ptr<Greeting> g) : greeting(std::move(g)) {}
  static std::shared_ptr<Plain> Create(platform::di::Resolver& resolver) {
    return std::make_shared<Plain>(resolver.Resolve<Greeting>());
  }
  std::shared_ptr<Greeting> greeting;
};

TEST_F(FactoriesContainer, PlainClassFactoryBuildsANewObjectEachTime) {
  container->Bind<PlainClassFactory>().AsSingle();
  auto factory = container->Resolve<PlainClassFactory>();
  auto a = factory->Create<Plain>();
  auto b = factory->Create<Plain>();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->greeting->text, "root");
}

// Two rules of a game, chosen at run time by their class.
class IRule {
 public:
  virtual ~IRule() = default;
  virtual std::string Describe() const = 0;
};
class SwapRule : public IRule {
 public:
  std::string Describe() const override { return "swap"; }
};
class GreetingRule : public IRule {
 public:
  explicit GreetingRule(std::shared_ptr<Greeting> g) : greeting(std::move(g)) {}
  static std::shared_ptr<GreetingRule> Create(platform::di::Resolver& resolver) {
    return std::make_shared<GreetingRule>(resolver.Resolve<Greeting>());
  }
  std::string Describe() const override { return "greet " + greeting->text; }
  std::shared_ptr<Greeting> greeting;
};

TEST_F(FactoriesContainer, PlainClassFactoryBuildsTheClassAValueNames) {
  container->Bind<PlainClassFactory>().AsSingle();
  auto factory = container->Resolve<PlainClassFactory>();
  const std::vector<ClassType<IRule>> types = {ClassType<IRule>::Of<SwapRule>(),
                                               ClassType<IRule>::Of<GreetingRule>()};
  EXPECT_EQ(types[1].Name(), "GreetingRule");
  EXPECT_FALSE(types[0] == types[1]);

  std::vector<std::string> described;
  for (const auto& type : types) {
    auto rule = factory->Create(type);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(std::type_index(typeid(*rule)), type.Id());
    described.push_back(rule->Describe());
  }
  EXPECT_EQ(described, (std::vector<std::string>{"swap", "greet root"}));
  EXPECT_NE(factory->Create(types[1]), factory->Create(types[1]));

  // A child container's factory builds with the child's services.
  auto child = container->CreateChild();
  child->BindInstance(std::make_shared<Greeting>(Greeting{"child"}));
  PlainClassFactory child_factory(child);
  EXPECT_EQ(child_factory.Create(types[1])->Describe(), "greet child");

  // The factory does not keep its container alive.
  PlainClassFactory orphan(platform::di::Container::CreateRoot());
  EXPECT_THROW(orphan.Create(types[0]), std::logic_error);
}

}  // namespace
