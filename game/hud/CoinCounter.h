#pragma once
// CoinCounter: a coin figure that counts up. Told a higher amount, its text rolls from the
// amount it shows to the new one over `rollSeconds` of real time (the result panel shows with
// the game held); a lower amount, or the first one it is told, shows at once. Only the figure
// rolls: whoever tells it has already counted (and saved) the coins.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Text;

class CoinCounter : public Component {
public:
    Ref<Text> text;  // the one on this object when left empty
    float rollSeconds = 1;
    int digits = 4;
    // Written with its sign ("+0200"), as coins not yet banked are.
    bool withSign = false;
    // Nothing written while the amount is 0.
    bool blankAtZero = false;

    CoinCounter();
    CoinCounter(const CoinCounter& other);
    ~CoinCounter() override;

    void Show(int amount);
    void ShowNow(int amount);

    int shown() const { return _shown; }
    int target() const { return _to; }
    bool rolling() const { return _shown != _to; }
    // The amount as this counter writes it.
    std::string Format(int amount) const;

    void OnUpdate() override;

private:
    Text* Target();
    void Write();

    int _from = 0;
    int _to = 0;
    int _shown = 0;
    float _elapsed = 0;
    bool _told = false;
};

}  // namespace furrow
