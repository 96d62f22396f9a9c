// Hook order, activation, destruction and handles.

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace furrow::test {
namespace {

// Tests how the engine drives objects through frames, mostly by letting components write to a
// shared journal as their hooks run and comparing it with the expected order, so a missing, extra
// or swapped call fails. Setup writes hooks too, so tests often clear the journal just before the
// action they examine. The transform and time tests further down build their own engine and check
// poses and the static Time values instead. Those time tests rely on a new engine starting its
// counts afresh.
class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine: teardown hooks still write to it
    Engine engine;
    Scene& scene() { return engine.scenes().active(); }
    // The creation and enable hooks run inside AddComponent when the object is active, so the
    // journal already holds entries such as "P.Create" and "P.Enable" when this returns.
    SceneObject& Make(const std::string& name, Transform* parent = nullptr) {
        SceneObject& o = scene().CreateObject(name, parent);
        o.AddComponent<Recorder>(&journal);
        return o;
    }
};

TEST_F(LifecycleTest, SceneWakesParentsFirstAndStartsBeforeFirstUpdate) {
    engine.scenes().Register("Level", [this](Scene& s) {
        SceneObject& parent = s.CreateObject("P");
        parent.AddComponent<Recorder>(&journal);
        SceneObject& child = s.CreateObject("C", &parent.transform());
        child.AddComponent<Recorder>(&journal);
        SceneObject& hidden = s.CreateObject("H", &parent.transform());
        hidden.AddComponent<Recorder>(&journal);
        // Hidden after its component was added but before the builder returns, so H never gets a
        // hook, not even Create.
        hidden.SetActive(false);
        journal.push_back("built");  // no hook may run while the builder works
    });
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level"));
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    // Create and Enable come as a pair for each object, parent before child. Start, Update and
    // AfterUpdate each go through all objects before the next phase begins, and the second frame
    // has no Start.
    EXPECT_EQ(journal, (Journal{"built", "P.Create", "P.Enable", "C.Create", "C.Enable", "P.Start",
                                "C.Start", "P.Update", "C.Update", "P.AfterUpdate", "C.AfterUpdate",
                                "P.Update", "C.Update", "P.AfterUpdate", "C.AfterUpdate"}));
}

// Creates an object with a Recorder during its first update.
class Spawner : public Component {
public:
    Journal* journal = nullptr;
    Ref<SceneObject> spawned;
    void OnUpdate() override {
        // A handle to a destroyed object is not empty, so this spawns once even if the new object
        // is later destroyed.
        if (spawned.IsEmpty()) {
            journal->push_back("spawning");
            SceneObject& o = CreateObject("N");
            o.AddComponent<Recorder>(journal);
            spawned = &o;
            journal->push_back("spawned");
        }
    }
};

TEST_F(LifecycleTest, ObjectCreatedMidFrameIsCreatedAtOnceAndStartsNextFrame) {
    auto& s = scene().CreateObject("S").AddComponent<Spawner>();
    // Must be set before the first frame, because OnUpdate writes through the pointer.
    s.journal = &journal;
    engine.Step(1 / 60.f);
    // Create and Enable fall between the two marks, so they ran inside AddComponent and were not
    // queued. N gets neither Start nor Update in the frame that made it.
    EXPECT_EQ(journal, (Journal{"spawning", "N.Create", "N.Enable", "spawned"}));
    journal.clear();
    engine.Step(1 / 60.f);
    EXPECT_EQ(journal, (Journal{"N.Start", "N.Update", "N.AfterUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenFirstAndReactivationCreatesNothingAgain) {
    SceneObject& p = Make("P");
    SceneObject& c = Make("C", &p.transform());
    SceneObject& off = scene().CreateObject("Off", &p.transform());
    off.SetActive(false);
    // Added while the object is already inactive, so no hook runs until it is first shown.
    off.AddComponent<Recorder>(&journal);
    engine.Step(1 / 60.f);
    journal.clear();

    p.SetActive(false);
    // Going down, the child is told before its parent; coming back up, the parent is first.
    EXPECT_EQ(journal, (Journal{"C.Disable", "P.Disable"}));
    EXPECT_FALSE(c.activeInHierarchy());
    // activeSelf is the object's own flag, which hiding a parent leaves alone; activeInHierarchy
    // also depends on the parents.
    EXPECT_TRUE(c.activeSelf());
    journal.clear();
    engine.Step(1 / 60.f);
    EXPECT_TRUE(journal.empty()) << "inactive objects get no frames";

    p.SetActive(true);
    EXPECT_EQ(journal, (Journal{"P.Enable", "C.Enable"}));
    journal.clear();
    off.SetActive(true);  // never active before: its creation hook runs now
    EXPECT_EQ(journal, (Journal{"Off.Create", "Off.Enable"}));
    journal.clear();
    engine.Step(1 / 60.f);
    // Each object's entries are checked apart, so the order between Off and the others is left
    // open. P has no second Start.
    EXPECT_EQ(Only(journal, "Off."), (Journal{"Off.Start", "Off.Update", "Off.AfterUpdate"}));
    EXPECT_EQ(Only(journal, "P."), (Journal{"P.Update", "P.AfterUpdate"}));
}

// Writes the activity hook beside the enable and disable hooks.
class ActivityWatcher : public Component {
public:
    explicit ActivityWatcher(Journal* into) : journal(into) {}
    Journal* journal;
    void OnEnable() override { journal->push_back(name() + ".Enable"); }
    void OnDisable() override { journal->push_back(name() + ".Disable"); }
    void OnHierarchyActiveChanged() override {
        // Reads the state during the hook, so the new activity must already be in place when the
        // hook is called.
        journal->push_back(name() + (object().activeInHierarchy() ? ".Shown" : ".Hidden"));
    }
};

TEST_F(LifecycleTest, EveryComponentHearsItsObjectChangeActivityDisabledOnesToo) {
    SceneObject& p = scene().CreateObject("P");
    SceneObject& on = scene().CreateObject("On", &p.transform());
    on.AddComponent<ActivityWatcher>(&journal);
    SceneObject& off = scene().CreateObject("Off", &p.transform());
    off.AddComponent<ActivityWatcher>(&journal).SetEnabled(false);
    journal.clear();

    p.SetActive(false);
    // An enabled component hears Disable before the activity hook. The one on Off is already
    // disabled, so it hears the activity hook alone.
    EXPECT_EQ(journal, (Journal{"On.Disable", "On.Hidden", "Off.Hidden"}));
    journal.clear();
    p.SetActive(false);
    on.SetActive(false);  // under an inactive parent: nothing changes in the hierarchy
    EXPECT_TRUE(journal.empty());
    // Restores On's own flag while P is still inactive; without it, showing P would leave On
    // hidden.
    on.SetActive(true);
    p.SetActive(true);
    EXPECT_EQ(journal, (Journal{"On.Enable", "On.Shown", "Off.Shown"}));
    journal.clear();
    off.GetComponent<ActivityWatcher>()->SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"Off.Enable"})) << "enabling is not a change of activity";
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    SceneObject& holder = Make("Holder");
    holder.SetActive(false);
    SceneObject& item = Make("Item");
    engine.Step(1 / 60.f);
    journal.clear();
    // The move itself runs the disable hook, with no frame in between.
    item.transform().SetParent(&holder.transform());
    EXPECT_FALSE(item.activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"Item.Disable"}));
}

// Destroys a target during its own update; later components of the frame still run.
class Destroyer : public Component {
public:
    Ref<SceneObject> target;
    void OnUpdate() override {
        // Get() gives null once the target is gone, so later frames do not destroy it again.
        if (SceneObject* t = target.Get()) {
            Destroy(*t);
        }
    }
};

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndRunsChildrenFirst) {
    // Made before its victims so that its update comes first in the frame, which shows that P and
    // C still get their own updates after Destroy was called on them.
    SceneObject& killer = scene().CreateObject("K");
    SceneObject& p = Make("P");
    SceneObject& c = Make("C", &p.transform());
    killer.AddComponent<Destroyer>().target = &p;
    Ref<SceneObject> parentRef = &p;
    Ref<Recorder> childRef = c.GetComponent<Recorder>();
    Ref<SceneObject> never;
    journal.clear();

    engine.Step(1 / 60.f);
    // Teardown takes two passes, each child first: both objects are disabled before either is
    // destroyed.
    Journal expected{"P.Start",       "C.Start",   "P.Update",  "C.Update",  "P.AfterUpdate",
                     "C.AfterUpdate", "C.Disable", "P.Disable", "C.Destroy", "P.Destroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(parentRef.IsEmpty()) << "destroyed is not the same as never set";
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_TRUE(never.IsEmpty());
    // Only K is left; destroying P took its child along.
    EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    SceneObject& o = Make("O");
    Ref<SceneObject> ref = &o;
    Destroy(o, 0.5f);
    Time::timeScale = 0;
    engine.RunFrames(100);
    EXPECT_TRUE(ref.IsAlive()) << "game time stood still";
    Time::timeScale = 1;
    // With frames of a sixtieth of a second, 0.5 is 30 frames. 29 stop just short of it and 31 are
    // past it; the 30th is not checked, since summed floats may land on either side.
    engine.RunFrames(29);
    EXPECT_TRUE(ref.IsAlive());
    engine.RunFrames(2);
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesAndStartsOnlyOnce) {
    SceneObject& o = Make("O");
    auto* r = o.GetComponent<Recorder>();
    engine.Step(1 / 60.f);
    journal.clear();
    r->SetEnabled(false);
    engine.Step(1 / 60.f);
    r->SetEnabled(true);
    engine.Step(1 / 60.f);
    // The frame played while disabled adds nothing, and enabling again brings no second Start
    // because the first frame already ran it.
    EXPECT_EQ(journal, (Journal{"O.Disable", "O.Enable", "O.Update", "O.AfterUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    SceneObject& o = Make("O");
    o.GetComponent<Recorder>()->SetEnabled(false);
    engine.Step(1 / 60.f);
    // Filtered, because Make and SetEnabled have already written creation, enable and disable
    // entries.
    EXPECT_EQ(Only(journal, "O.Start"), Journal{});
    o.GetComponent<Recorder>()->SetEnabled(true);
    engine.Step(1 / 60.f);
    EXPECT_EQ(Only(journal, "O.Start"), Journal{"O.Start"});
}

TEST_F(LifecycleTest, FindsComponentsOnObjectParentsChildrenAndScenes) {
    SceneObject& root = scene().CreateObject("Root");
    SceneObject& mid = scene().CreateObject("Mid", &root.transform());
    SceneObject& leaf = scene().CreateObject("Leaf", &mid.transform());
    auto& deep = leaf.AddComponent<Recorder>();
    mid.SetTag("Tractor");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep);
    // The search upwards begins at the object itself, so leaf finds its own component. The next
    // line shows that it does not look down, as mid has the component only below it.
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &deep);
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), &deep);
    EXPECT_EQ(FindObject("Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(FindWithTag("Tractor"), &mid);
    // Hides leaf as well, so the searches below must pass true to reach its component.
    mid.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), &deep);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(FindObject("Root/Mid"), nullptr) << "inactive objects are not found by name";
}

// Says which of an object's components it is, when it goes.
class Labelled : public Component {
public:
    Labelled(Journal* into, std::string label) : journal(into), name(std::move(label)) {}
    Journal* journal;
    // Hides the inherited name(), which gives the object's name and so would be the same for each
    // component on it.
    std::string name;
    void OnDestroy() override { journal->push_back(name + ".Destroy"); }
};

TEST_F(LifecycleTest, ComponentsKeepTheirOrderAsTheyComeAndGo) {
    // The first component lives in the object itself and more move it out: the order must
    // hold across that move, a removal from the middle and the object's end.
    SceneObject& o = scene().CreateObject("O");
    auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& c : o.components()) {
            // The unchecked cast holds only while each component on this object is a Labelled, as
            // it is in this test.
            out.push_back(static_cast<const Labelled&>(*c).name);
        }
        return out;
    };
    for (const char* label : {"A", "B", "C", "D", "E"}) {
        o.AddComponent<Labelled>(&journal, label);
    }
    Ref<Labelled> c = static_cast<Labelled*>(o.components()[2].get());
    Destroy(*c);
    engine.Step(1 / 60.f);
    EXPECT_FALSE(c.IsAlive());
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "D", "E"}));
    o.AddComponent<Labelled>(&journal, "F");
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "D", "E", "F"}));
    Destroy(o);
    engine.Step(1 / 60.f);
    // C went a frame earlier. The rest go in the order they were added, unlike objects, where
    // children go before parents.
    EXPECT_EQ(journal, (Journal{"C.Destroy", "A.Destroy", "B.Destroy", "D.Destroy", "E.Destroy",
                                "F.Destroy"}));
}

TEST(TransformTest, WorldPoseFollowsParentsAndReparentingKeepsIt) {
    Engine engine;
    Scene& s = engine.scenes().active();
    SceneObject& p = s.CreateObject("P");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetRotation(Quat::Euler(0, 90, 0));
    p.transform().SetLocalScale({2, 2, 2});
    SceneObject& c = s.CreateObject("C", &p.transform());
    c.transform().SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0) and
    // shifted by the parent's position to (12, 0, 0).
    EXPECT_TRUE(ApproxEqual(c.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(ApproxEqual(c.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(ApproxEqual(p.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));

    p.transform().SetPosition({0, 5, 0});  // children follow
    EXPECT_TRUE(ApproxEqual(c.transform().position(), {2, 5, 0}));

    // Detaching keeps the world pose, so the child's local values must take over what the parent
    // gave: position (2, 5, 0) and scale 2.
    c.transform().SetParent(nullptr);
    EXPECT_TRUE(ApproxEqual(c.transform().position(), {2, 5, 0}));
    EXPECT_TRUE(ApproxEqual(c.transform().lossyScale(), {2, 2, 2}));
    EXPECT_EQ(p.transform().childCount(), 0);
}

// A stalled frame moves game time on by the cap only (its steps share it), real time by all of
// it; a scaled frame moves game time by its share.
TEST(TimeTest, StalledFrameIsCappedAndLevelTimeCountsGameTimeOnly) {
    Engine engine;
    engine.Step(5.0f);
    EXPECT_NEAR(Time::time, Time::maximumDeltaTime, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime, 5.0f, 1e-5f);
    Time::timeScale = 0.5f;
    engine.Step(0.1f);
    // The 0.1 second frame at half speed adds 0.05 to the capped first one.
    EXPECT_NEAR(Time::time - Time::maximumDeltaTime, 0.05f, 1e-5f);
    Time::timeScale = 0;
    engine.RunFrames(10, 0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad, Time::maximumDeltaTime + 0.05f, 1e-5f);
    // One stalled frame, one at half speed and ten with game time stopped: frames are counted even
    // when no game time passes.
    EXPECT_EQ(Time::frameCount, 12);
}

// Counts what the engine asks of a system in each frame.
struct StepCounter final : EngineSystem {
    int begins = 0, fixedSteps = 0, renders = 0;
    void OnFrameBegin() override { ++begins; }
    void OnFixedStep(float) override { ++fixedSteps; }
    void OnRender() override { ++renders; }
};

struct DeltaRecorder final : Component {
    // Used only in OnUpdate, so the vector has to last through the final Step but not through the
    // engine's teardown.
    std::vector<float>* deltas = nullptr;
    void OnUpdate() override { deltas->push_back(Time::deltaTime); }
};

// A frame longer than the longest step is played as several short steps that share its game
// time, with as many physics steps as short frames would have had, and drawn once; a frame
// within the limit is one step, exactly as before.
TEST(TimeTest, ALongFrameIsPlayedInShortStepsAndDrawnOnce) {
    struct Case {
        float frame;
        int steps;
        float gameTime;
    };
    // A frame of 0.05 is over the step limit and becomes two steps of 0.025. Frames of 0.34 and
    // 1.0 are both cut to a third of a second of game time, which makes ten steps of 1/30.
    const Case cases[] = {
        {1.0f / 60, 1, 1.0f / 60}, {1.0f / 30, 1, 1.0f / 30}, {0.05f, 2, 0.05f},
        {0.34f, 10, 1.0f / 3},     {1.0f, 10, 1.0f / 3},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since the frame count and game time below are expected to
        // start from zero.
        Engine engine;
        StepCounter& counter = engine.AddSystem(std::make_unique<StepCounter>());
        std::vector<float> deltas;
        engine.scenes().active().CreateObject("O").AddComponent<DeltaRecorder>().deltas = &deltas;
        std::vector<float> stepLengths;
        // Called with the length of each step before it is played; returning true lets the step go
        // ahead.
        engine.beforeStep = [&](float step) {
            stepLengths.push_back(step);
            return true;
        };
        engine.Step(c.frame);
        ASSERT_EQ(deltas.size(), static_cast<size_t>(c.steps)) << c.frame;
        EXPECT_EQ(counter.begins, c.steps) << c.frame;
        EXPECT_EQ(counter.renders, 1) << c.frame;
        EXPECT_EQ(Time::frameCount, 1) << c.frame;
        EXPECT_EQ(stepLengths, deltas) << "the driver sees each step's length";
        for (const float d : deltas) {
            EXPECT_LE(d, Time::maximumStepTime + 1e-6f) << c.frame;
        }
        EXPECT_NEAR(Time::time, c.gameTime, 1e-5f) << c.frame;
        // The physics steps of the frame's game time, as many as short frames give.
        EXPECT_EQ(counter.fixedSteps, static_cast<int>(c.gameTime / Time::fixedDeltaTime + 1e-4f))
            << c.frame;
        if (c.steps == 1) {
            // Compared exactly, so a frame within the limit must pass through without any
            // rounding.
            EXPECT_EQ(deltas[0], c.frame) << "a short frame is untouched";
        }
    }
}

// A driver that stops ends the frame before the step it was asked about; no step limit means
// one step however long the frame.
TEST(TimeTest, AStoppedDriverEndsTheFrameAndNoLimitMeansOneStep) {
    Engine engine;
    std::vector<float> deltas;
    engine.scenes().active().CreateObject("O").AddComponent<DeltaRecorder>().deltas = &deltas;
    int asked = 0;
    // True for the first three calls and false on the fourth, so three steps are played. At 1/30
    // or so a step, 0.3 seconds would need about nine, so it is the driver that ends the frame.
    engine.beforeStep = [&](float) { return ++asked < 4; };
    engine.Step(0.3f);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(deltas.size(), 3u);

    engine.beforeStep = nullptr;
    deltas.clear();
    // Zero switches the limit off. The frame of 0.3 is still under the cap on game time, so its
    // whole length arrives as one delta.
    Time::maximumStepTime = 0;
    engine.Step(0.3f);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_FLOAT_EQ(deltas[0], 0.3f);
}

}  // namespace
}  // namespace furrow::test
