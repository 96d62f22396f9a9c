// The coin shop: level locks, vehicle locks with their price, and purchases that land whole.

#include <csignal>
#include <filesystem>
#include <optional>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/frontend/LockHandler.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Manager.h"
#include "tests/game/frontend/MenuScene.h"

namespace furrow::test {
namespace {

// Adds a builder for one wired-up LockHandler to the menu fixture. Tests call Open first, then set
// what the handler should read, then build it.
class Shop : public MenuScene {
protected:
    LockHandler& Handler(LockHandler::UI_Type type, int locks, int labels) {
        SceneObject& o = CreateObject("Lock");
        // Kept inactive until every reference is filled in, so that the handler is not enabled
        // with empty fields.
        o.SetActive(false);
        auto& h = o.AddComponent<LockHandler>();
        h.type = type;
        // Prices by vehicle index, counted from 0: Level_Manager::vehicle = 2 costs 300, and index
        // 0 costs nothing.
        h.value = {0, 200, 300, 500};
        h.Buy = &CreateObject("Buy");
        h.Select = &CreateObject("Select");
        h.price = &CreateObject("Price").AddComponent<Text>();
        h.priceIcon = &CreateObject("PriceCoin");
        for (int i = 0; i < locks; ++i) {
            h.Locks.emplace_back(&CreateObject("Lock" + std::to_string(i)));
        }
        for (int i = 0; i < labels; ++i) {
            h.LevelsText.emplace_back(&CreateObject("Label" + std::to_string(i)));
        }
        SceneObject& poor = CreateObject("NotEnoughMoney");
        poor.SetActive(false);
        h.NotEnoughMoney = &poor;
        o.SetActive(true);
        // One frame passes before the handler is returned, so callers can check what it shows
        // straight away.
        engine.Step(kFrame);
        return h;
    }
};

TEST_F(Shop, LevelLocksFollowTheUnlockedCount) {
    Open();
    store.SetInt("unlockedlevel", 3);
    LockHandler& h = Handler(LockHandler::UI_Type::Level_Selection, 10, 7);
    for (int i = 0; i < 10; ++i) {
        // With 3 levels unlocked, locks 0 to 2 are hidden and 3 to 9 shown. The labels do the
        // opposite, and there are only 7 of them, so the two lists may differ in length.
        EXPECT_EQ(h.Locks[static_cast<size_t>(i)]->activeSelf(), i >= 3) << i;
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(h.LevelsText[static_cast<size_t>(i)]->activeSelf(), i < 3) << i;
    }
    EXPECT_FALSE(h.Buy->activeSelf());

    // A newly unlocked level shows at the next frame; rewards may pass the ten levels.
    store.SetInt("unlockedlevel", 12);
    // The count of 12 is larger than the list of 10 locks. All of them must be hidden, with the
    // surplus ignored.
    engine.Step(kFrame);
    for (const Ref<SceneObject>& lock : h.Locks) {
        EXPECT_FALSE(lock->activeSelf());
    }
}

TEST_F(Shop, EnablingTheHandlerHighlightsTheSelectedLevel) {
    UI_Handler& menu = Open();
    // Set before the handler is built, because the highlight is applied when the handler is
    // enabled. Level 2 lights only the third image.
    Level_Manager::levels = 2;
    Handler(LockHandler::UI_Type::Level_Selection, 10, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(menu.pressedImages[static_cast<size_t>(i)]->activeSelf(), i == 2);
    }
}

TEST_F(Shop, ALockedVehicleShowsItsPriceAndSellsOnlyWhenAffordable) {
    struct Case {
        int balance;
        bool bought;
        int left;
    };
    // Balances around the price of 300: 250 is refused and left whole, 300 is just enough and
    // leaves 0, and 301 leaves 1.
    for (const Case& c : {Case{250, false, 250}, Case{300, true, 0}, Case{301, true, 1}}) {
        SCOPED_TRACE(c.balance);
        // Reset on each pass, since a purchase in the previous one leaves it at 1. The keys count
        // from 1 while the vehicle index counts from 0, so vehicle 2 is stored under "c3".
        store.SetInt("c3", 0);
        store.SetInt("money", c.balance);
        Open();
        Level_Manager::vehicle = 2;
        LockHandler& h = Handler(LockHandler::UI_Type::Character_Selection, 1, 0);
        EXPECT_TRUE(h.Locks[0]->activeSelf());
        EXPECT_EQ(h.price->text, "PRICE 0300") << "coins read in four digits";
        EXPECT_TRUE(h.priceIcon->activeSelf()) << "the price goes with the coin icon";
        EXPECT_TRUE(h.Buy->activeSelf());

        h.BuyItem();
        // The lock, price and button are refreshed by the running frame, so they are checked only
        // after a step.
        engine.Step(kFrame);
        EXPECT_EQ(store.GetInt("money"), c.left);
        EXPECT_EQ(store.GetInt("c3"), c.bought ? 1 : 0);
        EXPECT_EQ(h.NotEnoughMoney->activeSelf(), !c.bought);
        EXPECT_EQ(h.Locks[0]->activeSelf(), !c.bought);
        EXPECT_EQ(h.price->text.empty(), c.bought);
        EXPECT_EQ(h.priceIcon->activeSelf(), !c.bought);
        EXPECT_EQ(h.Buy->activeSelf(), !c.bought);
        if (c.bought) {
            // The menu accepts it at once.
            Menu().OnShipNavigation();
            // Selecting the vehicle must go through without the lock panel, which shows that the
            // menu and the shop agree about who owns what.
            Menu().OnShipSelect();
            EXPECT_FALSE(Menu().characterLockPanel->activeSelf());
            EXPECT_EQ(ShownPanel(), 1);
        }
    }
}

TEST_F(Shop, BrowsingToAnUnlockedVehicleClearsThePriceAndTheBuyButton) {
    Open();
    Level_Manager::vehicle = 1;
    LockHandler& h = Handler(LockHandler::UI_Type::Character_Selection, 1, 0);
    EXPECT_EQ(h.price->text, "PRICE 0200");
    EXPECT_TRUE(h.priceIcon->activeSelf());
    Level_Manager::vehicle = 0;
    // Nothing tells the handler that the selection changed. It has to notice the new index itself
    // within one frame and clear all that belonged to vehicle 1.
    engine.Step(kFrame);
    EXPECT_EQ(h.price->text, "");
    EXPECT_FALSE(h.priceIcon->activeSelf()) << "no coin icon without a price";
    EXPECT_FALSE(h.Buy->activeSelf());
    EXPECT_FALSE(h.Locks[0]->activeSelf());
}

TEST_F(Shop, AWeaponHandlerNeverSellsAndFallsBackToTheWeaponStep) {
    Open();
    store.SetInt("money", 0);
    LockHandler& h = Handler(LockHandler::UI_Type::Weapon_Selection, 1, 0);
    // A single price that the later balance of 500 could easily pay, so a refusal there cannot
    // come from a lack of coins.
    h.value = {100};
    EXPECT_FALSE(h.Buy->activeSelf());
    h.BuyItem();
    EXPECT_TRUE(Menu().weaponlockPanel->activeSelf());
    EXPECT_EQ(store.GetInt("money"), 0);

    // With coins to spare there is still nothing on show to pay for.
    store.SetInt("money", 500);
    // The first attempt, at a balance of 0, could not prove that nothing is charged. This one can:
    // a sale at 100 would leave 400.
    h.BuyItem();
    EXPECT_EQ(store.GetInt("money"), 500);
}

// A store that dies the moment a chosen key is written, as a crash or a kill would.
class DyingStore : public PreferenceStore {
public:
    // The inner store is held by reference, so it must outlive this wrapper and any transaction
    // opened on it.
    DyingStore(PreferenceStore& inner, std::string fatalKey)
        : _inner(inner), _fatalKey(std::move(fatalKey)) {}
    bool DeleteKey(std::string_view key) override { return _inner.DeleteKey(key); }
    bool Flush() override { return _inner.Flush(); }
    std::optional<PrefValue> Find(std::string_view key) const override { return _inner.Find(key); }
    std::vector<PrefEntry> Keys() const override { return _inner.Keys(); }

protected:
    bool Write(std::string_view key, const PrefValue& value) override {
        if (key == _fatalKey) {
            // The process dies before the key is passed on, while earlier writes have already
            // reached the inner store. SIGKILL cannot be caught, so no destructor or cleanup runs.
            std::raise(SIGKILL);
        }
        // Each stored type is passed to its own setter on the inner store. Whatever is neither an
        // integer nor a float is taken as a string.
        return std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    return _inner.SetInt(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    return _inner.SetFloat(key, v);
                } else {
                    return _inner.SetString(key, v);
                }
            },
            value);
    }
    bool BeginTransaction() override {
        // Opens a real transaction on the inner store and keeps it in a member, so that it stays
        // open across the separate writes until EndTransaction.
        _tx.emplace(_inner);
        return true;
    }
    bool EndTransaction(bool commit) override {
        // Needs an earlier BeginTransaction, since _tx is dereferenced on commit. Without a commit
        // the transaction is just destroyed by the reset, and that counts as success.
        const bool ok = commit ? _tx->Commit() : true;
        _tx.reset();
        return ok;
    }

private:
    PreferenceStore& _inner;
    std::string _fatalKey;
    std::optional<PreferenceStore::Transaction> _tx;
};

TEST_F(Shop, AKillBetweenTheTwoWritesOfAPurchaseKeepsTheCoins) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("furrow-shop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / "prefs.sqlite";
    {
        // The inner scope closes this store before the file is opened again. The balance equals
        // the price of vehicle 2, so one purchase uses up all the coins.
        SqlitePreferenceStore saved(file);
        saved.SetInt("money", 300);
        saved.SetInt("c1", 1);
    }
    Open();
    Level_Manager::vehicle = 2;
    // Built while the fixture's own store is in use. Only the purchases below are pointed at the
    // SQLite file.
    LockHandler& h = Handler(LockHandler::UI_Type::Character_Selection, 1, 0);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The purchase runs in a child process, so switching the store there leaves this process
    // alone. If "c3" were never written, the child would reach _Exit(0), and a normal exit fails
    // the check for SIGKILL.
    EXPECT_EXIT(
        {
            SqlitePreferenceStore saved(file);
            DyingStore dying(saved, "c3");
            Prefs::SetStore(&dying);
            h.BuyItem();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    SqlitePreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("money"), 300) << "the coins went without the vehicle";
    // HasKey tells a key that was never written from one stored as 0, which GetInt alone might
    // not.
    EXPECT_FALSE(reopened.HasKey("c3"));

    // Without the kill both land, and survive the next start.
    {
        Prefs::SetStore(&reopened);
        h.BuyItem();
        // The fixture's store is put back at once, because Prefs keeps a pointer and "reopened" is
        // a local that ends with this test.
        Prefs::SetStore(&store);
    }
    // A further store on the same file reads what was really saved, not what the buying store
    // might hold in memory: 300 - 300 leaves 0, and the vehicle is owned.
    SqlitePreferenceStore again(file);
    EXPECT_EQ(again.GetInt("money"), 0);
    EXPECT_EQ(again.GetInt("c3"), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace furrow::test
