// libFuzzer target over the key-script parser: every input is parsed, and
// what the parser says of it is checked. An accepted script, printed back,
// parses to the same changes and prints the same again, and takes no more
// room than its lines allow; a refused one is named by a line that exists
// and holds words, in one bounded line of UTF-8 without control characters.
// A broken property aborts, which libFuzzer reports as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/key_script.h"
#include "tools/quoted.h"

namespace {

// The longest message: the longest fixed text, a line number of 20 digits
// and a word quoted in full escape form (4 bytes for each of 40), with room.
constexpr std::size_t kMaxMessageBytes = 400;

[[noreturn]] void broken(const char* property, std::string_view text, const std::string& detail) {
    std::fprintf(stderr, "key script property broken: %s\n  script: %s\n  %s\n", property,
                 quoted_text(text, 200).c_str(), quoted_text(detail, 400).c_str());
    std::abort();
}

bool same_changes(const KeyScript& a, const KeyScript& b) {
    if (a.changes.size() != b.changes.size()) return false;
    for (std::size_t i = 0; i < a.changes.size(); ++i) {
        if (a.changes[i].pass != b.changes[i].pass || a.changes[i].keys != b.changes[i].keys) return false;
    }
    return true;
}

// The line of the text numbered number, counting from 1; false if there is none.
bool line_of(std::string_view text, std::uint64_t number, std::string_view& line) {
    std::size_t start = 0;
    for (std::uint64_t at = 1; at < number; ++at) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
    if (start >= text.size()) return false;
    const std::size_t end = text.find('\n', start);
    line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

void check_accepted(std::string_view text, const KeyScript& script) {
    // Each change comes from a line of at least "1 R" and a newline; the room taken is the changes alone.
    if (script.changes.size() > text.size() / 4 + 1) broken("more changes than lines", text, "");
    if (script.changes.capacity() != script.changes.size()) broken("room beyond the changes", text, "");
    for (std::size_t i = 0; i < script.changes.size(); ++i) {
        if (script.changes[i].pass < 1 || (i > 0 && script.changes[i].pass <= script.changes[i - 1].pass)) {
            broken("passes not increasing from 1", text, std::to_string(script.changes[i].pass));
        }
        if (script.changes[i].keys > (kHeldUp | kHeldDown | kHeldLeft | kHeldRight)) {
            broken("keys beyond the four directions", text, std::to_string(script.changes[i].keys));
        }
    }
    const std::string printed = key_script_text(script);
    KeyScript again;
    std::string error;
    if (!parse_key_script(printed, again, error)) broken("printed script refused", text, printed + " | " + error);
    if (!same_changes(script, again)) broken("printed script parses to other changes", text, printed);
    if (key_script_text(again) != printed) broken("printing is not stable", text, printed);
}

void check_refused(std::string_view text, const KeyScript& script, const std::string& error) {
    if (!script.changes.empty()) broken("changes left after a refusal", text, error);
    if (error.size() > kMaxMessageBytes) broken("message too long", text, error);
    for (const char c : error) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) broken("control character in the message", text, error);
    }
    if (escaped_text(error) != error) broken("message not printable UTF-8", text, error);
    std::uint64_t number = 0;
    std::size_t at = 5;
    if (error.compare(0, 5, "line ") != 0) broken("message names no line", text, error);
    while (at < error.size() && error[at] >= '0' && error[at] <= '9' && number < (1ull << 40)) {
        number = number * 10 + static_cast<std::uint64_t>(error[at++] - '0');
    }
    if (at == 5 || error.compare(at, 2, ": ") != 0) broken("message names no line", text, error);
    std::string_view line;
    if (number == 0 || !line_of(text, number, line)) broken("message names a line that does not exist", text, error);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) broken("message names a blank line", text, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyScript script;
    std::string error;
    if (parse_key_script(text, script, error)) {
        if (!error.empty()) broken("message for an accepted script", text, error);
        check_accepted(text, script);
    } else {
        check_refused(text, script, error);
    }
    return 0;
}
