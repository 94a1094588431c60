#pragma once

#include <cstdint>
#include <string>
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
// one-line message naming the line, e.g. "line 3: keys must be U, D, L, R or -".
bool parse_key_script(const std::string& text, KeyScript& script, std::string& error);

// The keys held in this pass; next is the caller's cursor into the changes,
// starting at 0, for passes asked in increasing order.
unsigned key_script_keys_at(const KeyScript& script, std::int32_t pass, std::size_t& next, unsigned held);

// A whole number from 0 to 2147483647 written in decimal digits alone, as
// the command line and the key scripts take them.
bool parse_whole_number(const std::string& text, std::int32_t& value);
