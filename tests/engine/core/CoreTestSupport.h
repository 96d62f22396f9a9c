#pragma once
// Small components that record what the engine does to them.

#include <string>
#include <vector>

#include "engine/core/Objects.h"

namespace furrow::test {

using Journal = std::vector<std::string>;

// Writes "<object>.<hook>" for every hook it receives.
class Recorder : public Component {
public:
    explicit Recorder(Journal* into = nullptr) : journal(into) {}
    Journal* journal;
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnUpdate() override { Note("Update"); }
    void OnAfterUpdate() override { Note("AfterUpdate"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }

private:
    void Note(const char* hook) {
        if (journal) {
            journal->push_back(object().name() + "." + hook);
        }
    }
};

// Entries of `j` that start with `prefix` (one object's story).
inline Journal Only(const Journal& j, const std::string& prefix) {
    Journal out;
    for (const auto& e : j) {
        if (e.rfind(prefix, 0) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace furrow::test
