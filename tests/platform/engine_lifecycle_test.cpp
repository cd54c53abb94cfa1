/*
 * Steps an engine frame by frame and checks the order of component callbacks, the counting of
 * fixed steps and the life of objects, scenes and systems. Probe components record their callbacks
 * in a log or count them, and weak references show when an object is really gone. Objects are
 * created through a static call and land in the engine that the test steps. Activation and scene
 * loading act at once, whereas a destroyed object stays until the end of the frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/Probe.h"

using namespace Platform;
using Tests::Probe;

namespace {

struct EngineTest : ::testing::Test {
  std::vector<std::string> log;  // outlives the engine: objects log as they are destroyed
  Engine engine;
  HeadlessDriver driver{engine};
};

TEST_F(EngineTest, LifecycleRunsAwakeEnableStartBeforeFirstUpdate) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Probe>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
  driver.Step();
  // 1/60 s is less than one fixed step of 0.02 s: no FixedUpdate yet.
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(EngineTest, FixedUpdateCountFollowsAccumulatedTime) {
  auto* p = GameObject::Create("a")->AddComponent<Probe>();
  struct Case { int frames; int fixedSteps; };
  // 1/60 s frames against 0.02 s steps: 6 frames hold exactly 5 steps.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{6, 5}, Case{60, 50}}) {
    // A new engine starts with no time left over from the row before. Two frames are 0.033 s and
    // hold one step; three are 0.05 s and hold two, with 0.01 s carried on.
    Engine e;
    HeadlessDriver d(e);
    auto* probe = GameObject::Create("b")->AddComponent<Probe>();
    d.RunFrames(c.frames);
    EXPECT_EQ(probe->fixedUpdates, c.fixedSteps) << c.frames << " frames";
  }
  (void)p;
}

TEST_F(EngineTest, TimeScaleScalesStepsAndZeroStopsThem) {
  auto* p = GameObject::Create("a")->AddComponent<Probe>();
  Time::SetTimeScale(0.5f);
  driver.RunFrames(60);  // 1 s of unscaled time at half speed: 0.5 s, 25 steps
  EXPECT_EQ(p->fixedUpdates, 25);
  EXPECT_NEAR(Time::time(), 0.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  // Scale zero freezes scaled time and with it the fixed steps, but frames and real time go on: 60
  // + 60 updates, and 120 frames of 1/60 s make 2 s.
  Time::SetTimeScale(0);
  driver.RunFrames(60);
  EXPECT_EQ(p->fixedUpdates, 25);
  EXPECT_EQ(p->updates, 120);  // frames still run
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-6);
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->transform());
  // A component added under an inactive parent gets no callback yet; even its Awake waits for the
  // first activation.
  child->AddComponent<Probe>(&log);
  driver.Step();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "OnDisable");
  // Switching the parent off leaves the child's own flag alone and only changes the state that
  // results from the whole chain.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

// Wakes on a parent and looks at (or switches off) its child, as a segment root does with the
// pieces under it.
class ChildWatcher : public Behaviour {
 public:
  bool switchChildOff = false;
  bool childSeenActive = false;
  void Awake() override {
    // The object must have a child with a Probe by the time it wakes, because neither the list of
    // children nor the component found is checked.
    GameObject* child = gameObject().children().front().get();
    childSeenActive = child->activeInHierarchy() && child->GetComponent<Probe>()->isActiveAndEnabled();
    if (switchChildOff) child->SetActive(false);
  }
};

TEST_F(EngineTest, AParentWakingOnActivationSeesItsChildrenActiveAlready) {
  for (bool switchOff : {false, true}) {
    SCOPED_TRACE(switchOff ? "the parent switches the child off" : "the child stays on");
    log.clear();
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The watcher can be added before the child exists, because the inactive parent holds back its
    // Awake until SetActive below.
    auto* watcher = parent->AddComponent<ChildWatcher>();
    watcher->switchChildOff = switchOff;
    GameObject::Create("child", &parent->transform())->AddComponent<Probe>(&log);
    parent->SetActive(true);
    EXPECT_TRUE(watcher->childSeenActive);
    // The whole branch is marked active before the first Awake runs, and the children wake after
    // their parent. A child switched off by the parent's Awake is therefore seen as active but
    // gets no callback itself.
    std::vector<std::string> childCalls;
    if (!switchOff) childCalls = {"Awake", "OnEnable"};
    EXPECT_EQ(log, childCalls) << "a child switched off before its turn never wakes";
  }
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameAndRefReadsEmpty) {
  struct Destroyer : Behaviour {
    Ref<GameObject> target;
    bool seenAliveAfterDestroy = false;
    void Update() override {
      // On later frames the target is gone and the reference reads empty, so there is nothing left
      // to destroy.
      if (!target) return;
      Platform::Destroy(target.Get());
      seenAliveAfterDestroy = static_cast<bool>(target);
    }
  };
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Probe>(&log);
  Ref<Probe> probeRef = victim->GetComponent<Probe>();
  auto* d = GameObject::Create("d")->AddComponent<Destroyer>();
  d->target = victim;
  // A single step covers both the Update that asks for the destruction and the end of the frame
  // that carries it out.
  driver.Step();
  EXPECT_TRUE(d->seenAliveAfterDestroy);
  EXPECT_FALSE(d->target);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(log.back(), "OnDestroy");
  EXPECT_EQ(log[log.size() - 2], "OnDisable");
  EXPECT_EQ(engine.Find("victim"), nullptr);
}

TEST_F(EngineTest, DestroyWithDelay) {
  GameObject* g = GameObject::Create("g");
  Ref<GameObject> ref = g;
  Platform::Destroy(g, 0.5f);
  // The delay is 0.5 s: at 0.45 s the object is still there, at 0.55 s it is gone.
  driver.RunSeconds(0.45);
  EXPECT_TRUE(ref);
  driver.RunSeconds(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, TransformHierarchyComposesWorldPose) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  a->transform().SetLocalScale({2, 2, 2});
  b->transform().SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0)
  // and moved by 10, which gives x = 12. Scale must come before rotation and rotation before
  // translation.
  Vector3 p = b->transform().position();
  EXPECT_NEAR(p.x, 12, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // To keep the world pose without a parent, the child takes over the parent's scale, so its local
  // scale goes from 1 to 2.
  b->transform().SetParent(nullptr);  // world pose stays
  EXPECT_NEAR(b->transform().position().x, 12, 1e-5);
  EXPECT_NEAR(b->transform().localScale().x, 2, 1e-5);
  // The same steps undone in reverse: 12 - 10 = 2 along x, turned back onto z, divided by the
  // scale 2, gives 1.
  Vector3 back = a->transform().InverseTransformPoint({12, 0, 0});
  EXPECT_NEAR(back.z, 1, 1e-5);
  Vector3 e = Quaternion::Euler(10, 20, 30).EulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST_F(EngineTest, SceneLoadKeepsOnlyObjectsKeptAcrossLoads) {
  int builds = 0;
  engine.RegisterScene(0, "Game", [&](Engine&) {
    ++builds;
    GameObject::Create("scene-object");
  });
  engine.LoadScene(0);
  GameObject* kept = GameObject::Create("kept");
  DontDestroyOnLoad(kept);
  Ref<GameObject> sceneObject = engine.Find("scene-object");
  ASSERT_TRUE(sceneObject);
  driver.Step();
  engine.LoadScene(0);
  // No step is needed in between: loading removes the old scene's objects at once and runs the
  // builder again, so the object found below is a new one with the same name.
  EXPECT_FALSE(sceneObject);
  EXPECT_NE(engine.Find("kept"), nullptr);
  EXPECT_NE(engine.Find("scene-object"), nullptr);
  EXPECT_EQ(builds, 2);
}

// The Transform is always an object's first component, whatever is asked for.
TEST_F(EngineTest, ComponentLookupsFindTheTransformUnderEveryTypeItIs) {
  GameObject* g = GameObject::Create("g");
  auto* probe = g->AddComponent<Probe>();
  Transform* t = &g->transform();
  EXPECT_EQ(g->GetComponent<Transform>(), t);
  EXPECT_EQ(g->GetComponent<Component>(), t);
  EXPECT_EQ(probe->GetComponent<Object>(), t);
  // A Transform is a Component but not a Behaviour, so this lookup passes it by and finds the
  // probe.
  EXPECT_EQ(g->GetComponent<Behaviour>(), probe);
  EXPECT_EQ(g->GetComponents<Component>(), (std::vector<Component*>{t, probe}));
  EXPECT_EQ(g->GetComponents<Behaviour>(), (std::vector<Behaviour*>{probe}));
  EXPECT_EQ(&probe->transform(), t);
}

TEST_F(EngineTest, FindByTagAndType) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  GameObject::Create("other")->AddComponent<Probe>();
  EXPECT_EQ(engine.FindWithTag("MainCamera"), cam);
  EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
}

// Systems are found by type, the first added that fits, in each engine separately.
TEST_F(EngineTest, SystemsAreFoundPerEngineFirstAddedFirst) {
  struct Counter : EngineSystem {};
  struct SpecialCounter : Counter {};
  EXPECT_EQ(engine.GetSystem<Counter>(), nullptr);
  // Being added first, the derived system also answers for its base type, even once an exact match
  // is added after it.
  SpecialCounter& special = engine.AddSystem(std::make_unique<SpecialCounter>());
  Counter& plain = engine.AddSystem(std::make_unique<Counter>());
  EXPECT_EQ(engine.GetSystem<Counter>(), &special);
  EXPECT_EQ(engine.GetSystem<SpecialCounter>(), &special);
  {
    // Creating and destroying a second engine leaves the systems of the first untouched, as the
    // last lookup confirms.
    Engine other;
    EXPECT_EQ(other.GetSystem<Counter>(), nullptr) << "another engine has none of its own";
    Counter& own = other.AddSystem(std::make_unique<Counter>());
    EXPECT_EQ(other.GetSystem<Counter>(), &own);
    EXPECT_EQ(other.GetSystem<SpecialCounter>(), nullptr);
  }
  EXPECT_EQ(engine.GetSystem<Counter>(), &special);
  (void)plain;
}

}  // namespace
