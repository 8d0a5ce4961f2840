#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace {
using namespace platform::core;
using testing_support::EngineTest;

// Records every life-cycle callback as "name:Callback".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* what) { log_->push_back(name_ + ":" + what); }
  std::vector<std::string>* log_;
  std::string name_;
};

using Lines = std::vector<std::string>;

class CoreGameObject : public EngineTest {
 protected:
  // The engine destroys the remaining objects, whose callbacks write here.
  void TearDown() override { engine.reset(); }
  Lines calls;
};

TEST_F(CoreGameObject, LifeCycleOrderOnAnActiveObject) {
  auto go = GameObject::Create("a");
  go->AddComponent<Recorder>(&calls, "a");
  EXPECT_EQ(calls, (Lines{"a:Awake", "a:OnEnable"}));
  Step();
  EXPECT_EQ(calls, (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
  calls.clear();
  GameObject::Destroy(go);
  EXPECT_EQ(calls, (Lines{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(go->IsAlive());
  calls.clear();
  Step();
  EXPECT_TRUE(calls.empty());
}

TEST_F(CoreGameObject, StartWaitsUntilTheObjectIsActive) {
  auto go = GameObject::Create("b", nullptr, /*active=*/false);
  auto rec = go->AddComponent<Recorder>(&calls, "b");
  Step(2);
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  EXPECT_EQ(calls, (Lines{"b:Awake", "b:OnEnable"}));
  Step();
  EXPECT_EQ(calls, (Lines{"b:Awake", "b:OnEnable", "b:Start", "b:Update", "b:LateUpdate"}));
  calls.clear();
  go->SetActive(false);
  go->SetActive(true);
  Step();
  // Start runs only once.
  EXPECT_EQ(calls, (Lines{"b:OnDisable", "b:OnEnable", "b:Update", "b:LateUpdate"}));
}

TEST_F(CoreGameObject, AComponentSwitchedOffBeforeItsFirstFrameStartsOnceAtItsNextEnable) {
  auto go = GameObject::Create("c");
  auto rec = go->AddComponent<Recorder>(&calls, "c");
  rec->SetEnabled(false);
  Step(2);
  EXPECT_EQ(calls, (Lines{"c:Awake", "c:OnEnable", "c:OnDisable"}));
  calls.clear();
  // Off and on again within one frame: one start.
  rec->SetEnabled(true);
  go->SetActive(false);
  go->SetActive(true);
  Step();
  EXPECT_EQ(calls, (Lines{"c:OnEnable", "c:OnDisable", "c:OnEnable", "c:Start", "c:Update",
                          "c:LateUpdate"}));
  calls.clear();
  // Enabled again while another component starts: it waits for the next frame.
  auto late = GameObject::Create("d", nullptr, /*active=*/false);
  late->AddComponent<Recorder>(&calls, "d");
  struct Activator : Component {
    std::shared_ptr<GameObject> target;
    void Start() override { target->SetActive(true); }
  };
  GameObject::Create("e")->AddComponent<Activator>()->target = late;
  Step();
  EXPECT_EQ(calls, (Lines{"d:Awake", "d:OnEnable", "c:Update", "c:LateUpdate"}));
  calls.clear();
  Step();
  EXPECT_EQ(calls, (Lines{"d:Start", "c:Update", "d:Update", "c:LateUpdate", "d:LateUpdate"}));
}

TEST_F(CoreGameObject, DeactivatingAParentDisablesTheSubtreeAndDestroyTakesIt) {
  auto parent = GameObject::Create("p");
  auto child = GameObject::Create("c", parent);
  parent->AddComponent<Recorder>(&calls, "p");
  child->AddComponent<Recorder>(&calls, "c");
  Step();
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (Lines{"p:OnDisable", "c:OnDisable"}));
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  calls.clear();
  parent->SetActive(true);
  GameObject::Destroy(parent);
  EXPECT_EQ(calls, (Lines{"p:OnEnable", "c:OnEnable", "p:OnDisable", "c:OnDisable", "p:OnDestroy",
                          "c:OnDestroy"}));
  EXPECT_FALSE(child->IsAlive());
}

TEST_F(CoreGameObject, DestroyedObjectStaysTestableWhileReferenced) {
  auto go = GameObject::Create("d");
  auto rec = go->AddComponent<Recorder>(&calls, "d");
  bool notified = false;
  auto sub = go->OnDestroyed().Subscribe([&] { notified = true; });
  GameObject::Destroy(go);
  EXPECT_TRUE(notified);
  EXPECT_FALSE(go->IsAlive());
  EXPECT_FALSE(rec->IsAlive());
  EXPECT_EQ(go->Name(), "d");
  EXPECT_TRUE(engine->ActiveScene().roots.empty());
}

TEST_F(CoreGameObject, DestroyDuringUpdateSkipsTheRestOfTheFrame) {
  class Killer : public Component {
   public:
    std::shared_ptr<GameObject> victim;
    void Update() override { GameObject::Destroy(victim); }
  };
  auto killer = GameObject::Create("k")->AddComponent<Killer>();
  auto victim = GameObject::Create("v");
  victim->AddComponent<Recorder>(&calls, "v");
  killer->victim = victim;
  Step();
  EXPECT_EQ(calls, (Lines{"v:Awake", "v:OnEnable", "v:Start", "v:OnDisable", "v:OnDestroy"}));
}

TEST_F(CoreGameObject, NamedDelayedCallsCanBeCancelled) {
  auto comp = GameObject::Create("i")->AddComponent<Recorder>(&calls, "i");
  std::vector<std::string> fired;
  comp->Invoke("hide", 0.5, [&] { fired.push_back("hide"); });
  comp->Invoke("pulse", 0.2, [&] { fired.push_back("pulse"); });
  EXPECT_TRUE(comp->IsInvoking("hide"));
  comp->CancelInvoke("hide");
  EXPECT_FALSE(comp->IsInvoking("hide"));
  engine->StepSeconds(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"pulse"}));
  EXPECT_FALSE(comp->IsInvoking("pulse"));
  comp->Invoke("late", 0.2, [&] { fired.push_back("late"); });
  GameObject::Destroy(comp->Owner());
  engine->StepSeconds(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"pulse"}));
}

TEST_F(CoreGameObject, SceneLoadKeepsObjectsMarkedToSurvive) {
  std::vector<std::string> loaded;
  auto sub = engine->OnSceneLoaded().Subscribe([&](const std::string& n) { loaded.push_back(n); });
  engine->RegisterScene(0, "Bootstrap", [] { GameObject::Create("boot"); });
  engine->RegisterScene(1, "Game", [] { GameObject::Create("board"); });
  engine->LoadSceneNow(0);
  auto kept = GameObject::Create("service");
  GameObject::DontDestroyOnLoad(kept);
  auto boot = engine->ActiveScene().roots.front();
  engine->LoadScene(1);
  EXPECT_TRUE(boot->IsAlive());  // takes effect at the next frame
  Step();
  EXPECT_FALSE(boot->IsAlive());
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_EQ(engine->ActiveScene().name, "Game");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Bootstrap", "Game"}));
}

TEST_F(CoreGameObject, AdditiveSceneLoadsNextToTheActiveOneUntilTheNextSingleLoad) {
  std::vector<std::string> loaded;
  auto sub = engine->OnSceneLoaded().Subscribe([&](const std::string& n) { loaded.push_back(n); });
  engine->RegisterScene(0, "Bootstrap", [] { GameObject::Create("boot"); });
  engine->RegisterScene(1, "Game", [] { GameObject::Create("board"); });
  engine->RegisterScene(2, "Overlay", [] {
    auto root = GameObject::Create("overlay");
    GameObject::Create("badge", root);
  });
  EXPECT_EQ(engine->SceneBuildIndex("Overlay"), 2);
  EXPECT_EQ(engine->SceneBuildIndex("overlay"), -1);

  engine->LoadSceneNow(0);
  auto boot = engine->ActiveScene().roots.front();
  engine->LoadSceneAdditiveNow(2);
  EXPECT_TRUE(boot->IsAlive());
  EXPECT_EQ(engine->ActiveScene().name, "Bootstrap");
  ASSERT_EQ(engine->AdditiveScenes().size(), 1u);
  const auto& overlay_scene = engine->AdditiveScenes().front();
  EXPECT_EQ(overlay_scene.name, "Overlay");
  ASSERT_EQ(overlay_scene.roots.size(), 1u);
  auto overlay = overlay_scene.roots.front();
  EXPECT_EQ(overlay->SceneHandle(), 2);
  EXPECT_EQ(overlay->Find("badge")->SceneHandle(), 2);
  // What is made after the build belongs to the active scene again.
  auto later = GameObject::Create("later");
  EXPECT_EQ(later->SceneHandle(), 0);
  EXPECT_EQ(engine->ActiveScene().roots.size(), 2u);

  engine->LoadSceneAdditiveNow(7);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Scene with build index 7 is not registered"));
  EXPECT_EQ(engine->AdditiveScenes().size(), 1u);

  engine->LoadSceneNow(1);
  EXPECT_FALSE(boot->IsAlive());
  EXPECT_FALSE(overlay->IsAlive());
  EXPECT_TRUE(engine->AdditiveScenes().empty());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Bootstrap", "Overlay", "Game"}));
}

TEST_F(CoreGameObject, FindAndComponentLookupInChildren) {
  auto root = GameObject::Create("root");
  auto panel = GameObject::Create("panel", root);
  auto label = GameObject::Create("label", panel, false);
  label->AddComponent<Recorder>(&calls, "label");
  EXPECT_EQ(root->Find("panel/label"), label);
  EXPECT_EQ(root->Find("panel/missing"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(/*include_inactive=*/true), nullptr);
}

TEST_F(CoreGameObject, FrameTimesFollowTheManualClock) {
  engine->SetTimeScale(0.5f);
  Step(60);
  EXPECT_EQ(engine->FrameCount(), 60);
  EXPECT_NEAR(engine->UnscaledTime(), 1.0, 1e-9);
  EXPECT_NEAR(engine->TimeSeconds(), 0.5, 1e-9);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 120.0, 1e-6);
  // A stall counts as the maximum frame step only.
  engine->Manual()->Advance(5.0);
  engine->RunFrame();
  EXPECT_NEAR(engine->UnscaledDeltaTime(), engine->MaximumDeltaTime(), 1e-9);
  EXPECT_NEAR(engine->RealtimeSinceStartup(), 6.0, 1e-9);
}

TEST_F(CoreGameObject, TreeChangesAreReportedWithTheObjectWhoseChildrenOrStateChanged) {
  std::vector<std::string> changed;
  auto sub = engine->OnTreeChanged().Subscribe(
      [&](const GameObject& object) { changed.push_back(object.Name()); });
  auto parent = GameObject::Create("parent");
  auto other = GameObject::Create("other");
  auto child = GameObject::Create("child", parent);
  auto second = GameObject::Create("second", parent);
  auto component = child->AddComponent<Recorder>(&calls, "c");
  component->SetEnabled(false);
  child->SetActive(false);
  child->SetActive(true);
  second->SetSiblingIndex(0);
  child->SetParent(other);
  GameObject::DestroyComponent(component);
  GameObject::Destroy(child);
  GameObject::Destroy(parent);
  EXPECT_EQ(changed, (Lines{"parent", "parent", "child", "child", "child", "child", "parent",
                            "parent", "child", "child", "other", "parent"}));

  // What changes nothing is not reported.
  changed.clear();
  other->SetActive(true);
  auto hidden = GameObject::Create("hidden", other, false);
  changed.clear();
  // Switching a component on an inactive object shows nothing yet.
  hidden->AddComponent<Recorder>(&calls, "h")->SetEnabled(false);
  EXPECT_EQ(changed, (Lines{"hidden"}));
  sub->Dispose();
}

}  // namespace
