/*
 * Turns the text of a key script, lines that pair a pass number with the keys held from that pass
 * on, into a list of changes, and turns such a list back into text. Parsing runs the same line
 * reader twice, first to check and count, then to store. One letter table serves both directions,
 * so what is written can be read again. For playback, a lookup moves a cursor kept by the caller
 * through the changes, relying on the rising pass order that parsing enforces.
 */
#include "tools/key_script.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "tools/quoted.h"

namespace {

// A word of a script is quoted in a message up to this many bytes.
constexpr std::size_t kQuotedWordBytes = 40;

struct KeyLetter {
    char letter;
    unsigned bit;
};
// The order here is the order in which letters are written out, so a script line with "LU" comes
// back as "UL".
constexpr KeyLetter kKeyLetters[] = {{'U', kHeldUp}, {'D', kHeldDown}, {'L', kHeldLeft}, {'R', kHeldRight}};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// On failure, keys may hold the bits of the letters read before the bad one. "-" counts only as
// the whole word: "U-" fails, as does "UU" for its repeated bit.
bool parse_keys(std::string_view word, unsigned& keys) {
    keys = 0;
    if (word == "-") return true;
    if (word.empty()) return false;
    for (const char c : word) {
        unsigned bit = 0;
        for (const KeyLetter& key : kKeyLetters) {
            if (key.letter == c) bit = key.bit;
        }
        if (bit == 0 || (keys & bit) != 0) return false;
        keys |= bit;
    }
    return true;
}

// The first words of a line, split at blanks, up to three: a third word is
// all it takes to know the line has too many, however long it is.
struct LineWords {
    // These are views into the line, so they last only as long as the script's text.
    std::string_view words[3];
    int count = 0;
};

LineWords words_of(std::string_view line) {
    LineWords found;
    std::size_t at = 0;
    while (found.count < 3) {
        while (at < line.size() && is_blank(line[at])) ++at;
        if (at == line.size()) break;
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        found.words[found.count++] = line.substr(start, at - start);
    }
    return found;
}

// Reads every change of the script in order, checking each; with changes
// null it only checks and counts them, so that the caller can reserve room
// for exactly that many before it reads them again.
bool read_changes(std::string_view text, std::vector<KeyChange>* changes, std::size_t& count, std::string& error) {
    count = 0;
    std::int32_t last_pass = 0;
    std::size_t line_start = 0;
    for (std::int64_t line_number = 1; line_start < text.size(); ++line_number) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = text.size();
        const std::string_view line = text.substr(line_start, line_end - line_start);
        // For a last line without a newline this is one past the text's size, which the loop's
        // "less than" test still ends on.
        line_start = line_end + 1;

        const auto where = [&] { return "line " + std::to_string(line_number) + ": "; };
        if (line.find('\0') != std::string_view::npos) {
            error = where() + "not a text line";
            return false;
        }
        const LineWords words = words_of(line);
        // A '#' starts a comment only at the first word; in "4000 UL # up" it is a third word and
        // the line is refused.
        if (words.count == 0 || words.words[0][0] == '#') continue;
        if (words.count != 2) {
            error = where() + "expected 'PASS KEYS', e.g. '4000 UL' or '4100 -'";
            return false;
        }
        KeyChange change{};
        if (!parse_whole_number(words.words[0], change.pass) || change.pass < 1) {
            error = where() + "PASS must be a whole number from 1 to 2147483647, not " +
                    quoted_text(words.words[0], kQuotedWordBytes);
            return false;
        }
        if (count > 0 && change.pass <= last_pass) {
            error = where() + "PASS " + std::to_string(change.pass) + " does not follow PASS " +
                    std::to_string(last_pass) + ": passes must increase";
            return false;
        }
        if (!parse_keys(words.words[1], change.keys)) {
            error = where() + "KEYS must be '-' or one or more of U, D, L, R, each at most once, not " +
                    quoted_text(words.words[1], kQuotedWordBytes);
            return false;
        }
        if (changes != nullptr) changes->push_back(change);
        last_pass = change.pass;
        ++count;
    }
    return true;
}

}  // namespace

bool parse_key_script(std::string_view text, KeyScript& script, std::string& error) {
    // Emptied before the check, so a refused text leaves no changes from an earlier script.
    script.changes = std::vector<KeyChange>();
    std::size_t count = 0;
    if (!read_changes(text, nullptr, count, error)) return false;
    std::vector<KeyChange> changes;
    changes.reserve(count);
    // The result needs no test, as the same text has just passed the same checks.
    read_changes(text, &changes, count, error);
    script.changes.swap(changes);
    return true;
}

std::string key_script_text(const KeyScript& script) {
    std::string text;
    for (const KeyChange& change : script.changes) {
        text += std::to_string(change.pass);
        text += ' ';
        if (change.keys == 0) text += '-';
        for (const KeyLetter& key : kKeyLetters) {
            if ((change.keys & key.bit) != 0) text += key.letter;
        }
        text += '\n';
    }
    return text;
}

// The caller keeps next and held between calls and must not let pass go down, since the cursor
// never moves back. With changes "10 U" and "20 -" and next at 0, pass 15 gives U and next 1; pass
// 25 then gives no keys and next 2. When several changes are due at once, the last one wins.
unsigned key_script_keys_at(const KeyScript& script, std::int32_t pass, std::size_t& next, unsigned held) {
    while (next < script.changes.size() && script.changes[next].pass <= pass) held = script.changes[next++].keys;
    return held;
}

bool parse_whole_number(std::string_view text, std::int32_t& value) {
    if (text.empty()) return false;
    std::int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        // The limit test after every digit keeps number at or below 2147483647 here, so this step
        // cannot overflow 64 bits however long the text is.
        number = number * 10 + (c - '0');
        if (number > std::numeric_limits<std::int32_t>::max()) return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}
