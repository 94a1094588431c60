/*
 * Feeds small scripts to `parse_key_script` and compares what comes back: the list of changes for
 * a script it accepts, the complete message for one it refuses. Parsed scripts then go on to
 * `key_script_keys_at`, which turns changes into the keys held at a pass, and to
 * `key_script_text`, whose output must parse back to the same changes. The last test exercises the
 * quoting helpers directly, whose escaped style the refusal messages show too. Each test builds
 * its own script and error string, so the tests share no state and can run in any order.
 */
#include "tools/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/quoted.h"

TEST(KeyScript, GoodScriptsParse) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<KeyChange> changes;
    };
    // Key letters combine as bits, so their order in the script does not matter: "DRLU" names all
    // four directions and gives 15, while "-" gives 0.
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
        // The two assertions end the test at the first failure, because the loop below indexes
        // both lists by the expected size and would run past a shorter result.
        ASSERT_TRUE(parse_key_script(c.text, script, error)) << c.what << ": " << error;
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
    // Indexed by pass minus 1. A change replaces the keys held before it rather than adding to
    // them: R holds for passes 3 and 4, pass 5 has U and L without R, and from pass 6 nothing is
    // held.
    const unsigned want[] = {0, 0, kHeldRight, kHeldRight, kHeldUp | kHeldLeft, 0, 0, 0};
    std::size_t next = 0;
    unsigned held = 0;
    for (int pass = 1; pass <= 8; ++pass) {
        // The result is fed back in as the keys held so far, so a pass with no change of its own,
        // such as pass 4, keeps what pass 3 gave.
        held = key_script_keys_at(script, pass, next, held);
        EXPECT_EQ(held, want[pass - 1]) << "pass " << pass;
    }
    // Asked only at a later pass, the change last in force applies.
    next = 0;
    EXPECT_EQ(key_script_keys_at(script, 5, next, 0), kHeldUp | kHeldLeft);
}

TEST(KeyScript, FaultsQuoteTheScriptsWordsOnOneLine) {
    const std::string keys_fault = "line 1: KEYS must be '-' or one or more of U, D, L, R, each at most once, not ";
    const std::string pass_fault = "line 1: PASS must be a whole number from 1 to 2147483647, not ";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Doubled backslashes in the expected text stand for a real backslash in the message, so an
    // unprintable byte appears as four visible characters. Words are cut at 40 characters with the
    // dots outside the closing quote. The pass of thirty zeros and a 5 escapes the cut because an
    // order fault prints the parsed value, 5, not the word.
    const Case cases[] = {
        {"escape character", "1 \x1b[2JR\n", keys_fault + "'\\x1B[2JR'"},
        {"vertical tab and form feed, not blanks", "1 \v\f\n", keys_fault + "'\\x0B\\x0C'"},
        {"delete", "1 R\x7f\n", keys_fault + "'R\\x7F'"},
        {"not UTF-8", "1 R\xff\xfe\n", keys_fault + "'R\\xFF\\xFE'"},
        {"overlong UTF-8 for '/'", "1 \xc0\xaf\n", keys_fault + "'\\xC0\\xAF'"},
        {"a C1 control character, next line", "1 \xc2\x85\n", keys_fault + "'\\xC2\\x85'"},
        {"UTF-8 shown as it is", "1 \xc3\xa9\n", keys_fault + "'\xc3\xa9'"},
        {"a long word cut short", "1 " + std::string(100, 'Z') + "\n",
         keys_fault + "'" + std::string(40, 'Z') + "'..."},
        {"a long pass cut short", std::string(50, '9') + " R\n", pass_fault + "'" + std::string(40, '9') + "'..."},
        {"a pass of many zeros shown as its number", "7 R\n" + std::string(30, '0') + "5 L\n",
         "line 2: PASS 5 does not follow PASS 7: passes must increase"},
    };
    for (const Case& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(parse_key_script(c.text, script, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // The cast matters where plain char is signed: the bytes of a character such as "\xc3\xa9"
        // would be negative there and count as below 0x20.
        for (const char byte : error) {
            EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) << c.what << ": control character";
        }
    }
}

TEST(KeyScript, PrintedScriptsParseToTheSameChanges) {
    const std::string scripts[] = {
        "",
        "1 R\n",
        "# c\n\n  3\tLU\r\n9 -\n0010 DRLU\n2147483647 D",
        "1 UDLR\n2 RLDU\n3 -\n4 DL\n",
    };
    for (const std::string& text : scripts) {
        KeyScript script, again;
        std::string error;
        ASSERT_TRUE(parse_key_script(text, script, error)) << text << ": " << error;
        // Printing drops comments, blank lines and leading zeros, so the printed text may differ
        // from the source. What must survive is the changes, and printing them a second time must
        // give identical text.
        const std::string printed = key_script_text(script);
        ASSERT_TRUE(parse_key_script(printed, again, error)) << printed << ": " << error;
        ASSERT_EQ(again.changes.size(), script.changes.size()) << text;
        for (std::size_t i = 0; i < script.changes.size(); ++i) {
            EXPECT_EQ(again.changes[i].pass, script.changes[i].pass) << text << " change " << i;
            EXPECT_EQ(again.changes[i].keys, script.changes[i].keys) << text << " change " << i;
        }
        EXPECT_EQ(key_script_text(again), printed) << text;
    }
    // One line a change, the keys in the order U, D, L, R.
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("# walk\n3 LU\n9 -\n0010 RLDU\n", script, error)) << error;
    EXPECT_EQ(key_script_text(script), "3 UL\n9 -\n10 UDLR\n");
}

TEST(KeyScript, MemoryIsTheChangesAlone) {
    // Room for exactly the changes, however the script is laid out.
    std::string text = "# many\n";
    // Even passes add a blank line, so with the comment the script has 1501 lines for 1000
    // changes. Room set aside by counting lines would therefore fail the capacity check below.
    for (int pass = 1; pass <= 1000; ++pass) text += std::to_string(pass) + (pass % 2 == 0 ? " R\n\n" : " -\n");
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script(text, script, error)) << error;
    EXPECT_EQ(script.changes.size(), 1000u);
    EXPECT_EQ(script.changes.capacity(), 1000u);
    // A refused script, however long its line, takes none.
    std::string one_line;
    for (int word = 0; word < 100000; ++word) one_line += "1 ";
    EXPECT_FALSE(parse_key_script("1 R\n" + one_line + "\n", script, error));
    EXPECT_EQ(error, "line 2: expected 'PASS KEYS', e.g. '4000 UL' or '4100 -'");
    EXPECT_EQ(script.changes.capacity(), 0u);
}

TEST(Quoted, ControlCharactersAndBytesThatAreNotUtf8AreWrittenOut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Bytes are written out when they are not valid UTF-8: a sequence cut short, a surrogate (ED
    // A0 80), a value above U+10FFFF (F4 90 80 80). C2 9B is valid but encodes a control
    // character, so it is written out too, while C2 A0, just past that range, stays. Its literal
    // is split because a hex escape would otherwise swallow the following 2. Backslashes already
    // in the text are not doubled.
    const Case cases[] = {
        {"", "''"},
        {"plain words", "'plain words'"},
        {"5\n", "'5\\n'"},
        {"a\r\tb", "'a\\r\\tb'"},
        {std::string("nul\0here", 8), "'nul\\x00here'"},
        {"C:\\games\\walk.keys", "'C:\\games\\walk.keys'"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97'"},
        {"\xe2\x82", "'\\xE2\\x82'"},
        {"\xed\xa0\x80", "'\\xED\\xA0\\x80'"},
        {"\xf4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
        {"\xc2\x9b"
         "2J",
         "'\\xC2\\x9B2J'"},
        {"\xc2\xa0", "'\xc2\xa0'"},
    };
    for (const Case& c : cases) EXPECT_EQ(quoted_text(c.text), c.shown) << c.shown;
    // The limit counts text, not quotes, and a text of exactly that length is left whole, without
    // dots.
    EXPECT_EQ(quoted_text("abcdef", 3), "'abc'...");
    EXPECT_EQ(quoted_text("abc", 3), "'abc'");
    EXPECT_EQ(escaped_text("dir/a\nb.keys"), "dir/a\\nb.keys");
}
