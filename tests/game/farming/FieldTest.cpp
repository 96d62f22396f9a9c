// Fields and crop tiles: start order, status looks, progress, dormant tiles.

#include <ostream>

#include "tests/game/farming/FarmingFixture.h"

namespace furrow::test {
namespace {

using Names = std::vector<std::string>;

// The "trigger<n>" lines written so far.
Names TriggerLines(const LogCapture& log) {
    Names out;
    for (const std::string& line : log.Lines(LogLevel::Debug)) {
        // Searching backwards from position 0 can match only at the very front, so this is a
        // prefix test: "trigger1" is kept, while a line with the word further in is not.
        if (line.rfind("trigger", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// The orders in which a field and its tiles can come into being. The values index kNames in
// PrintTo, so a new order needs its name at the same position there.
enum class StartOrder { FieldFirst, TilesFirst, TilesFirstWithFieldPreset };

// GoogleTest finds this by argument-dependent lookup and prints the name instead of raw bytes when
// a case fails. It has to stay in the namespace of StartOrder to be found.
void PrintTo(StartOrder o, std::ostream* os) {
    static const char* kNames[] = {"FieldFirst", "TilesFirst", "TilesFirstWithFieldPreset"};
    *os << kNames[static_cast<int>(o)];
}

class FieldStart : public FarmingTest, public ::testing::WithParamInterface<StartOrder> {};

TEST_P(FieldStart, AFieldWithOnStartShowsItsStatusOnEveryTileFromTheFirstFrame) {
    Field_Manager* field = nullptr;
    if (GetParam() == StartOrder::FieldFirst) {
        Open([&](Scene& s) { field = &AddField(s, "Field", {}, 10, CropStatus::Plowed, true); });
    } else {
        // Built while the scene runs, the tiles first: their starts are queued before the
        // field's, and they only join the field afterwards.
        Open([](Scene&) {});
        // A temporary parent with no field on it, so the tiles exist before the object that will
        // own them does.
        SceneObject& loose = scene().CreateObject("Loose");
        std::vector<Crop_Entity*> tiles;
        for (int i = 0; i < 10; ++i) {
            tiles.push_back(&AddTile(scene(), loose, i));
        }
        SceneObject& obj = scene().CreateObject("Field");
        field = &obj.AddComponent<Field_Manager>();
        // The field is set up after AddComponent but before Step, so its start already sees the
        // looks, the status and OnStart.
        field->fieldProperties = looks;
        field->cropStatus = CropStatus::Plowed;
        field->OnStart = true;
        for (Crop_Entity* tile : tiles) {
            tile->transform().SetParent(&obj.transform());
            // In the preset order the tile already names its field before either has started. The
            // checks below are the same for all three orders, so a reference set by hand must not
            // stop the tile from joining or from showing the status.
            if (GetParam() == StartOrder::TilesFirstWithFieldPreset) {
                tile->_fieldManager = field;
            }
        }
    }
    Step();

    // Fatal on purpose: with an empty list the loop below would check nothing and still pass.
    ASSERT_EQ(Tiles(*field).size(), 10u);
    for (Crop_Entity* tile : Tiles(*field)) {
        SCOPED_TRACE(tile->name());
        EXPECT_EQ(tile->_fieldManager.Get(), field);
        EXPECT_EQ(Visuals(*tile, true), Names{LookName(CropStatus::Plowed)});
        EXPECT_EQ(GroundOf(*tile), Ground(CropStatus::Plowed));
    }
    // One hidden root-level template per stage, cloned from the settings' looks.
    const std::pair<const Ref<SceneObject>*, CropStatus> templatesByStage[] = {
        {&field->plainedObject_Clone, CropStatus::Plained},
        {&field->plowedObject_Clone, CropStatus::Plowed},
        {&field->seededObject_Clone, CropStatus::SowedSeeds},
        {&field->wateredObject_Clone, CropStatus::Waterd},
        {&field->pesticideObject_Clone, CropStatus::Pesticide_Sprayed},
        {&field->ripedObject_Clone, CropStatus::Riped},
        {&field->cultivatedObject_Clone, CropStatus::Cultivated}};
    // The table points at the field's reference members, so each one is read here, after the step
    // that fills them. The null check is fatal because the lines after it dereference the
    // template.
    for (const auto& [slot, stage] : templatesByStage) {
        const SceneObject* t = slot->Get();
        ASSERT_NE(t, nullptr) << LookName(stage);
        EXPECT_EQ(t->name(), LookName(stage));
        EXPECT_FALSE(t->activeSelf());
        EXPECT_EQ(t->transform().parent(), nullptr);
        EXPECT_EQ(&t->scene(), &scene());
    }
    // Showing the first status is not work, so no tile has been counted yet.
    EXPECT_FLOAT_EQ(field->CurrentProgress, 0);
}

INSTANTIATE_TEST_SUITE_P(, FieldStart,
                         ::testing::Values(StartOrder::FieldFirst, StartOrder::TilesFirst,
                                           StartOrder::TilesFirstWithFieldPreset));

TEST_F(FarmingTest, SetStatusShowsAtOnceAndTheLastStatusSetWins) {
    Field_Manager* field = nullptr;
    // The last argument leaves OnStart off, so the step below must leave all four tiles without a
    // look and on bare ground.
    Open([&](Scene& s) { field = &AddField(s, "Field", {}, 4, CropStatus::Plained, false); });
    Step();
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_TRUE(Visuals(*tile).empty()) << "without OnStart the field waits for SetStatus";
        EXPECT_EQ(GroundOf(*tile), bare);
    }

    // No Step separates this call from the checks, nor the next SetStatus from its own. Both
    // changes fall between two frames, so the second has to replace a look that was put up within
    // the same frame.
    field->SetStatus(CropStatus::Riped);
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_EQ(Visuals(*tile, true), Names{LookName(CropStatus::Riped)}) << "before any frame";
        EXPECT_EQ(GroundOf(*tile), Ground(CropStatus::Riped));
    }
    field->SetStatus(CropStatus::SowedSeeds);
    EXPECT_EQ(field->cropStatus, CropStatus::SowedSeeds);
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_EQ(Visuals(*tile, true), Names{LookName(CropStatus::SowedSeeds)});
    }
    // Before this step the visuals are read with the extra flag, afterwards without it: once a
    // frame has passed, the plain list too must hold a single look, with nothing left from Riped.
    Step();
    for (Crop_Entity* tile : Tiles(*field)) {
        EXPECT_EQ(Visuals(*tile), Names{LookName(CropStatus::SowedSeeds)})
            << "old visuals are gone";
        EXPECT_EQ(GroundOf(*tile), Ground(CropStatus::SowedSeeds));
        EXPECT_TRUE(tile->enabled()) << "showing a status does not work a tile";
    }
}

TEST_F(FarmingTest, ProgressIsTheShareOfAllDirectChildrenWorked) {
    struct Case {
        int otherChildren;
        int worked;
        float progress;
    };
    // Progress is 100 * worked / direct children. Seven of 10 tiles give 70. With one fence there
    // are 11 children, so all 10 tiles worked give 1000 / 11, about 90.9, and such a field cannot
    // reach 100 through its tiles alone.
    const Case cases[] = {{0, 7, 70}, {0, 8, 80}, {0, 10, 100}, {1, 10, 1000.0f / 11.0f}};
    std::vector<Field_Manager*> fields;
    Open([&](Scene& s) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Field_Manager& f =
                AddField(s, "Field" + std::to_string(i), {10.0f * static_cast<float>(i), 0, 0}, 10,
                         CropStatus::Plained, true);
            for (int k = 0; k < cases[i].otherChildren; ++k) {
                // A child that is no tile: it can never be worked, yet it counts in the divisor.
                s.CreateObject("Fence", &f.transform());
            }
            fields.push_back(&f);
        }
    });
    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message()
                     << c.worked << " of 10 tiles, " << c.otherChildren << " other children");
        // Made anew for each field and compared with a list that starts again at "trigger1". All
        // four fields live in one scene, so this also shows that the count is kept per field.
        LogCapture log;
        std::vector<Crop_Entity*> tiles = Tiles(*fields[i]);
        Names expected;
        for (int k = 0; k < c.worked; ++k) {
            tiles[static_cast<size_t>(k)]->ChangeCondition();
            expected.push_back("trigger" + std::to_string(k + 1));
        }
        EXPECT_FLOAT_EQ(fields[i]->CurrentProgress, c.progress);
        EXPECT_EQ(TriggerLines(log), expected);
    }
}

TEST_F(FarmingTest, AWorkedTileCountsOnceAndStaysDormantThroughLaterStatuses) {
    Field_Manager* field = nullptr;
    Open([&](Scene& s) { field = &AddField(s, "Field", {}, 4, CropStatus::Plained, true); });
    Step();
    Crop_Entity& tile = *Tiles(*field)[0];
    LogCapture log;
    tile.ChangeCondition();
    // The repeat must change nothing: one of four tiles is 25 percent, where counting it twice
    // would give 50 and a "trigger2" line.
    tile.ChangeCondition();
    EXPECT_FLOAT_EQ(field->CurrentProgress, 25);
    EXPECT_EQ(TriggerLines(log), Names{"trigger1"});
    EXPECT_TRUE(Dormant(tile));

    // A new status changes the look of a worked tile but must not wake it. The tile is worked once
    // more below, and progress has to stay at 25.
    field->SetStatus(CropStatus::Plowed);
    Step();
    EXPECT_EQ(Visuals(tile), Names{LookName(CropStatus::Plowed)}) << "still shows each status";
    EXPECT_EQ(GroundOf(tile), Ground(CropStatus::Plowed));
    tile.ChangeCondition();
    EXPECT_FLOAT_EQ(field->CurrentProgress, 25);
    EXPECT_TRUE(Dormant(tile));
}

TEST_F(FarmingTest, WorkingASprayedFieldCountsTheTileButLeavesItsLook) {
    Field_Manager* field = nullptr;
    Open([&](Scene& s) {
        field = &AddField(s, "Field", {}, 2, CropStatus::Pesticide_Sprayed, true);
    });
    Step();
    Crop_Entity& tile = *Tiles(*field)[1];
    tile.ChangeCondition();
    // The step comes before the look is read, so a change of visuals that needs a frame to finish
    // would show up here. One of two tiles worked gives 50.
    Step();
    EXPECT_EQ(Visuals(tile), Names{LookName(CropStatus::Pesticide_Sprayed)});
    EXPECT_EQ(GroundOf(tile), Ground(CropStatus::Pesticide_Sprayed));
    EXPECT_TRUE(Dormant(tile));
    EXPECT_FLOAT_EQ(field->CurrentProgress, 50);
}

}  // namespace
}  // namespace furrow::test
