/*
 * Makes text printable in one left-to-right pass: utf8_length judges the sequence at the current
 * position, and escaped_text copies it whole or writes escapes for it. quoted_text cuts before it
 * escapes, so its limit counts bytes of the input, not of the longer result. Nothing is kept
 * between calls.
 */
#include "tools/quoted.h"

#include <cstdint>

namespace {

// The length of the UTF-8 sequence at text[at], 0 if it is not one: too
// short, overlong, a surrogate or past U+10FFFF.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0, least = 0;
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xC1 match no range: they are continuation bytes or could only begin an
    // overlong form. least catches the other overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    else
        return 0;
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

void append_escaped_byte(std::string& out, std::uint8_t byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

}  // namespace

std::string escaped_text(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint8_t byte = static_cast<std::uint8_t>(text[at]);
        const std::size_t length = utf8_length(text, at);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            append_escaped_byte(out, byte);
        } else if (length == 0 || (length == 2 && byte == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) < 0xA0)) {
            // Not UTF-8, or a C1 control character (U+0080 to U+009F): each byte written out.
            const std::size_t bytes = length == 0 ? 1 : length;
            // A bad byte is passed alone, so decoding resumes right after it: C3 41 gives \xC3 and
            // then A.
            for (std::size_t i = 0; i < bytes; ++i) append_escaped_byte(out, static_cast<std::uint8_t>(text[at + i]));
            at += bytes;
            continue;
        } else {
            out.append(text.data() + at, length);
            at += length;
            continue;
        }
        ++at;
    }
    return out;
}

std::string quoted_text(std::string_view text, std::size_t max_bytes) {
    // A cut inside a character leaves a partial sequence, shown as \xNN: C3 A9 with a limit of 1
    // gives '\xC3'...
    const bool cut = text.size() > max_bytes;
    return "'" + escaped_text(cut ? text.substr(0, max_bytes) : text) + (cut ? "'..." : "'");
}
