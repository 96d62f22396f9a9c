#pragma once
// LockHandler: shows what is locked on a selection panel of the main menu and sells locked
// vehicles for coins. Every decision is taken again each frame from the saved state, so a
// purchase or a newly unlocked level shows at once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;
class Text;

class LockHandler : public Component {
public:
    enum class UI_Type : std::int32_t {
        Level_Selection = 0,
        Character_Selection = 1,
        Weapon_Selection = 2,
    };

    UI_Type type = UI_Type::Level_Selection;
    // Prices in coins by vehicle index.
    std::vector<int> value;
    Ref<SceneObject> Buy;
    // Must be set for the buy button to be managed.
    Ref<SceneObject> Select;
    Ref<Text> price;
    // One per level on level selection; the first is the vehicle's lock on vehicle selection.
    std::vector<Ref<SceneObject>> Locks;
    // Labels shown on unlocked levels; may be shorter than Locks.
    std::vector<Ref<SceneObject>> LevelsText;
    Ref<SceneObject> NotEnoughMoney;
    // Asks before coins are spent; when set, the buy button goes through OnBuyClick. Its text
    // names the item and the price.
    Ref<SceneObject> confirmPanel;
    Ref<Text> confirmText;
    // The names of the items on show, by index, for the confirmation.
    std::vector<std::string> itemNames;
    // The coin icon before the price; shown exactly while the price is.
    Ref<SceneObject> priceIcon;

private:
    int index = 0;
    bool check = false;
    std::string Prefvalue;

    int Price() const;

public:
    // The price line: "PRICE 0300".
    static std::string PriceText(int coins);

    void OnEnable() override;
    void OnUpdate() override;

    void BuyItem();
    // The buy button: an affordable item asks first (confirmPanel), anything else goes
    // straight to BuyItem, which tells the player the coins are short.
    void OnBuyClick();
    // The confirmation's answers.
    void OnBuyConfirmed();
    void OnBuyCancelled();

    bool locked() const { return check; }

    FURROW_CALLS(LockHandler, FURROW_CALL(BuyItem), FURROW_CALL(OnBuyClick),
                 FURROW_CALL(OnBuyConfirmed), FURROW_CALL(OnBuyCancelled))
};

}  // namespace furrow
