/*
 * Turns a key script into a list of key changes and looks up the keys held in a given pass.
 * Parsing goes line by line and stops at the first fault, with the line number in the message, so
 * the changes before that line are still in the script when it returns false. The lookup relies on
 * the strictly increasing passes that parsing enforces: it moves a cursor forwards and never
 * searches back.
 */
#include "tools/key_script.h"

#include <cstdint>
#include <limits>

namespace {

// '\r' counts as a blank because lines are cut at '\n' alone; a script with "\r\n" line ends
// parses the same.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool parse_keys(const std::string& word, unsigned& keys) {
    keys = 0;
    if (word == "-") return true;
    if (word.empty()) return false;
    for (char c : word) {
        unsigned bit = 0;
        switch (c) {
            case 'U': bit = kHeldUp; break;
            case 'D': bit = kHeldDown; break;
            case 'L': bit = kHeldLeft; break;
            case 'R': bit = kHeldRight; break;
            default: return false;
        }
        // A repeated letter is refused: "UL" gives kHeldUp | kHeldLeft, "UU" fails.
        if (keys & bit) return false;
        keys |= bit;
    }
    return true;
}

// Splits a line into its words at blanks.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

}  // namespace

bool parse_key_script(const std::string& text, KeyScript& script, std::string& error) {
    script.changes.clear();
    std::size_t line_start = 0;
    for (int line_number = 1; line_start < text.size(); ++line_number) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string::npos) line_end = text.size();
        const std::string line = text.substr(line_start, line_end - line_start);
        // After a last line without '\n' this lands past the end of the text and ends the loop.
        line_start = line_end + 1;

        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (line.find('\0') != std::string::npos) {
            error = where + "not a text line";
            return false;
        }
        const std::vector<std::string> words = words_of(line);
        // words_of yields no empty word, so words[0][0] exists. A '#' after leading blanks also
        // marks a comment, but one after the keys counts as extra words and is refused.
        if (words.empty() || words[0][0] == '#') continue;
        if (words.size() != 2) {
            error = where + "expected 'PASS KEYS', e.g. '4000 UL' or '4100 -'";
            return false;
        }
        KeyChange change{};
        if (!parse_whole_number(words[0], change.pass) || change.pass < 1) {
            error = where + "PASS must be a whole number from 1 to 2147483647, not '" + words[0] + "'";
            return false;
        }
        if (!script.changes.empty() && change.pass <= script.changes.back().pass) {
            error = where + "PASS " + words[0] + " does not follow PASS " + std::to_string(script.changes.back().pass) +
                    ": passes must increase";
            return false;
        }
        if (!parse_keys(words[1], change.keys)) {
            error = where + "KEYS must be '-' or one or more of U, D, L, R, each at most once, not '" + words[1] + "'";
            return false;
        }
        script.changes.push_back(change);
    }
    return true;
}

// Applies the changes due by this pass, the last one winning: with changes at 10 and 20, asking
// for pass 25 from cursor 0 returns the keys of 20 and leaves next at 2. With none due, held comes
// back as it was.
unsigned key_script_keys_at(const KeyScript& script, std::int32_t pass, std::size_t& next, unsigned held) {
    while (next < script.changes.size() && script.changes[next].pass <= pass) held = script.changes[next++].keys;
    return held;
}

bool parse_whole_number(const std::string& text, std::int32_t& value) {
    if (text.empty()) return false;
    std::int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
        // Checked after each digit, so number is at most 2147483647 before the next multiplication
        // and the 64-bit product cannot overflow. value is left untouched on failure.
        if (number > std::numeric_limits<std::int32_t>::max()) return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}
