/*
 * Steps a scene world frame by frame and checks which component callbacks run, in what order, and
 * which objects and handles survive. Small test components append tags or numbers to a vector,
 * which a test compares with the expected sequence after a given number of Frames() steps. Other
 * tests cover name lookups, scene loading, transform watchers and finding components through their
 * base classes. Components hold plain pointers to these vectors, so a vector must live as long as
 * anything that may still write to it.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/KernelFixture.h"

namespace {

using Events = std::vector<std::string>;

// Writes one "tag:callback" string per callback, such as "a:start", so one vector shows the order
// across several components. It overrides every per-frame callback and therefore stays in all the
// passes.
class Recorder : public eng::Component {
 public:
  Recorder(Events* events, std::string tag) : events_(events), tag_(std::move(tag)) {}

 protected:
  void OnCreated() override { Add("created"); }
  void OnActivated() override { Add("activated"); }
  void OnDeactivated() override { Add("deactivated"); }
  void OnStart() override { Add("start"); }
  void OnUpdate() override { Add("update"); }
  void OnAfterUpdate() override { Add("after"); }
  void OnEndOfFrame() override { Add("end"); }
  void OnDestroyed() override { Add("destroyed"); }

 private:
  void Add(const char* what) { events_->push_back(tag_ + ":" + what); }
  Events* events_;
  std::string tag_;
};

// Adds a recorder to its own object during its first update.
class Spawner : public eng::Component {
 public:
  explicit Spawner(Events* events) : events_(events) {}
  Recorder* spawned = nullptr;

 protected:
  void OnUpdate() override {
    // The null check limits this to one recorder; without it every frame would add another.
    if (!spawned) spawned = Object().AddComponent<Recorder>(events_, "late");
  }

 private:
  Events* events_;
};

// Throws on every update, to show that one failing component does not stop the rest of the pass.
class Thrower : public eng::Component {
 protected:
  void OnUpdate() override { throw std::runtime_error("update broke"); }
};

class SceneLifecycleTest : public kernel_test::KernelTest {
 protected:
  Events events;  // outlives the test body: teardown still destroys recorders
};

TEST_F(SceneLifecycleTest, CallbacksRunInOrderAndDeferredDestroyWaitsForTheEndOfTheFrame) {
  eng::SceneObject* object = eng::SceneObject::Create("Lamp");
  object->AddComponent<Recorder>(&events, "a");
  // Creation and activation happen inside AddComponent, before any frame has run; start waits for
  // the first frame.
  EXPECT_EQ(events, (Events{"a:created", "a:activated"}));

  Frames(1);
  eng::Destroy(object);
  EXPECT_FALSE(object->IsDestroyed()) << "a deferred destroy waits for the end of the frame";
  Frames(1);

  // The first frame gives start, update, after and end. The second has no start but still runs
  // update, after and end in full, and only then come deactivated and destroyed.
  EXPECT_EQ(events, (Events{"a:created", "a:activated", "a:start", "a:update", "a:after", "a:end", "a:update", "a:after",
                            "a:end", "a:deactivated", "a:destroyed"}));
  EXPECT_EQ(eng::World::Get().Find("Lamp"), nullptr);
}

TEST_F(SceneLifecycleTest, TimedDestroyHappensOnTheFirstFrameAtOrAfterTheDelay) {
  eng::SceneObject* object = eng::SceneObject::Create("Spark");
  // The raw pointer may not be used once the object is gone, so a Ref is what tells whether it
  // still lives.
  eng::Ref<eng::SceneObject> ref(object);
  eng::Destroy(object, 0.5);
  Frames(29);  // 29/60 s
  EXPECT_TRUE(ref);
  // 30/60 s equals the delay of 0.5 exactly, and reaching the delay is enough; at 29/60, about
  // 0.483, the object still had to be there.
  Frames(1);  // 30/60 s
  EXPECT_FALSE(ref);
}

TEST_F(SceneLifecycleTest, InactiveParentHoldsBackChildCallbacksUntilActivated) {
  eng::SceneObject* parent = eng::SceneObject::Create("Parent");
  parent->SetActive(false);
  eng::SceneObject* child = eng::SceneObject::Create("Child", parent);
  child->AddComponent<Recorder>(&events, "c");
  Frames(2);
  // Even created is held back under an inactive parent, not just the per-frame callbacks.
  EXPECT_TRUE(events.empty());
  // The child's own flag stays true; only the state combined with its parents is false.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  Frames(1);
  parent->SetActive(false);
  Frames(1);
  // Everything held back arrives in the usual order once the parent is active. Switching it off
  // gives deactivated alone, and the frame after that adds nothing.
  EXPECT_EQ(events, (Events{"c:created", "c:activated", "c:start", "c:update", "c:after", "c:end", "c:deactivated"}));
}

TEST_F(SceneLifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  eng::SceneObject* object = eng::SceneObject::Create("Spawner");
  auto* spawner = object->AddComponent<Spawner>(&events);
  Frames(1);
  ASSERT_NE(spawner->spawned, nullptr);
  // The recorder joined in the middle of the update pass. It is created and activated at once, but
  // it gets neither the after-update nor the end-of-frame pass of that same frame.
  EXPECT_EQ(events, (Events{"late:created", "late:activated"}));
  Frames(1);
  EXPECT_EQ(events, (Events{"late:created", "late:activated", "late:start", "late:update", "late:after", "late:end"}));
}

TEST_F(SceneLifecycleTest, RefsReadEmptyAfterDestroy) {
  eng::SceneObject* parent = eng::SceneObject::Create("Parent");
  eng::SceneObject* child = eng::SceneObject::Create("Child", parent);
  eng::Ref<Recorder> component(child->AddComponent<Recorder>(&events, "r"));
  eng::Ref<eng::SceneObject> childRef(child);
  ASSERT_TRUE(component);
  EXPECT_EQ(parent->FindChild("Child"), child);

  // Destroying the parent takes the child and its component along, and all of it happens inside
  // this call, with no frame needed.
  eng::DestroyImmediate(parent);
  EXPECT_FALSE(component);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(component.Get(), nullptr);
  EXPECT_EQ(events.back(), "r:destroyed");
  Frames(1);  // the graveyard is freed; the handles stay empty
  EXPECT_FALSE(childRef);
}

TEST_F(SceneLifecycleTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
  eng::LogCapture log;
  eng::SceneObject* object = eng::SceneObject::Create("Mixed");
  // The thrower is added ahead of the recorder on the same object, so the recorder's update shows
  // that the pass went on after the exception.
  object->AddComponent<Thrower>();
  object->AddComponent<Recorder>(&events, "ok");
  Frames(1);
  EXPECT_TRUE(log.Contains("update broke"));
  EXPECT_NE(std::find(events.begin(), events.end(), "ok:update"), events.end());
}

TEST_F(SceneLifecycleTest, RemovedComponentIsDestroyedAtTheEndOfTheFrame) {
  eng::SceneObject* object = eng::SceneObject::Create("Holder");
  auto* recorder = object->AddComponent<Recorder>(&events, "x");
  Frames(1);
  // Drops the events of the first frame, so that the list below holds just the frame in which the
  // removal takes effect.
  events.clear();
  object->RemoveComponent(recorder);
  // Removal is deferred like Destroy: the component can still be found, and gets one more full
  // frame, until that frame ends.
  EXPECT_NE(object->GetComponent<Recorder>(), nullptr);
  Frames(1);
  EXPECT_EQ(events, (Events{"x:update", "x:after", "x:end", "x:deactivated", "x:destroyed"}));
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

// Counts the update passes it sees; the base after-update and end-of-frame bodies
// stay, so the world drops it from those passes only.
class UpdateCounter : public eng::Component {
 public:
  explicit UpdateCounter(std::vector<int>* order, int tag) : order_(order), tag_(tag) {}

 protected:
  void OnUpdate() override { order_->push_back(tag_); }

 private:
  std::vector<int>* order_;
  int tag_;
};

// Overrides no callback, so no per-frame pass has any work for it.
class Idle : public eng::Component {};

// Per-frame work through a base class: started by the start pass, as before.
class InheritedCounterForStart : public UpdateCounter {
 public:
  // The base is built before the order member exists. That works because the base constructor only
  // stores the address; it must not push to the vector there.
  InheritedCounterForStart() : UpdateCounter(&order, 0) {}
  std::vector<int> order;
};

TEST_F(SceneLifecycleTest, ComponentsWithoutPerFrameWorkLeaveThePassesOthersKeepTheirOrder) {
  std::vector<int> order;
  std::vector<eng::SceneObject*> objects;
  for (int i = 0; i < 200; ++i) {
    eng::SceneObject* o = eng::SceneObject::Create("Piece");
    o->AddComponent<Idle>();
    // Gives four counters, 0, 50, 100 and 150, scattered among 200 idle components.
    if (i % 50 == 0) o->AddComponent<UpdateCounter>(&order, i);
    objects.push_back(o);
  }
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 50, 100, 150}));

  // Holes left by destroyed pieces are compacted away without disturbing the order.
  for (int i = 0; i < 200; ++i) {
    // Only odd pieces go, 100 of the 200. The counters sit on even ones, so all four survive while
    // the holes open up around them.
    if (i % 2 == 1) eng::Destroy(objects[i]);
  }
  Frames(1);
  // The frame that carried out the destroys also ran the counters, so their entries are dropped
  // before the next check.
  order.clear();
  objects[100]->SetActive(false);
  eng::SceneObject* late = eng::SceneObject::Create("Late");
  late->AddComponent<UpdateCounter>(&order, 999);
  Frames(1);
  // 100 is missing because it is inactive, and the newcomer 999 comes last, as updates follow the
  // order of adding.
  EXPECT_EQ(order, (std::vector<int>{0, 50, 150, 999}));
  objects[100]->SetActive(true);
  order.clear();
  Frames(1);
  // 100 returns to its old place between 50 and 150, not behind 999, so a switched-off component
  // keeps its position.
  EXPECT_EQ(order, (std::vector<int>{0, 50, 100, 150, 999})) << "deactivation does not drop a pass";

  // The recorder still gets every pass: only the base bodies mark a pass idle.
  eng::SceneObject::Create("Lamp")->AddComponent<Recorder>(&events, "r");
  Frames(2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:end"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:after"), 2);
}

TEST_F(SceneLifecycleTest, ComponentsWithNothingToStartCountAsStartedOnceActive) {
  eng::SceneObject* shown = eng::SceneObject::Create("Shown");
  eng::SceneObject* hidden = eng::SceneObject::Create("Hidden");
  hidden->SetActive(false);
  auto* idle = shown->AddComponent<Idle>();
  auto* idleHidden = hidden->AddComponent<Idle>();
  // Its OnUpdate comes from UpdateCounter, not from its own class, and that must still count as
  // per-frame work.
  auto* counter = shown->AddComponent<InheritedCounterForStart>();
  auto* recorder = shown->AddComponent<Recorder>(&events, "r");
  EXPECT_TRUE(idle->HasStarted());
  EXPECT_FALSE(idleHidden->HasStarted()) << "not before it is active";
  EXPECT_FALSE(counter->HasStarted()) << "per-frame work starts in the start pass";
  EXPECT_FALSE(recorder->HasStarted());
  hidden->SetActive(true);
  // Activation alone marks it as started; no frame has run since SetActive.
  EXPECT_TRUE(idleHidden->HasStarted());
  Frames(1);
  EXPECT_TRUE(counter->HasStarted());
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:start"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:update"), 1);
}

TEST_F(SceneLifecycleTest, ManyRootsComeAndGoAndLookupsStillFindTheLiveOnes) {
  std::vector<eng::SceneObject*> roots;
  for (int i = 0; i < 300; ++i) roots.push_back(eng::SceneObject::Create("R" + std::to_string(i)));
  eng::SceneObject* parent = eng::SceneObject::Create("Parent");
  for (int i = 0; i < 300; i += 2) eng::DestroyImmediate(roots[i]);
  // Moves R1, R5 and so on up to R297 under Parent, 75 objects in all. The even roots are already
  // gone, so only live ones are touched.
  for (int i = 1; i < 300; i += 4) roots[i]->GetTransform().SetParent(&parent->GetTransform());
  EXPECT_EQ(eng::World::Get().Find("R0"), nullptr);
  EXPECT_EQ(eng::World::Get().Find("R3"), roots[3]);
  EXPECT_EQ(eng::World::Get().Find("Parent/R1"), roots[1]);
  EXPECT_EQ(eng::World::Get().Find("R1"), nullptr) << "a child is no longer a root";
  roots[1]->GetTransform().SetParent(nullptr);
  EXPECT_EQ(eng::World::Get().Find("R1"), roots[1]);
  const auto& listed = eng::World::Get().Roots();
  // Roots that were destroyed or moved away must not leave null entries in the list.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), nullptr), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), roots[1]), 1);
  // Of the 150 odd roots 75 were moved under Parent and 75 stayed. With R1 back at the top and
  // Parent itself that makes 77.
  EXPECT_EQ(listed.size(), 300u / 4 + 1 + 1);  // odd roots not reparented, R1, Parent
}

TEST_F(SceneLifecycleTest, LoadSceneKeepsObjectsMarkedToSurvive) {
  eng::SceneObject* kept = eng::SceneObject::Create("Kept");
  kept->KeepAcrossScenes();
  eng::SceneObject::Create("Child", kept);
  ASSERT_NE(eng::World::Get().Find("Kept/Child"), nullptr);
  // Held through a Ref because LoadScene destroys it, and the raw pointer could not be tested
  // afterwards.
  eng::Ref<eng::SceneObject> dropped(eng::SceneObject::Create("Dropped"));
  eng::World::Get().LoadScene("Next");
  EXPECT_EQ(eng::World::Get().Find("Kept"), kept);
  EXPECT_FALSE(dropped);
}

}  // namespace

namespace {

// Overrides reached through a base class, or made public, still get their pass.
class InheritedCounter : public UpdateCounter {
 public:
  using UpdateCounter::UpdateCounter;
};

// Makes the override public where the other components keep it protected; a check for overrides
// must not depend on access.
class PublicEndOfFrame : public eng::Component {
 public:
  int ends = 0;
  void OnEndOfFrame() override { ++ends; }
};

// Counts notifications. It is a plain watcher and not a component, so the transform has to be told
// about it with AddWatcher.
class MoveLog : public eng::TransformWatcher {
 public:
  int moves = 0;
  void OnTransformMoved() override { ++moves; }
};

}  // namespace

TEST_F(SceneLifecycleTest, OverridesFoundThroughABaseOrMadePublicKeepTheirPasses) {
  std::vector<int> order;
  eng::SceneObject* o = eng::SceneObject::Create("Piece");
  o->AddComponent<Idle>();
  o->AddComponent<InheritedCounter>(&order, 7);
  auto* ends = o->AddComponent<PublicEndOfFrame>();
  Frames(3);
  // One update in each of three frames, although InheritedCounter declares no OnUpdate of its own.
  EXPECT_EQ(order, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(ends->ends, 3);
}

TEST_F(SceneLifecycleTest, TransformWatchersHearEveryMoveOfTheirTransformAndItsParents) {
  eng::SceneObject* board = eng::SceneObject::Create("Board");
  eng::SceneObject* tile = eng::SceneObject::Create("Tile", board);
  eng::SceneObject* other = eng::SceneObject::Create("Other");
  // Lives on the stack while tile stays in the world until teardown, so it has to be taken off
  // again before the test ends.
  MoveLog log;
  tile->GetTransform().AddWatcher(&log);
  tile->GetTransform().AddWatcher(&log);  // once only
  struct Step {
    const char* what;
    std::function<void()> act;
    // Says whether the watcher must hear of the step at all; how many calls one step makes is left
    // open.
    bool told;
  };
  // The order of the steps matters. After "new parent" the tile hangs under other, so moving board
  // must go unheard while turning other must be heard.
  const std::vector<Step> steps = {
      {"own position", [&] { tile->GetTransform().SetLocalPosition({1, 0, 0}); }, true},
      {"own rotation", [&] { tile->GetTransform().SetEulerAngles({0, 90, 0}); }, true},
      {"own scale", [&] { tile->GetTransform().SetLocalScale(glm::vec3(2)); }, true},
      {"parent moved", [&] { board->GetTransform().SetPosition({0, 5, 0}); }, true},
      {"new parent", [&] { tile->SetParent(other); }, true},
      {"old parent moved", [&] { board->GetTransform().SetPosition({0, 9, 0}); }, false},
      {"new parent turned", [&] { other->GetTransform().SetLocalRotation(glm::quat(glm::vec3(0, 1, 0))); }, true},
      {"sibling order", [&] { tile->GetTransform().SetAsFirstSibling(); }, false},
  };
  for (const Step& s : steps) {
    log.moves = 0;
    s.act();
    EXPECT_EQ(log.moves > 0, s.told) << s.what;
  }
  // One removal is enough to silence the log, although it was added twice.
  tile->GetTransform().RemoveWatcher(&log);
  log.moves = 0;
  other->GetTransform().SetPosition({3, 3, 3});
  EXPECT_EQ(log.moves, 0) << "removed";
}

namespace {

// Components whose interfaces sit at different places in the object: the
// lookup remembers a class's offsets, and every object of it must still get
// its own parts.
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual std::string Tag() const = 0;
};
// The doubles push the parts that follow away from the start of a PaddedFirst, so a lookup that
// returns the object's address unadjusted gets the wrong pointer.
class Padded {
 public:
  virtual ~Padded() = default;
  double pad[3] = {};
};
class PaddedFirst : public Padded, public eng::Component, public Tagged {
 public:
  std::string Tag() const override { return "padded"; }
};
class Plain : public eng::Component {};
// Carries Tagged at a different place than PaddedFirst does, so an offset remembered for one class
// cannot serve the other.
class PlainTagged : public Plain, public Tagged {
 public:
  std::string Tag() const override { return "plain"; }
};

}  // namespace

TEST_F(SceneLifecycleTest, ComponentsAreFoundThroughEveryBaseOnEveryObjectOfTheirClass) {
  std::vector<PaddedFirst*> padded;
  std::vector<eng::SceneObject*> objects;
  for (int i = 0; i < 3; ++i) {
    auto* obj = eng::SceneObject::Create("O" + std::to_string(i));
    // Comes first on the object but is not Tagged, so the lookup has to pass over it.
    obj->AddComponent<Plain>();
    padded.push_back(obj->AddComponent<PaddedFirst>());
    objects.push_back(obj);
  }
  for (int round = 0; round < 2; ++round) {  // the second round reads what the first remembered
    for (int i = 0; i < 3; ++i) {
      eng::SceneObject* obj = objects[i];
      // The static_cast shifts the pointer to the Tagged part, which is the address the lookup has
      // to return.
      EXPECT_EQ(obj->GetComponent<Tagged>(), static_cast<Tagged*>(padded[i])) << i;
      EXPECT_EQ(obj->GetComponent<Padded>(), static_cast<Padded*>(padded[i])) << i;
      EXPECT_EQ(obj->GetComponent<PaddedFirst>(), padded[i]) << i;
      EXPECT_EQ(obj->GetComponent<Tagged>()->Tag(), "padded");
      EXPECT_EQ(obj->GetComponent<PlainTagged>(), nullptr);
      auto shared = obj->GetComponentShared<Tagged>();
      ASSERT_EQ(shared.get(), static_cast<Tagged*>(padded[i]));
      // Equal counts show that the Tagged pointer shares ownership with the component itself. A
      // second, separate owner would have a count of its own and would delete the object twice.
      EXPECT_EQ(shared.use_count(), padded[i]->weak_from_this().use_count()) << "owned with the component";
    }
  }
  auto* other = eng::SceneObject::Create("Other", objects[0]);
  auto* plainTagged = other->AddComponent<PlainTagged>();
  EXPECT_EQ(other->GetComponent<Tagged>(), static_cast<Tagged*>(plainTagged));
  EXPECT_EQ(other->GetComponent<Plain>(), static_cast<Plain*>(plainTagged));
  EXPECT_EQ(other->GetComponent<Padded>(), nullptr);
  std::vector<Tagged*> found;
  objects[0]->GetComponentsInChildren<Tagged>(found);
  // The object's own component comes before those of its children.
  EXPECT_EQ(found, (std::vector<Tagged*>{padded[0], plainTagged}));
}

TEST_F(SceneLifecycleTest, DestroyedObjectsLeaveTheWorldsCountAndTheRestStayLive) {
  // Counts are taken relative to this, so objects already in the world do not matter.
  const size_t before = eng::World::Get().ObjectCount();
  std::vector<eng::Ref<eng::SceneObject>> refs;
  for (int i = 0; i < 100; ++i) refs.emplace_back(eng::SceneObject::Create("N" + std::to_string(i)));
  for (int i = 0; i < 100; i += 3) eng::DestroyImmediate(refs[i].Get());
  // 0, 3, 6 and so on up to 99 are 34 objects; the second round, 1 to 97, takes 33 more and leaves
  // 33.
  EXPECT_EQ(eng::World::Get().ObjectCount(), before + 100 - 34);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(static_cast<bool>(refs[i]), i % 3 != 0) << i;
  for (int i = 1; i < 100; i += 3) eng::DestroyImmediate(refs[i].Get());
  EXPECT_EQ(eng::World::Get().ObjectCount(), before + 100 - 34 - 33);
  EXPECT_EQ(eng::World::Get().Find("N2"), refs[2].Get());
}
