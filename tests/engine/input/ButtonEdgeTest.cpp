// Virtual buttons: one set of edges per frame for every poller, edge rules, merged sources.

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

// Records what GetButtonDown("Mount") said, in OnUpdate or OnAfterUpdate.
class MountPoller : public Component {
public:
    // The flag picks the one callback that records, so each poller adds one entry per frame and
    // entry i belongs to frame i + 1.
    explicit MountPoller(bool afterOthers) : late(afterOthers) {}
    bool late;
    std::vector<bool> seen;
    void OnUpdate() override {
        if (!late) {
            seen.push_back(Input::GetButtonDown("Mount"));
        }
    }
    void OnAfterUpdate() override {
        if (late) {
            seen.push_back(Input::GetButtonDown("Mount"));
        }
    }
};

// An on-screen button that taps "Mount" from its own update on the first frame.
class TouchMountButton : public Component {
public:
    // Not owned; it must be set before the first frame, because the first update already uses it.
    InputFeed* feed = nullptr;
    int frames = 0;
    void OnUpdate() override {
        // The post-increment makes the test true in the first update only, so there is a single
        // tap.
        if (frames++ == 0) {
            feed->PressButton("Mount");
        }
    }
};

using Seen = std::vector<bool>;

TEST_F(InputFixture, EveryPollerOfAFrameSeesTheSameDownEdge) {
    Scene& s = engine.scenes().active();
    // The order of creation puts one poller before the touch button and one after it, while the
    // camera's poller reads in OnAfterUpdate. All three must still agree.
    auto& first = s.CreateObject("Tractor").AddComponent<MountPoller>(false);
    auto& button = s.CreateObject("MountButton").AddComponent<TouchMountButton>();
    button.feed = &feed;
    auto& second = s.CreateObject("Seeder").AddComponent<MountPoller>(false);
    auto& late = s.CreateObject("Camera").AddComponent<MountPoller>(true);

    // The touch button's press during frame 1 belongs to frame 2, for pollers before and
    // after it alike.
    Frame();
    Frame();
    Frame();
    // This press is made between frames, so it shows in the very next one. Of the five frames, the
    // second sees the touch button's tap and the fourth sees this one.
    feed.PressButton("Mount");
    Frame();
    Frame();
    const Seen expected{false, true, false, true, false};
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
    EXPECT_EQ(late.seen, expected);
}

// One frame's view of "Mount": held, down, up as "HDU" with '.' for false.
std::string View() {
    std::string v;
    // All three characters are written each time, so a position has one meaning: a tap reads "HD."
    // in its first frame and "..U" in the next.
    v += Input::GetButton("Mount") ? 'H' : '.';
    v += Input::GetButtonDown("Mount") ? 'D' : '.';
    v += Input::GetButtonUp("Mount") ? 'U' : '.';
    return v;
}

struct EdgeCase {
    const char* what;
    // Per frame, the writes before it: k+/k- keyboard source, t+/t- touch source, "tap",
    // "rk" releases the keyboard source.
    std::vector<std::string> writes;
    // One entry for each frame, in the format of View(), so it must be as long as writes.
    std::vector<std::string> views;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.what;
}

class ButtonEdges : public InputFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ButtonEdges, FollowTheWritesBetweenFrames) {
    const EdgeCase& c = GetParam();
    // A row with a miscounted list stops here, so it is not mistaken for a wrong edge.
    ASSERT_EQ(c.writes.size(), c.views.size());
    std::vector<std::string> got;
    for (const std::string& frameWrites : c.writes) {
        // Words are split at whitespace. An empty string yields none, which is how a row lets a
        // frame pass without writes.
        std::istringstream words(frameWrites);
        for (std::string w; words >> w;) {
            if (w == "tap") {
                feed.PressButton("Mount");
            } else if (w == "rk") {
                feed.ReleaseSource(InputSources::Keyboard);
            } else {
                // The first letter picks the source, k for the keyboard and otherwise touch. The
                // second is '+' for a press and otherwise a release.
                InputSourceId source =
                    w[0] == 'k' ? InputSources::Keyboard : InputSources::TouchControls;
                feed.SetButton("Mount", source, w[1] == '+');
            }
        }
        // The frame must come between the writes and the view, since writes become visible only
        // when a frame starts.
        Frame();
        got.push_back(View());
    }
    EXPECT_EQ(got, c.views) << c.what;
}

// No row shows D and U in one frame; an edge that does not fit waits for the next. With "tap"
// three times, frame 1 reads down and frame 2 up while the second tap waits. The third tap merges
// with it, so frame 3 reads down and frame 4 up. In "k- k+ k-" after a hold, the first release
// shows in frame 2, the kept press in frame 3 and its release in frame 4. "k- k+" instead ends
// held, so no edge shows at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonEdges,
    ::testing::Values(
        EdgeCase{"hold and release", {"k+", "", "", "k-", ""}, {"HD.", "H..", "H..", "..U", "..."}},
        EdgeCase{"tap", {"tap", "", ""}, {"HD.", "..U", "..."}},
        EdgeCase{"press and release between frames", {"k+ k-", "", ""}, {"HD.", "..U", "..."}},
        EdgeCase{"a tap every frame: taps beyond one kept merge",
                 {"tap", "tap", "tap", "", ""},
                 {"HD.", "..U", "HD.", "..U", "..."}},
        EdgeCase{"two sources overlapping make one press",
                 {"k+", "t+", "k-", "t-", ""},
                 {"HD.", "H..", "H..", "..U", "..."}},
        EdgeCase{"a tap while another source holds is no edge",
                 {"k+", "tap", "", "k-"},
                 {"HD.", "H..", "H..", "..U"}},
        EdgeCase{"release and re-press between frames is one hold",
                 {"k+", "k- k+", "k-"},
                 {"HD.", "H..", "..U"}},
        EdgeCase{"release, press, release between frames keeps the second press",
                 {"k+", "k- k+ k-", "", ""},
                 {"HD.", "..U", "HD.", "..U"}},
        EdgeCase{"a hold right after a tap reads up, then down",
                 {"tap", "k+", "", "k-"},
                 {"HD.", "..U", "HD.", "..U"}},
        EdgeCase{"releasing one source leaves the other holding",
                 {"k+ t+", "rk", "t-"},
                 {"HD.", "H..", "..U"}}),
    [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

TEST_F(InputFixture, NamesAreIndependentAndUnknownNamesReadReleased) {
    // One name is held and the other tapped before the same frame, so neither write may disturb
    // the other or reach "Mount".
    feed.SetButton("Brake", InputSources::Gamepad, true);
    feed.PressButton("Pause");
    Frame();
    EXPECT_TRUE(Input::GetButton("Brake"));
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    EXPECT_FALSE(Input::GetButton("Mount"));
    EXPECT_FALSE(Input::GetButtonDown("Mount"));
    // Reading a name that nobody has written gives false and needs no registration.
    EXPECT_FALSE(Input::GetButton("NeverWritten"));
}

// A plain TEST, because InputFixture would add the input system whose absence is tested here.
TEST(InputWithoutSystem, ReadsNothingAndWarnsOnce) {
    Engine engine;
    // The capture must exist before the first read, or it would miss the warning.
    LogCapture logs;
    engine.Step(kFrame);
    EXPECT_FALSE(Input::GetButtonDown("Mount"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    // Three different reads came before this, yet the list holds exactly one line, so the warning
    // is shared by buttons, axes and touches.
    EXPECT_EQ(
        logs.Lines(LogLevel::Warning),
        std::vector<std::string>{"[input] read with no input system running; reporting no input"});
}

}  // namespace
}  // namespace furrow::test
