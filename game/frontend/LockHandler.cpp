/*
 * Redraws a selection panel's locks, price and buy button from the preference store each frame,
 * and spends coins on request. On the vehicle panel OnUpdate leaves behind the index and
 * preference key of the vehicle on show; Price, OnBuyClick and BuyItem work from those, so a frame
 * has to pass there before a purchase can name an item. The level and weapon types leave the key
 * empty, which keeps BuyItem from charging for them.
 */
#include "game/frontend/LockHandler.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Manager.h"

namespace furrow {

// Beside the coin icon, in the four digits every other amount of coins is shown with.
std::string LockHandler::PriceText(int coins) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "PRICE %04d", coins);
    return buf;
}

void LockHandler::OnEnable() {
    if (UI_Handler* menu = UI_Handler::instance()) {
        // Selects the level that is already selected, so the highlight is redrawn for a panel that
        // has just opened.
        menu->Onlevel_click(Level_Manager::levels);
    }
}

void LockHandler::OnUpdate() {
    switch (type) {
        case UI_Type::Level_Selection: {
            // The store holds a count of open levels, not the last index: with 3, locks 0 to 2 are
            // hidden and those from 3 on are shown.
            const int unlocked = Prefs::GetInt(UI_Handler::UnlockedLevels, 0);
            for (size_t a = 0; a < Locks.size(); ++a) {
                const bool open = static_cast<int>(a) < unlocked;
                SetActiveIfAlive(Locks[a], !open);
                if (a < LevelsText.size()) {
                    SetActiveIfAlive(LevelsText[a], open);
                }
            }
            break;
        }
        case UI_Type::Character_Selection: {
            const int v = Level_Manager::vehicle;
            // An index outside the vehicle list leaves the lock, the price and the item for sale
            // as the last valid frame set them.
            if (v < 0 || v >= static_cast<int>(UI_Handler::UnlockedCharacters.size())) {
                break;
            }
            const std::string& key = UI_Handler::UnlockedCharacters[static_cast<size_t>(v)];
            check = Prefs::GetInt(key, 0) == 0;
            if (!Locks.empty()) {
                SetActiveIfAlive(Locks[0], check);
            }
            const bool priced = check && v < static_cast<int>(value.size());
            if (Text* t = price.Get()) {
                t->text = priced ? PriceText(value[static_cast<size_t>(v)]) : std::string();
            }
            SetActiveIfAlive(priceIcon, priced);
            index = v;
            Prefvalue = key;
            break;
        }
        case UI_Type::Weapon_Selection:
            break;
    }
    // On the level and weapon types check stays false, so a Buy object set there is hidden.
    if (Select && Buy) {
        SetActiveIfAlive(Buy, check);
    }
}

int LockHandler::Price() const {
    return index >= 0 && index < static_cast<int>(value.size()) ? value[static_cast<size_t>(index)]
                                                                : 0;
}

void LockHandler::OnBuyClick() {
    SceneObject* panel = confirmPanel.Get();
    if (!panel || Prefvalue.empty() || Prefs::GetInt(Level_Manager::money, 0) < Price()) {
        BuyItem();
        return;
    }
    if (Text* t = confirmText.Get()) {
        const std::string name = index >= 0 && index < static_cast<int>(itemNames.size())
                                     ? itemNames[static_cast<size_t>(index)]
                                     : std::string("this");
        t->text = "Buy the " + name + " for " + std::to_string(Price()) + " coins?";
    }
    panel->SetActive(true);
}

void LockHandler::OnBuyConfirmed() {
    SetActiveIfAlive(confirmPanel, false);
    BuyItem();
}

void LockHandler::OnBuyCancelled() {
    SetActiveIfAlive(confirmPanel, false);
}

void LockHandler::BuyItem() {
    // The balance is read again here, because the confirmation may have stood open for many frames
    // since OnBuyClick looked at it.
    const int balance = Prefs::GetInt(Level_Manager::money, 0);
    const int cost = Price();
    if (balance >= cost) {
        // A level or weapon handler has nothing on show: there is nothing to take coins for.
        if (Prefvalue.empty()) {
            return;
        }
        // The coins and the unlock land together: a crash between the two writes must never
        // take the coins and leave the vehicle locked.
        PreferenceStore& store = Prefs::Store();
        PreferenceStore::Transaction purchase(store);
        // With 500 coins and a price of 300, 200 are left and the vehicle's key becomes 1, the
        // value UI_Handler::VehicleUnlocked compares with.
        store.SetInt(Level_Manager::money, balance - cost);
        store.SetInt(Prefvalue, 1);
        if (!purchase.Commit()) {
            Log::Error("[shop] the purchase of " + Prefvalue +
                       " could not be saved; the coins are kept");
            return;
        }
        Prefs::Flush();
        return;
    }
    // Reached only when the coins fall short.
    switch (type) {
        case UI_Type::Weapon_Selection:
            if (UI_Handler* menu = UI_Handler::instance()) {
                menu->OnWeaponSelect();
            }
            break;
        case UI_Type::Character_Selection:
            SetActiveIfAlive(NotEnoughMoney, true);
            break;
        case UI_Type::Level_Selection:
            break;
    }
}

}  // namespace furrow
