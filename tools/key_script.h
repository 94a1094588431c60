#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/pass_input.h"

// A replay's key script: lines "PASS KEYS", meaning that from pass PASS on the
// keys held are KEYS, any of U, D, L and R, or "-" for none. Before the first
// line no key is held. PASS numbers are 1 or more and increase from line to
// line; blank lines and lines starting with '#' are skipped.

struct KeyChange {
    std::int32_t pass;
    unsigned keys;  // the directions held, the kHeld bits of pass_input.h
};

struct KeyScript {
    std::vector<KeyChange> changes;  // in increasing pass order
};

// Parses the script's text. On a fault returns false with error set to a
// one-line message naming the line, e.g. "line 3: keys must be U, D, L, R or -",
// with the words of the script it quotes escaped (tools/quoted.h). Beside the
// text it takes only the changes' own memory, 8 bytes for each line of at
// least 4 bytes.
bool parse_key_script(std::string_view text, KeyScript& script, std::string& error);

// The script as text that parses back to the same changes: one line
// "PASS KEYS" for each, the keys in the order U, D, L, R.
std::string key_script_text(const KeyScript& script);

// The keys held in this pass; next is the caller's cursor into the changes,
// starting at 0, for passes asked in increasing order.
unsigned key_script_keys_at(const KeyScript& script, std::int32_t pass, std::size_t& next, unsigned held);

// A whole number from 0 to 2147483647 written in decimal digits alone, as
// the command line and the key scripts take them.
bool parse_whole_number(std::string_view text, std::int32_t& value);
