#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text the user gave (an argument, a word of a key script) as a message shows
// it: in single quotes, on one line, with every byte a terminal would act on
// or could not show written out instead: control characters as \n, \r, \t or
// \xNN, and bytes that are not UTF-8 as \xNN. A backslash stays as it is, as
// Windows paths have them. Past max_bytes of the text the rest is left out and
// "..." follows the quote.
std::string quoted_text(std::string_view text, std::size_t max_bytes = std::string_view::npos);

// The same without the quotes, for a path that leads a message ("PATH: line 3: ...").
std::string escaped_text(std::string_view text);
