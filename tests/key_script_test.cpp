/*
 * Checks a text format that says which direction keys are held from which pass of the game on.
 * Tables of good and faulty texts go through the parser and are compared by the changes they yield
 * or by the exact error message; the last test then asks a parsed script for the keys held, pass
 * by pass. A script lists changes alone, so the lookup has to carry the held keys forward between
 * them.
 */
#include "tools/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KeyScript, GoodScriptsParse) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<KeyChange> changes;
    };
    // Key letters combine as bits whatever their order, all four making 15, and '-' makes 0. A
    // pass is read as decimal even with leading zeros, so 0010 is 10.
    const Case cases[] = {
        {"empty", "", {}},
        {"comments and blank lines only", "# idle\n\n   \n\t# more\n", {}},
        {"one line without a newline", "1 R", {{1, kHeldRight}}},
        {"keys in any order, none", "1 LU\n10 -\n4000 DRLU\n", {{1, kHeldLeft | kHeldUp}, {10, 0}, {4000, 15}}},
        {"blanks, tabs and CR line ends", "  5\tD \r\n\r\n7   R\r\n", {{5, kHeldDown}, {7, kHeldRight}}},
        {"largest pass", "2147483647 U\n", {{2147483647, kHeldUp}}},
        {"leading zeros", "0010 U\n", {{10, kHeldUp}}},
        {"comment between lines", "3 U\n# then\n9 D\n", {{3, kHeldUp}, {9, kHeldDown}}},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        ASSERT_TRUE(parse_key_script(c.text, script, error)) << c.what << ": " << error;
        // A differing count stops the test here, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(script.changes.size(), c.changes.size()) << c.what;
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_EQ(script.changes[i].pass, c.changes[i].pass) << c.what << " change " << i;
            EXPECT_EQ(script.changes[i].keys, c.changes[i].keys) << c.what << " change " << i;
        }
    }
}

TEST(KeyScript, FaultsNameTheirLine) {
    struct Case {
        const char* what;
        // A std::string rather than a char pointer, because one text holds a NUL: it is built with
        // its length, 9, or it would end after the L.
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"pass not a number", "x R\n", "line 1: PASS must be a whole number from 1 to 2147483647, not 'x'"},
        {"pass 0", "# c\n0 R\n", "line 2: PASS must be a whole number from 1 to 2147483647, not '0'"},
        {"negative pass", "-5 R\n", "line 1: PASS must be a whole number from 1 to 2147483647, not '-5'"},
        {"pass too large", "2147483648 R\n",
         "line 1: PASS must be a whole number from 1 to 2147483647, not '2147483648'"},
        {"pass far too large", "99999999999999999999 R\n",
         "line 1: PASS must be a whole number from 1 to 2147483647, not '99999999999999999999'"},
        {"pass with a sign", "+5 R\n", "line 1: PASS must be a whole number from 1 to 2147483647, not '+5'"},
        {"pass with letters", "12abc R\n", "line 1: PASS must be a whole number from 1 to 2147483647, not '12abc'"},
        {"out of order", "5 R\n3 L\n", "line 2: PASS 3 does not follow PASS 5: passes must increase"},
        {"equal passes", "5 R\n\n5 L\n", "line 3: PASS 5 does not follow PASS 5: passes must increase"},
        {"bad key", "1 X\n", "line 1: KEYS must be '-' or one or more of U, D, L, R, each at most once, not 'X'"},
        {"lower-case key", "1 u\n",
         "line 1: KEYS must be '-' or one or more of U, D, L, R, each at most once, not 'u'"},
        {"repeated key", "1 R\n2 UU\n",
         "line 2: KEYS must be '-' or one or more of U, D, L, R, each at most once, not 'UU'"},
        {"none mixed with keys", "1 -U\n",
         "line 1: KEYS must be '-' or one or more of U, D, L, R, each at most once, not '-U'"},
        {"keys missing", "1\n", "line 1: expected 'PASS KEYS', e.g. '4000 UL' or '4100 -'"},
        {"extra words", "1 R L\n", "line 1: expected 'PASS KEYS', e.g. '4000 UL' or '4100 -'"},
        {"trailing comment", "1 R # right\n", "line 1: expected 'PASS KEYS', e.g. '4000 UL' or '4100 -'"},
        {"NUL in a line", std::string("1 R\n2 L\0\n", 9), "line 2: not a text line"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(parse_key_script(c.text, script, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

TEST(KeyScript, KeysHeldFromEachChangeOn) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("3 R\n5 UL\n6 -\n", script, error)) << error;
    const unsigned want[] = {0, 0, kHeldRight, kHeldRight, kHeldUp | kHeldLeft, 0, 0, 0};
    std::size_t next = 0;
    unsigned held = 0;
    for (int pass = 1; pass <= 8; ++pass) {
        // The result is handed back in on the next call: pass 4 has no change of its own and
        // returns the kHeldRight of pass 3.
        held = key_script_keys_at(script, pass, next, held);
        EXPECT_EQ(held, want[pass - 1]) << "pass " << pass;
    }
    // Asked only at a later pass, the change last in force applies.
    next = 0;
    // The changes at passes 3 and 5 are both due in this one call, and the later replaces the
    // earlier instead of adding to it, so kHeldRight is gone.
    EXPECT_EQ(key_script_keys_at(script, 5, next, 0), kHeldUp | kHeldLeft);
}
