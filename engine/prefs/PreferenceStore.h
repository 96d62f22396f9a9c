#pragma once
// The preference store: a persistent map from string keys to 32-bit integers, 32-bit floats
// and strings. Everything the game keeps between runs goes through it. Stores are used from
// the main thread only.
//
// Reads never fail: an absent key, or a key holding another kind of value, reads as the
// default the caller passes. Writes return false only when the store refused the value (the
// store has already logged why): a float that is not finite is never written, and a backend
// may refuse a value it cannot hold. Game code may ignore the result.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace furrow {

enum class PrefKind { Int, Float, String };

// Alternatives in PrefKind order.
using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefKind KindOf(const PrefValue& value);
// "int", "float", "string": the names used in dumps and in the SQLite file.
std::string_view KindName(PrefKind kind);

struct PrefEntry {
    std::string key;
    PrefValue value;

    PrefKind Kind() const { return KindOf(value); }
};

class PreferenceStore {
public:
    class Transaction;

    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    virtual ~PreferenceStore() = default;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A write replaces whatever the key held, whatever its kind.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const { return Find(key).has_value(); }
    // Deleting an absent key succeeds.
    virtual bool DeleteKey(std::string_view key) = 0;

    // Pushes everything written so far to persistent storage, as far as the backend can.
    virtual bool Flush() = 0;

    virtual std::optional<PrefValue> Find(std::string_view key) const = 0;
    // Every key with its value, in byte order of the keys.
    virtual std::vector<PrefEntry> Keys() const = 0;

    // Test seam for crash tests: when set, it is called just before every write of any store
    // (SetInt, SetFloat, SetString), so a test can count the writes and stop the process at
    // one of them. Never set by the game.
    using WriteProbe = void (*)();
    static inline WriteProbe beforeWrite = nullptr;

protected:
    virtual bool Write(std::string_view key, const PrefValue& value) = 0;

    // Transactions nest; each Begin is matched by exactly one End, innermost first.
    virtual bool BeginTransaction() = 0;
    virtual bool EndTransaction(bool commit) = 0;

private:
    bool Store(std::string_view key, const PrefValue& value);

    // Lets a transaction notice that one of its writes was refused.
    std::uint64_t _refusedWrites = 0;
    // While a transaction that could not begin is open, writes are refused rather than
    // applied one by one.
    int _failedBegins = 0;
    int _openTransactions = 0;
};

// Groups writes so that they land together or not at all. Nothing is kept unless Commit()
// is called: leaving the scope by an exception or an early return rolls back every write
// made through the store since the transaction began (including those of inner transactions
// that committed). An inner transaction's Commit only hands its writes to the outer one; an
// inner one left without Commit drops its own writes and leaves the outer one going.
//
//   PreferenceStore::Transaction tx(store);
//   store.SetInt("money", money - price);
//   store.SetInt("c2", 1);
//   tx.Commit();
class PreferenceStore::Transaction {
public:
    explicit Transaction(PreferenceStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False, with everything rolled back, when any write inside the transaction was refused
    // or the backend could not commit. Calling it again does nothing and returns false.
    bool Commit();

private:
    bool End(bool commit);

    PreferenceStore& _store;
    std::uint64_t _refusedAtStart;
    int _depth;
    bool _begun;
    bool _open = true;
};

}  // namespace furrow
