#pragma once
// WeaponSelection: the stats bars of vehicle selection, which ease toward the hit points,
// armour, speed and turning of the vehicle on show, and an older carousel whose arrows
// rotate its slots and step the cross-scene weapon index.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;
class Slider;

class WeaponSelection : public Component {
public:
    struct WeaponDetails {
        std::string name;
        std::string specialisedName;
        float Hp = 0;
        float Armor = 0;
        float Speed = 0;
        float Turn = 0;
    };
    struct SoldierWeapon {
        std::vector<Ref<SceneObject>> weapons;
    };

    std::vector<Ref<SceneObject>> weapons;
    // The carousel slots in display order.
    std::vector<Ref<SceneObject>> points;

private:
    int currentIndex = 0;

public:
    // 0 hit points, 1 armour, 2 speed, 3 turning.
    std::vector<Ref<Slider>> details;
    // Stats by vehicle index.
    std::vector<WeaponDetails> weaponDetails;

    // How fast a bar closes its gap, per second.
    static constexpr float kEaseRate = 2;

    void OnUpdate() override;

    void NextCharacter();
    void PrevCharacter();

    int current() const { return currentIndex; }

    FURROW_CALLS(WeaponSelection, FURROW_CALL(NextCharacter), FURROW_CALL(PrevCharacter))
};

}  // namespace furrow
