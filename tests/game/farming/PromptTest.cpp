// Connect and start prompts: which tagged places switch which pulse on and off.

#include "engine/ui/ScalePulse.h"
#include "game/farming/tigger_objects.h"
#include "tests/game/farming/FarmingFixture.h"

namespace furrow::test {
namespace {

// A test calls OpenWithPlaces first, as the four pointers stay null until then and afterwards
// point at objects the scene holds. Enter and Leave move the carrier and step a frame, so the
// pulses can be checked straight after either call.
class PromptTest : public FarmingTest {
protected:
    tigger_objects* prompts = nullptr;
    SceneObject* carrier = nullptr;
    ScalePulse* connectPulse = nullptr;
    ScalePulse* startPulse = nullptr;

    // The carrier starts at the origin; the tagged places stand apart along +X.
    void OpenWithPlaces() {
        Open([&](Scene& s) {
            auto button = [&](const char* name) {
                SceneObject& b = s.CreateObject(name);
                auto& pulse = b.AddComponent<ScalePulse>();
                pulse.SetEnabled(false);
                return &pulse;
            };
            connectPulse = button("Connect");
            startPulse = button("StartMachine");
            carrier = &s.CreateObject("Tractor");
            // Even if both boxes were half sizes, 2 + 4 = 6 is far less than the 20 between
            // places, so the carrier is inside one place at most and inside none at the origin.
            carrier->AddComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 3}, false);
            prompts = &carrier->AddComponent<tigger_objects>();
            prompts->connectButton = &connectPulse->object();
            prompts->startMachineButton = &startPulse->object();
            for (const char* tag : {"connect", "startMachine", "offMachine"}) {
                // The tag doubles as the object's name, which lets a test fetch the place with
                // FindObject.
                SceneObject& place = s.CreateObject(tag);
                place.SetTag(tag);
                place.transform().SetPosition({PlaceX(tag), 0, 0});
                place.AddComponent<BoxCollider>(Vec3{}, Vec3{4, 4, 4}, true);
            }
        });
        // One frame with the carrier outside every place, so that the next Enter is a real
        // crossing.
        Step();
    }
    // A tag other than the first two gives 60, so a misspelt one lands in the off place.
    static float PlaceX(std::string_view tag) {
        return tag == "connect" ? 20.0f : tag == "startMachine" ? 40.0f : 60.0f;
    }
    void Enter(std::string_view tag) {
        carrier->transform().SetPosition({PlaceX(tag), 0, 0});
        Step();
    }
    void Leave() {
        carrier->transform().SetPosition({});
        Step();
    }
};

TEST_F(PromptTest, TheConnectPulseRunsExactlyWhileInsideAConnectPlace) {
    OpenWithPlaces();
    LogCapture log;
    // The second visit shows that an exit leaves the place able to switch the pulse on again.
    for (int visit = 0; visit < 2; ++visit) {
        Enter("connect");
        EXPECT_TRUE(connectPulse->enabled());
        Leave();
        EXPECT_FALSE(connectPulse->enabled());
    }
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
    EXPECT_FALSE(startPulse->enabled());
}

TEST_F(PromptTest, TheConnectPulseStopsWhenThePlaceIsHiddenAroundTheCarrier) {
    OpenWithPlaces();
    Enter("connect");
    ASSERT_TRUE(connectPulse->enabled());
    // Hitching hides the parked machine: its place goes without an exit call.
    SceneObject* place = FindObject("connect");
    ASSERT_NE(place, nullptr);
    place->SetActive(false);
    Step(2);
    EXPECT_FALSE(connectPulse->enabled()) << "no connect place is left around the carrier";
    place->SetActive(true);
    Step(2);
    EXPECT_TRUE(connectPulse->enabled()) << "back in the place that came back";
}

TEST_F(PromptTest, AStartPlacePulsesUnlessTheMachineWasStartedThroughThePrompt) {
    OpenWithPlaces();
    // After each press, whether entering a start place pulses.
    const bool pulsesAfterPresses[] = {true, false, true, false};
    for (size_t presses = 0; presses < std::size(pulsesAfterPresses); ++presses) {
        SCOPED_TRACE(::testing::Message() << presses << " presses");
        if (presses > 0) {
            // The scene is opened once, so presses add up. Before the first press the pulse is
            // still on from the visit with none, and the press has to switch it off; before the
            // second it is off already and must stay off.
            prompts->strtMachine();
            EXPECT_FALSE(startPulse->enabled()) << "a press never switches the pulse on";
        }
        Enter("startMachine");
        EXPECT_EQ(startPulse->enabled(), pulsesAfterPresses[presses]);
        Leave();
        EXPECT_EQ(startPulse->enabled(), pulsesAfterPresses[presses]) << "leaving changes nothing";
    }
}

TEST_F(PromptTest, AnOffPlaceStopsThePulseOfAMachineNeverStarted) {
    OpenWithPlaces();
    Enter("startMachine");
    ASSERT_TRUE(startPulse->enabled());
    // Leaving a start place keeps the pulse running, so what stops it below is the off place
    // itself.
    Leave();
    Enter("offMachine");
    EXPECT_FALSE(startPulse->enabled());
    EXPECT_FALSE(connectPulse->enabled());
}

}  // namespace
}  // namespace furrow::test
