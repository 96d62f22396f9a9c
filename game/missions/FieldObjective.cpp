/*
 * Holds the stateless field steps that objective scripts call in turn: set-up, objective lines,
 * then the repeated progress test. Problems are reported through the scene passed in, and an
 * unanswerable test comes back as an empty optional, distinct from false.
 */
#include "game/missions/FieldObjective.h"

namespace furrow {

namespace {

bool SetUpOne(ObjectiveScene& scene, const Ref<Field_Manager>& field, CropStatus status,
              const char* name) {
    // An unassigned field is accepted, while one that was assigned and later destroyed is
    // reported.
    if (field.IsEmpty()) {
        return true;
    }
    if (!field.IsAlive()) {
        return scene.Missing(std::string(name) + " was destroyed");
    }
    field->SetStatus(status);
    return true;
}

// Nothing when the field is checked but missing; the test cannot be answered then.
std::optional<bool> Reached(ObjectiveScene& scene, const Ref<Field_Manager>& field, float threshold,
                            const char* name) {
    const Field_Manager* f = field.Get();
    if (!f) {
        scene.Missing("no " + std::string(name));
        return std::nullopt;
    }
    return f->CurrentProgress >= threshold;
}

}  // namespace

bool FieldObjective::SetUp(ObjectiveScene& scene, const Ref<Field_Manager>& wheat,
                           CropStatus wheatStatus, const Ref<Field_Manager>& corn,
                           CropStatus cornStatus) {
    return SetUpOne(scene, wheat, wheatStatus, "_wheatField") &&
           SetUpOne(scene, corn, cornStatus, "_cornField");
}

std::optional<bool> FieldObjective::Met(ObjectiveScene& scene, bool checkWheat,
                                        const Ref<Field_Manager>& wheat, bool checkCorn,
                                        const Ref<Field_Manager>& corn, float threshold) {
    // Without this exit, met would stay true below and a task with no checked field would count as
    // finished at once.
    if (!checkWheat && !checkCorn) {
        return false;
    }
    bool met = true;
    if (checkWheat) {
        const std::optional<bool> reached = Reached(scene, wheat, threshold, "_wheatField");
        if (!reached) {
            return std::nullopt;
        }
        met = *reached;
    }
    // Corn is looked up even when wheat is short, so a missing corn field is noticed early. With
    // wheat at 80, corn at 60 and a threshold of 71.2, the result is false.
    if (checkCorn) {
        const std::optional<bool> reached = Reached(scene, corn, threshold, "_cornField");
        if (!reached) {
            return std::nullopt;
        }
        met = met && *reached;
    }
    return met;
}

bool FieldObjective::ShowLines(ObjectiveScene& scene, bool checkWheat, bool checkCorn,
                               int firstLine) {
    if (checkWheat && !scene.ShowLine(firstLine, 0)) {
        return false;
    }
    // With firstLine 2 and both checked, corn takes text 3 in slot 1; alone it takes text 2 in
    // slot 0.
    const int next = checkWheat ? 1 : 0;
    return !checkCorn || scene.ShowLine(firstLine + next, next);
}

}  // namespace furrow
