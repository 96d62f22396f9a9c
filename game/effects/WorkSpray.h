#pragma once
// WorkSpray: what a working machine throws into the air (dust behind a plough or a clearer,
// chaff out of a harvester, seed, water or mist under a rig). It emits while its `source` is
// shown, which the working zone does only while tiles are being worked, and the puffs in the
// air live out their short life after it goes off. The puffs are one instanced set in world
// space, so a trail stays where the machine laid it; hiding the spray (the machine stopped or
// unhitched) clears them.
//
// Its randomness comes from its own generator, started from `seed`: the same run throws the
// same puffs.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/InstanceRenderer.h"

namespace furrow {

struct WorkSprayStyle {
    float rate = 30;            // puffs a second at full density
    float life = 0.9f;          // seconds
    Vec3 emitSize{1, 0.2f, 1};  // the box they leave from, in the source's space
    Vec3 velocity{0, 1.5f, 0};  // in the source's space
    Vec3 spread{0.5f, 0.5f, 0.5f};
    float gravity = 0;  // m/s² down; negative rises
    float drag = 1;     // share of the speed lost per second
    float size = 0.3f;  // edge at birth, m
    float grow = 1;     // added share of the size over the life
};

class WorkSpray : public Component {
public:
    // How much of each style's rate a scene throws: the graphics quality sets it.
    static inline float density = 1;

    Ref<SceneObject> source;
    Ref<InstanceRenderer> puffs;  // its first look draws a puff
    WorkSprayStyle style;
    uint32_t seed = 1;

    // Puffs in the air now, and thrown since the scene started.
    int liveCount() const { return _live; }
    int64_t thrown() const { return _thrown; }
    // The world position of each puff in the air.
    std::vector<Vec3> Positions() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    struct Puff {
        Vec3 position;
        Vec3 velocity;
        Quat rotation;  // set once: turning it every frame cost more than it showed
        float age = 0;
        bool live = false;
    };

    float Random();  // 0 to 1
    void Throw(const SceneObject& from);
    void Clear();
    int Capacity() const;

    std::vector<Puff> _pool;
    float _owed = 0;
    int _live = 0;
    int64_t _thrown = 0;
    uint32_t _state = 0;
};

}  // namespace furrow
