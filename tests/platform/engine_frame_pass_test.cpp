// Each frame pass calls only the behaviours whose class overrides it, yet in the order they
// woke, and changes made during a pass follow the same rules for every pass.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/Probe.h"

using namespace Platform;
using Tests::Probe;

namespace {

using Log = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(Log* log, std::string label) : log_(log), label_(std::move(label)) {}
  void Start() override { Note("Start"); }

 protected:
  void Note(const char* what) { log_->push_back(label_ + "." + what); }

 private:
  Log* log_;
  std::string label_;
};

struct FixedOnly : Recorder {
  using Recorder::Recorder;
  void FixedUpdate() override { Note("FixedUpdate"); }
};
struct UpdateOnly : Recorder {
  using Recorder::Recorder;
  void Update() override { Note("Update"); }
};
struct LateOnly : Recorder {
  using Recorder::Recorder;
  void LateUpdate() override { Note("LateUpdate"); }
};
// Overrides through its base only.
struct ProbeChild : Probe {
  using Probe::Probe;
};
// An override the engine cannot see from outside the class.
class HiddenUpdate : public Recorder {
 public:
  using Recorder::Recorder;

 private:
  void Update() override { Note("Update"); }
};

// One frame is exactly one fixed step, so every pass runs once per frame.
struct FramePassTest : ::testing::Test {
  Log log;
  Engine engine;
  HeadlessDriver driver{engine, 50.0};

  template <class T> T* Add(const std::string& label) {
    return GameObject::Create(label)->AddComponent<T>(&log, label);
  }
  // The calls of one frame after the one that runs Start.
  Log SecondFrame() {
    driver.Step();
    log.clear();
    driver.Step();
    return log;
  }
};

TEST_F(FramePassTest, EachPassCallsTheBehavioursOverridingItInTheOrderTheyWoke) {
  Add<UpdateOnly>("a");
  Add<Probe>("b");
  Add<LateOnly>("c");
  Add<FixedOnly>("d");
  Add<Recorder>("e");
  Add<ProbeChild>("f");
  Add<HiddenUpdate>("g");
  EXPECT_EQ(SecondFrame(), (Log{"b.FixedUpdate", "d.FixedUpdate", "f.FixedUpdate",  //
                                "a.Update", "b.Update", "f.Update", "g.Update",     //
                                "b.LateUpdate", "c.LateUpdate", "f.LateUpdate"}));
}

// During Update it adds a behaviour, switches one off, destroys one and switches on one
// that never started.
class Meddler : public Behaviour {
 public:
  Log* log = nullptr;
  Probe* switchOff = nullptr;
  Probe* destroy = nullptr;
  LateOnly* switchOn = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    GameObject::Create("n")->AddComponent<Probe>(log, "n");
    switchOff->SetEnabled(false);
    Platform::Destroy(&destroy->gameObject());
    switchOn->SetEnabled(true);
  }
};

TEST_F(FramePassTest, ChangesDuringAPassTakeEffectAsBefore) {
  auto* meddler = GameObject::Create("m")->AddComponent<Meddler>();
  meddler->log = &log;
  meddler->switchOff = Add<Probe>("x");
  meddler->destroy = Add<Probe>("y");
  meddler->switchOn = Add<LateOnly>("z");
  meddler->switchOn->SetEnabled(false);
  log.clear();

  driver.Step();
  EXPECT_EQ(log, (Log{"x.Start", "y.Start", "x.FixedUpdate", "y.FixedUpdate",
                      // the meddler's Update
                      "n.Awake", "n.OnEnable", "x.OnDisable",
                      // a destroyed object lives to the end of the frame; the new one and the
                      // one just switched on wait for their Start
                      "y.Update", "y.LateUpdate", "y.OnDisable", "y.OnDestroy"}));
  log.clear();
  driver.Step();
  EXPECT_EQ(log, (Log{"n.Start", "z.Start", "n.FixedUpdate", "n.Update", "z.LateUpdate", "n.LateUpdate"}));
}

}  // namespace
