/*
 * Checks the text and the returned length of the runtime error report, first with room to spare
 * and then in a buffer too small for it.
 */
#include "game/error_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ErrorReport, FormatsTheRuntimeErrorReport) {
    struct Case {
        int line;
        const char* path;
        const char* report;
    };
    // The paths cover several directories, none at all and a one-letter name; only what follows
    // the last slash may appear in the report.
    const Case cases[] = {
        {13, "/work/main/game/main_loop.cpp",
         "\r\nAborting due to runtime error 1 (illegal function call) at line 13 of main_loop.cpp::()\r\n\r\n"},
        {7, "main_loop.cpp",
         "\r\nAborting due to runtime error 1 (illegal function call) at line 7 of main_loop.cpp::()\r\n\r\n"},
        {1234, "a/b/c/x.cpp",
         "\r\nAborting due to runtime error 1 (illegal function call) at line 1234 of x.cpp::()\r\n\r\n"},
    };
    for (const Case& c : cases) {
        char out[256];
        const std::size_t length =
            format_runtime_error(out, sizeof out, kErrorIllegalFunctionCall, kIllegalFunctionCall, c.line, c.path);
        EXPECT_EQ(length, std::strlen(c.report)) << c.path;
        EXPECT_EQ(std::string(out), c.report) << c.path;
    }
}

TEST(ErrorReport, ShortBufferGetsATerminatedPrefixAndTheFullLength) {
    const std::string full =
        "\r\nAborting due to runtime error 1 (illegal function call) at line 13 of main_loop.cpp::()\r\n\r\n";
    char out[20];
    // Filled with X so that no zero byte is there by luck: the terminator has to be written by the
    // call.
    std::memset(out, 'X', sizeof out);
    const std::size_t length = format_runtime_error(out, sizeof out, 1, "illegal function call", 13, "main_loop.cpp");
    EXPECT_EQ(length, full.size());
    // Of the 20 bytes, 19 hold text and the last the terminator, so the report breaks off after
    // "due to r". The length returned is still that of the whole report, which is how a caller can
    // tell it was cut.
    EXPECT_EQ(std::string(out), full.substr(0, sizeof out - 1));
}
