/*
 * Prints a preference store as text, one escaped line per entry. DumpSavedState first sorts out
 * the missing, unreadable and empty cases and their exit codes, and calls DumpPrefs only when
 * there are entries to list.
 */
#include "engine/prefs/DumpPrefs.h"

#include <algorithm>
#include <ostream>

#include "engine/core/CharConv.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace furrow {
namespace {

void WriteEscaped(std::ostream& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        // Plain char may be signed; as unsigned, bytes from 0x80 up, such as those of UTF-8 text,
        // pass through unchanged and the hex digits index correctly.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out << "\\\\";
        } else if (c == '\n') {
            out << "\\n";
        } else if (c == '\t') {
            out << "\\t";
        } else if (c == '\r') {
            out << "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            // The high four bits come first: byte 0x1b is written as \x1b.
            out << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
        } else {
            out << c;
        }
    }
}

void WriteValue(std::ostream& out, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out << *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
        char text[32];
        const auto end = ToChars(text, text + sizeof text, *f).ptr;
        // ToChars adds no terminating zero, so the length comes from the end pointer it returns.
        out.write(text, end - text);
    } else {
        WriteEscaped(out, std::get<std::string>(value));
    }
}

}  // namespace

void DumpPrefs(const PreferenceStore& store, std::ostream& out) {
    std::vector<PrefEntry> entries = store.Keys();
    // Every store promises key order, but the dump must not depend on a backend keeping it.
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    for (const PrefEntry& e : entries) {
        WriteEscaped(out, e.key);
        out << ' ' << KindName(e.Kind()) << ' ';
        WriteValue(out, e.value);
        out << '\n';
    }
}

int DumpSavedState(const SqlitePreferenceStore& store, std::ostream& out, std::ostream& errors) {
    // The order of the checks decides the exit code: a store that was not found counts as empty
    // and returns 0, while one that was found but not read returns 1 before its keys are looked
    // at.
    if (!store.Found()) {
        out << "(the preference store '" << store.path().string() << "' is empty)\n";
        return 0;
    }
    if (!store.HoldsTheSave()) {
        errors << "furrow: cannot read the saved state: " << store.problem() << '\n';
        return 1;
    }
    if (!store.movedAsidePath().empty()) {
        errors << "furrow: the saved state in '" << store.path().string()
               << "' could not be read; it was moved to '" << store.movedAsidePath().string()
               << "'\n";
        return 1;
    }
    if (store.Keys().empty()) {
        out << "(the preference store '" << store.path().string() << "' is empty)\n";
        return 0;
    }
    DumpPrefs(store, out);
    return 0;
}

}  // namespace furrow
