/*
 * Each frame the bars in details move part of the way toward the stats of Level_Manager::vehicle,
 * and the arrow handlers shift points by one slot and store the wrapped index in
 * Level_Manager::weapons. Both paths share currentIndex, which OnUpdate sets to the vehicle index
 * before its range check. An index without stats leaves the bars where they are.
 */
#include "game/frontend/WeaponSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/level/Level_Manager.h"

namespace furrow {

void WeaponSelection::OnUpdate() {
    currentIndex = Level_Manager::vehicle;
    if (currentIndex < 0 || currentIndex >= static_cast<int>(weaponDetails.size())) {
        return;
    }
    const WeaponDetails& d = weaponDetails[static_cast<size_t>(currentIndex)];
    const float targets[] = {d.Hp, d.Armor, d.Speed, d.Turn};
    // The clamp stops a long frame from overshooting: at 0.1 s a bar at 50 heading for 100 moves
    // to 60, and from 0.5 s on it lands on the target.
    const float t = Clamp01(kEaseRate * Time::deltaTime);
    for (size_t i = 0; i < std::min<size_t>(4, details.size()); ++i) {
        if (Slider* bar = details[i].Get()) {
            bar->SetValue(bar->value() + (targets[i] - bar->value()) * t);
        }
    }
}

void WeaponSelection::NextCharacter() {
    if (!points.empty()) {
        for (size_t i = points.size() - 1; i > 0; --i) {
            Log::Info(std::to_string(i) + " " + std::to_string(i - 1));
        }
        // Reverse iterators make this a right rotation: A B C becomes C A B.
        std::rotate(points.rbegin(), points.rbegin() + 1, points.rend());
    }
    const int n = static_cast<int>(weapons.size());
    if (n == 0) {
        return;
    }
    currentIndex = (currentIndex + 1) % n;
    Level_Manager::weapons = currentIndex;
}

void WeaponSelection::PrevCharacter() {
    if (!points.empty()) {
        std::rotate(points.begin(), points.begin() + 1, points.end());
    }
    const int n = static_cast<int>(weapons.size());
    if (n == 0) {
        return;
    }
    // Adding n lifts the negative remainder: with four weapons, index 0 gives -1, then 3.
    currentIndex = ((currentIndex - 1) % n + n) % n;
    Level_Manager::weapons = currentIndex;
}

}  // namespace furrow
