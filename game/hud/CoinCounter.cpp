/*
 * Writes a coin amount as padded digits and rolls it upward over real time. Show either jumps
 * through ShowNow or sets up a roll, which OnUpdate advances until the shown amount equals the
 * target.
 */
#include "game/hud/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace furrow {

CoinCounter::CoinCounter() = default;
CoinCounter::CoinCounter(const CoinCounter& other) = default;
CoinCounter::~CoinCounter() = default;

std::string CoinCounter::Format(int amount) const {
    if (blankAtZero && amount == 0) {
        return {};
    }
    char buf[24];
    if (withSign) {
        // The sign takes up one column of the width, hence the extra one: 200 with four digits
        // gives "+0200".
        std::snprintf(buf, sizeof buf, "%+0*d", digits + 1, amount);
    } else {
        std::snprintf(buf, sizeof buf, "%0*d", digits, amount);
    }
    return buf;
}

Text* CoinCounter::Target() {
    if (!text) {
        text = object().GetComponent<Text>();
    }
    return text.Get();
}

void CoinCounter::Write() {
    if (Text* t = Target()) {
        t->text = Format(_shown);
    }
}

void CoinCounter::ShowNow(int amount) {
    _told = true;
    // Making all three equal also ends any roll in progress, since rolling() compares shown with
    // target.
    _from = _to = _shown = amount;
    Write();
}

void CoinCounter::Show(int amount) {
    if (!_told || amount <= _shown || rollSeconds <= 0) {
        ShowNow(amount);
        return;
    }
    // From what the player sees now: a second payment during a roll carries on from there.
    _from = _shown;
    _to = amount;
    _elapsed = 0;
}

void CoinCounter::OnUpdate() {
    if (!rolling()) {
        return;
    }
    _elapsed += Time::unscaledDeltaTime;
    // Show starts a roll only when rollSeconds is positive, which this division relies on.
    const float t = std::clamp(_elapsed / rollSeconds, 0.0f, 1.0f);
    // Quick at first and settling onto the amount, as a till counts.
    const float eased = 1 - (1 - t) * (1 - t);
    const double span = static_cast<double>(_to) - _from;
    // Halfway from 100 to 300, eased is 0.75 and the figure reads 250. The last step takes the
    // target itself, so rounding down can't leave it short.
    _shown = t >= 1 ? _to : _from + static_cast<int>(std::floor(span * eased));
    Write();
}

}  // namespace furrow
