// The hit glow, the dissolve on death and the contact point fed to a ground material, run
// through the engine's frames, routines and ray casts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/effects/ChangeTexture.h"
#include "game/effects/DissolveOnDeath.h"
#include "game/effects/OutlineOnHit.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Two renderers given the same pointer draw with one material object, so a change to it shows on
// both until one of them takes its own copy. The fixtures rely on this to tell shared edits from
// private ones.
MeshRenderer& Renderer(SceneObject& o, std::shared_ptr<Material> m) {
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box();
    r.SetSharedMaterial(std::move(m));
    return r;
}

// Compared exactly, with no tolerance, so a rim that has merely faded close to black does not
// count. Alpha has to be 1, so transparent black fails too.
bool Black(Vec4 c) {
    return c.x == 0 && c.y == 0 && c.z == 0 && c.w == 1;
}

// ---------------------------------------------------------------- OutlineOnHit

class OutlineOnHitTest : public ::testing::Test {
protected:
    // The body is inactive while its component and part list are put together, so the component
    // first becomes active with bodyparts already filled. The closing step gives it one frame
    // before a test calls it.
    OutlineOnHitTest() {
        body.SetActive(false);
        glow = &body.AddComponent<OutlineOnHit>();
        glow->bodyparts = {&Renderer(body, cab), &Renderer(CreateObject("Bonnet"), bonnet)};
        // Shares the cab's material, as clones of one model do.
        Renderer(CreateObject("OtherVehicle"), cab);
        body.SetActive(true);
        engine.Step(kFrame);
    }
    // Time is reached through static calls, so changed values would carry over into the next test.
    // The destructor body runs before the members are destroyed, so the engine still exists here.
    ~OutlineOnHitTest() override { Time::Reset(); }

    Vec4 Rim(const std::shared_ptr<Material>& m) const {
        return m->GetColor(OutlineOnHit::kRimColor);
    }

    // Members are built in declaration order and destroyed in reverse. The engine comes first so
    // that it exists when the initializer of body calls CreateObject, and outlives the materials.
    Engine engine;
    std::shared_ptr<Material> cab = std::make_shared<Material>("Standard", "Cab");
    std::shared_ptr<Material> bonnet = std::make_shared<Material>("Standard", "Bonnet");
    SceneObject& body = CreateObject("Tractor");
    OutlineOnHit* glow = nullptr;
};

TEST_F(OutlineOnHitTest, GlowsAfterItsWaitOnePartPerFrameThenHoldsAndTurnsOpaqueBlack) {
    glow->ShowOutLine();
    EXPECT_TRUE(glow->ShowingOutline);
    EXPECT_FLOAT_EQ(glow->GlowTime, 0.01f);

    // Frame by frame: when each material first takes a rim, and when both are black again.
    int cabLit = -1, bonnetLit = -1, cleared = -1;
    // Stops at the frame that clears the rims, or after one second of frames. In the second case
    // cleared stays -1 and the assertion below reports it.
    for (int frame = 1; frame <= 60 && cleared < 0; ++frame) {
        engine.Step(kFrame);
        // The rim property is absent until the glow first writes it, so its presence marks the
        // first coloured frame without depending on the colour.
        if (cabLit < 0 && cab->HasProperty(OutlineOnHit::kRimColor)) {
            cabLit = frame;
            // White toward black by one 60 Hz frame: about 0.983.
            const Vec4 c = Rim(cab);
            EXPECT_NEAR(c.x, 1 - kFrame, 1e-6f);
            EXPECT_EQ(c.x, c.y);
            EXPECT_EQ(c.y, c.z);
            EXPECT_EQ(c.w, 1);
        }
        if (bonnetLit < 0 && bonnet->HasProperty(OutlineOnHit::kRimColor)) {
            bonnetLit = frame;
        }
        // The cabLit guard keeps the frames before the glow from being taken for its end.
        if (cabLit > 0 && Black(Rim(cab)) && Black(Rim(bonnet))) {
            cleared = frame;
        }
    }
    // 0.1 s of wait is six frames; the first part is coloured in the frame after.
    EXPECT_GE(cabLit, 6);
    EXPECT_LE(cabLit, 8);
    // The wait ends in the routine step; the next part follows at the end of that frame.
    EXPECT_EQ(bonnetLit, cabLit);
    ASSERT_GT(cleared, 0) << "the rims never went back to black";
    // A frame is longer than the 0.01 s glow: one pass, then the 0.2 s hold.
    const float held = static_cast<float>(cleared - bonnetLit) * kFrame;
    // In frames, 0.2 s is 12, and three spare frames allow up to 15 (0.25 s). The small slack
    // below 0.2 absorbs rounding in the multiplication by kFrame.
    EXPECT_GE(held, 0.2f - 1e-4f);
    EXPECT_LE(held, 0.2f + 3 * kFrame);
    EXPECT_FALSE(glow->ShowingOutline);
}

// The other vehicle has no glow component of its own and is not in bodyparts. It lights up purely
// because its renderer holds the cab's material.
TEST_F(OutlineOnHitTest, EverythingSharingTheMaterialGlowsWithIt) {
    SceneObject* other = FindObject("OtherVehicle");
    ASSERT_NE(other, nullptr);
    glow->ShowOutLine();
    // Ten frames land inside the hold: the cab is lit by frame 8 at the latest and stays lit for
    // at least 12 more, at about 0.983 per channel.
    engine.RunFrames(10);
    EXPECT_GT(other->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_RimColor").x, 0.9f);
}

TEST_F(OutlineOnHitTest, ASecondHitDuringAGlowChangesNothing) {
    glow->ShowOutLine();
    engine.RunFrames(10);  // past the wait and the single pass: in the hold
    ASSERT_TRUE(glow->ShowingOutline);
    // Kept to compare exactly after the second call. An accepted hit would put the value back to
    // 0.01, so an unchanged negative number shows that the call was dropped.
    const float left = glow->GlowTime;
    ASSERT_LT(left, 0) << "the pass should have used up the glow time";
    glow->ShowOutLine();
    EXPECT_EQ(glow->GlowTime, left) << "a dropped hit must not reload the glow time";
    // Still one glow: it ends on the first one's schedule.
    engine.RunRealSeconds(0.25f);
    // Ten frames plus 0.25 s comes to about frame 25. The first glow is over by frame 23 at the
    // latest, while one restarted at frame 10 would light at 16 or later and hold to at least 28.
    EXPECT_FALSE(glow->ShowingOutline);
    EXPECT_TRUE(Black(Rim(cab)));

    // Idle again, a hit glows again.
    glow->ShowOutLine();
    EXPECT_FLOAT_EQ(glow->GlowTime, 0.01f);
    engine.RunFrames(10);
    EXPECT_FALSE(Black(Rim(cab)));
}

TEST_F(OutlineOnHitTest, HiddenMidGlowItClearsTheRimsAndGlowsAgainWhenShown) {
    glow->ShowOutLine();
    engine.RunFrames(10);
    ASSERT_FALSE(Black(Rim(cab)));
    body.SetActive(false);
    // No frame is stepped between hiding the body and this check, so the rims have to be cleared
    // during deactivation itself. A routine on the hidden object could not be counted on to do it
    // later.
    EXPECT_TRUE(Black(Rim(cab)));
    EXPECT_TRUE(Black(Rim(bonnet)));
    body.SetActive(true);
    glow->ShowOutLine();
    EXPECT_TRUE(glow->ShowingOutline);
    engine.RunFrames(10);
    // ShowingOutline alone could be left over from the interrupted glow. A lit rim shows that the
    // new call really started another one.
    EXPECT_FALSE(Black(Rim(cab)));
}

TEST_F(OutlineOnHitTest, TheInstanceIsFoundAgainAfterItsObjectGoes) {
    EXPECT_EQ(OutlineOnHit::instance(), glow);
    Destroy(body);
    SceneObject& next = CreateObject("Harvester");
    auto& replacement = next.AddComponent<OutlineOnHit>();
    engine.Step(kFrame);
    EXPECT_EQ(OutlineOnHit::instance(), &replacement);
}

// ---------------------------------------------------------------- DissolveOnDeath

class DissolveOnDeathTest : public ::testing::Test {
protected:
    // The hierarchy, the spare's inactive state and the dissolve material are all settled while
    // the enemy is inactive, because parts are collected and step sizes worked out once it starts.
    // Activating it earlier could collect a different set of parts. The final step lets that
    // start-up finish before a test reads the results.
    DissolveOnDeathTest() {
        enemy.SetActive(false);
        hull = &Renderer(enemy, Textured("Hull", hullTexture));
        SceneObject& turret = CreateObject("Turret", &enemy.transform());
        tower = &Renderer(turret, Textured("Turret", turretTexture));
        // Inactive parts are not collected.
        SceneObject& spare = CreateObject("Spare", &enemy.transform());
        Renderer(spare, Textured("Spare", turretTexture));
        spare.SetActive(false);
        dissolve = &enemy.AddComponent<DissolveOnDeath>();
        dissolve->disolveMaterial = std::make_shared<Material>("Dissolve", "Dissolve");
        enemy.SetActive(true);
        engine.Step(kFrame);
    }
    ~DissolveOnDeathTest() override { Time::Reset(); }

    // Each call makes a separate material, so parts begin with nothing in common but possibly a
    // texture. That lets the tests trace which texture ended up on which part.
    static std::shared_ptr<Material> Textured(const char* name, std::shared_ptr<Texture> t) {
        auto m = std::make_shared<Material>("Standard", name);
        m->SetMainTexture(std::move(t));
        return m;
    }
    // Once a renderer has its own copy, sharedMaterial() returns that copy, so this reads the
    // part's private slice and not the common dissolve material.
    static float Slice(const MeshRenderer& r) {
        return r.sharedMaterial()->GetFloat(DissolveOnDeath::kSliceAmount);
    }

    Engine engine;
    std::shared_ptr<Texture> hullTexture = Texture::Solid("HullPaint", {0.3f, 0.3f, 0.35f, 1});
    std::shared_ptr<Texture> turretTexture = Texture::Solid("TurretPaint", {0.5f, 0.4f, 0.2f, 1});
    SceneObject& enemy = CreateObject("Tank");
    MeshRenderer* hull = nullptr;
    MeshRenderer* tower = nullptr;
    DissolveOnDeath* dissolve = nullptr;
};

TEST_F(DissolveOnDeathTest, StepsAreWorkedOutWhenItStarts) {
    // The two values belong together: 5 s in steps of 0.1 s is fifty steps, and fifty times 0.02
    // is a full slice of 1.
    EXPECT_FLOAT_EQ(dissolve->SliceVal, 0.02f);
    EXPECT_FLOAT_EQ(dissolve->wait, 0.1f);
    ASSERT_EQ(dissolve->bodyparts.size(), 2u);
    // The order is checked as well: the renderer on the enemy itself comes before the one on its
    // child.
    EXPECT_EQ(dissolve->bodyparts[0].Get(), hull);
    EXPECT_EQ(dissolve->bodyparts[1].Get(), tower);
}

TEST_F(DissolveOnDeathTest, FiftyOneStepsUpToAbout1Point02ThenTheObjectIsDeactivated) {
    // The same single-precision countdown the routine runs.
    std::vector<float> expected;
    // Built by repeated float addition and not as a multiple of 0.02, since the list is later
    // compared for exact equality and the two ways round differently.
    float val = dissolve->SliceVal;
    for (float left = dissolve->DesolveTime; left > 0; left -= dissolve->wait) {
        expected.push_back(val);
        val += dissolve->SliceVal;
    }
    // The leftover after fifty subtractions is tiny but above zero, so the loop runs once more.
    // That extra step takes the last value from 1.00 to 1.02.
    ASSERT_EQ(expected.size(), 51u) << "5 - 50 x 0.1 leaves a remainder in single precision";

    dissolve->DisolveOnDeath();
    std::vector<float> written;
    float firstStepAt = -1, goneAt = -1;
    float elapsed = 0;
    while (elapsed < 10 && goneAt < 0) {
        engine.Step(kFrame);
        elapsed += kFrame;
        // Through the initial delay the hull still has its old material, which lacks the slice
        // property, so there is nothing to record yet.
        if (!hull->sharedMaterial()->HasProperty(DissolveOnDeath::kSliceAmount)) {
            continue;
        }
        if (firstStepAt < 0) {
            firstStepAt = elapsed;
        }
        // A step lasts about six frames, so a value is recorded when it differs from the last one.
        // This loses nothing because each step raises the slice.
        if (written.empty() || written.back() != Slice(*hull)) {
            written.push_back(Slice(*hull));
            EXPECT_EQ(Slice(*tower), Slice(*hull)) << "both parts take each step together";
        }
        if (!enemy.activeSelf()) {
            goneAt = elapsed;
        }
    }
    EXPECT_NEAR(firstStepAt, 3.0f, 2 * kFrame);
    EXPECT_EQ(written, expected);
    EXPECT_NEAR(written.back(), 1.02f, 1e-4f);
    // The 3 s delay plus 51 steps of 0.1 s gives 8.1 s. The tolerance of three frames covers waits
    // that end on frame boundaries.
    EXPECT_NEAR(goneAt, 8.1f, 0.05f);
    // Deactivated, not destroyed.
    engine.RunFrames(3);
    EXPECT_TRUE(Ref<SceneObject>(&enemy).IsAlive());
    EXPECT_FALSE(enemy.activeSelf());
}

TEST_F(DissolveOnDeathTest, EachPartKeepsItsOwnTextureOnItsOwnCopyOfTheDissolveMaterial) {
    dissolve->DisolveOnDeath();
    // Half a second past the 3 s delay and well short of the end at 8.1 s, so the materials have
    // been swapped and the object is still active.
    engine.RunRealSeconds(3.5f);
    ASSERT_TRUE(hull->hasOwnMaterial());
    ASSERT_TRUE(tower->hasOwnMaterial());
    EXPECT_NE(hull->sharedMaterial(), dissolve->disolveMaterial);
    EXPECT_EQ(hull->sharedMaterial()->shader, "Dissolve");
    EXPECT_EQ(hull->sharedMaterial()->mainTexture(), hullTexture);
    EXPECT_EQ(tower->sharedMaterial()->mainTexture(), turretTexture);
    EXPECT_FALSE(dissolve->disolveMaterial->HasProperty(DissolveOnDeath::kSliceAmount))
        << "the slice goes on each part's copy, not on the shared dissolve material";
}

// Both calls draw on one remaining time. If the second also waits 3 s, it joins at 7 s with about
// 1 s left, and two countdowns use that up in about half the time. The end then falls near 7.5 s,
// against 8.1 s for a single call.
TEST_F(DissolveOnDeathTest, ASecondCallCountsTheSameTimeDownAndFinishesSooner) {
    dissolve->DisolveOnDeath();
    engine.RunRealSeconds(4.0f);
    dissolve->DisolveOnDeath();
    // Starts at 4 because that much time has already run, which keeps the limit below comparable
    // with the single-call total.
    float elapsed = 4.0f;
    while (enemy.activeSelf() && elapsed < 10) {
        engine.Step(kFrame);
        elapsed += kFrame;
    }
    EXPECT_LT(elapsed, 8.0f);
    EXPECT_FALSE(enemy.activeSelf());
}

TEST_F(DissolveOnDeathTest, DestroyThisRemovesTheObjectATenthOfASecondLater) {
    // The call goes by name, so the assertion also fails if no component on the enemy answers to
    // it.
    ASSERT_TRUE(SendCall(enemy, "DestroyThis"));
    // The plain enemy reference must not be used once the object is gone. The Ref can still be
    // asked whether its target is alive.
    Ref<SceneObject> ref(&enemy);
    // A tenth of a second is six frames: after three the object must still exist, and after nine
    // in total it must be gone.
    engine.RunFrames(3);
    EXPECT_TRUE(ref.IsAlive());
    engine.RunFrames(6);
    EXPECT_FALSE(ref.IsAlive());
}

// ---------------------------------------------------------------- ChangeTexture

class ChangeTextureTest : public ::testing::Test {
protected:
    // The physics system is added before any collider is made. The machine is left inactive, so
    // each test can move it or preset its material and then choose the frame in which it starts
    // casting.
    ChangeTextureTest() {
        engine.AddSystem(std::make_unique<PhysicsWorld>());
        // A slab of ground whose top is at y = 0.
        ground.transform().SetPosition({0, -0.25f, 0});
        ground.AddComponent<BoxCollider>(Vec3{}, Vec3{20, 0.5f, 20}, false);
        soil = &Renderer(ground, std::make_shared<Material>("Standard", "Soil"));
        machine.SetActive(false);
        contact = &machine.AddComponent<ChangeTexture>();
        machine.transform().SetPosition({1.5f, 2, -3});
    }
    ~ChangeTextureTest() override { Time::Reset(); }

    Engine engine;
    SceneObject& ground = CreateObject("Ground");
    MeshRenderer* soil = nullptr;
    SceneObject& machine = CreateObject("Plough");
    ChangeTexture* contact = nullptr;
};

TEST_F(ChangeTextureTest, AdoptsTheGroundsOwnMaterialWritingNothingThenFeedsTheContactPoint) {
    // A copy of the pointer, taken before the renderer switches to its own material, so the
    // original can still be compared afterwards.
    const auto shared = soil->sharedMaterial();
    machine.SetActive(true);
    engine.Step(kFrame);
    ASSERT_NE(contact->_material, nullptr);
    EXPECT_TRUE(soil->hasOwnMaterial()) << "the renderer's own copy is adopted";
    EXPECT_EQ(contact->_material, soil->sharedMaterial());
    EXPECT_NE(contact->_material, shared);
    EXPECT_FALSE(contact->_material->HasProperty(ChangeTexture::kHitpoint))
        << "nothing is written in the frame the material is adopted";

    // The second frame is the first to write. The machine is at (1.5, 2, -3) and the ground's top
    // is at 0, so the ray straight down meets it at (1.5, 0, -3).
    engine.Step(kFrame);
    Vec4 h = contact->_material->GetVector(ChangeTexture::kHitpoint);
    EXPECT_NEAR(h.x, 1.5f, 1e-4f);
    EXPECT_NEAR(h.y, 0.0f, 1e-4f);
    EXPECT_NEAR(h.z, -3.0f, 1e-4f);
    EXPECT_EQ(h.w, 0);

    // Every frame with a hit follows the machine.
    machine.transform().SetPosition({-4, 1, 2});
    engine.Step(kFrame);
    h = contact->_material->GetVector(ChangeTexture::kHitpoint);
    EXPECT_NEAR(h.x, -4.0f, 1e-4f);
    EXPECT_NEAR(h.z, 2.0f, 1e-4f);
}

TEST_F(ChangeTextureTest, TheRayGoesDownTheObjectsOwnAxisAndNoFurtherThanTenUnits) {
    auto given = std::make_shared<Material>("Standard", "Given");
    // With a material preset there is no adoption frame, so a hit is written in the same step in
    // which it occurs.
    contact->_material = given;
    machine.SetActive(true);

    struct Case {
        const char* what;
        Vec3 position;
        Vec3 euler;
        bool hits;
    } cases[] = {
        {"9.9 above the ground", {0, 9.9f, 0}, {}, true},
        {"10.1 above the ground", {0, 10.1f, 0}, {}, false},
        {"upside down, the ray points up", {0, 2, 0}, {0, 0, 180}, false},
        {"on its side beside a wall, the ray runs sideways", {0, 5, 0}, {0, 0, 90}, true},
    };
    // The wall spans x from 2.5 to 3.5, clear of the vertical rays cast at x = 0, so it can stand
    // there through all the cases without affecting the first three.
    SceneObject& wall = CreateObject("Wall");
    wall.transform().SetPosition({3, 5, 0});
    wall.AddComponent<BoxCollider>(Vec3{}, Vec3{1, 4, 4}, false);
    // The wall case has to stay last, because the check after the loop reads the point that it
    // left in the material.
    for (const Case& c : cases) {
        // 99 is a marker no ray here can produce, as none reaches further than 10 units from x =
        // 0. If it is still there after the step, nothing was written.
        given->SetVector(ChangeTexture::kHitpoint, {99, 99, 99, 99});
        machine.transform().SetPosition(c.position);
        machine.transform().SetRotation(Quat::Euler(c.euler));
        engine.Step(kFrame);
        const Vec4 h = given->GetVector(ChangeTexture::kHitpoint);
        EXPECT_EQ(h.x != 99, c.hits) << c.what;
    }
    // Rolled 90 degrees about z, -up points along +x: the wall's near face at x = 2.5.
    EXPECT_NEAR(given->GetVector(ChangeTexture::kHitpoint).x, 2.5f, 1e-4f);
}

TEST_F(ChangeTextureTest, AHitObjectWithoutARendererIsTriedAgainAtTheNextHit) {
    // Takes the ground's collider out of the way, so the ray meets the bare one, which has no
    // renderer to adopt from.
    ground.SetActive(false);
    SceneObject& bare = CreateObject("BareCollider");
    bare.AddComponent<BoxCollider>(Vec3{}, Vec3{20, 0.5f, 20}, false);
    machine.SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(contact->_material, nullptr);

    // A renderer with no material is no better.
    auto& empty = bare.AddComponent<MeshRenderer>();
    engine.RunFrames(2);
    EXPECT_EQ(contact->_material, nullptr);

    auto paint = std::make_shared<Material>("Standard", "Paint");
    empty.SetSharedMaterial(paint);
    engine.Step(kFrame);
    ASSERT_NE(contact->_material, nullptr);
    EXPECT_EQ(contact->_material, empty.sharedMaterial());
}

#ifdef NDEBUG
TEST_F(ChangeTextureTest, AReleaseBuildLogsNoContactPoints) {
    LogCapture logs;
    machine.SetActive(true);
    engine.RunFrames(5);
    // Shows that the ray did find the ground, so an empty log cannot be explained by a machine
    // that hit nothing.
    ASSERT_NE(contact->_material, nullptr);
    // The streamed message is evaluated only when the expectation fails, so the first line is not
    // indexed while the list is empty.
    EXPECT_TRUE(logs.Lines().empty()) << logs.Lines()[0];
}
#else
TEST_F(ChangeTextureTest, ADebugBuildLogsEachContactPoint) {
    LogCapture logs;
    machine.SetActive(true);
    engine.RunFrames(5);
    int lines = 0;
    for (const auto& line : logs.Lines()) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. The true or false result adds 1 or 0.
        lines += line.rfind("[effects] Plough: contact point", 0) == 0;
    }
    EXPECT_EQ(lines, 4) << "every frame with a hit after the adoption";
}
#endif

}  // namespace
}  // namespace furrow
