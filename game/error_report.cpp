/*
 * Formats a runtime error into a caller's buffer, and writes it to the standard error stream by
 * way of a fixed local one.
 */
#include "game/error_report.h"

#include <cstdio>
#include <cstring>

// The report names the source module by its base name only.
static const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::size_t format_runtime_error(char* out, std::size_t size, int number, const char* description, int line,
                                 const char* source_path) {
    const int length =
        std::snprintf(out, size, "\r\nAborting due to runtime error %d (%s) at line %d %s %s::%s()\r\n\r\n", number,
                      description, line, "of", base_name(source_path), "");
    return length < 0 ? 0 : static_cast<std::size_t>(length);
}

void report_runtime_error(int number, const char* description, int line, const char* source_path) {
    char report[512];
    const std::size_t length = format_runtime_error(report, sizeof report, number, description, line, source_path);
    // snprintf gives the length the whole report needs, even when it was cut short: for a length
    // of 600 only the 511 characters that fit are written, without the terminating zero.
    std::fwrite(report, 1, length < sizeof report ? length : sizeof report - 1, stderr);
    std::fflush(stderr);
}
