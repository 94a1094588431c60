#pragma once

#include <cstddef>

// A numbered runtime error as the game reports it on the standard error
// stream: "\r\nAborting due to runtime error 1 (illegal function call) at line
// N of main_loop.cpp::()\r\n\r\n", N the source line of the request that
// failed. Writes at most size - 1 bytes and a terminating zero; returns the
// report's length.
std::size_t format_runtime_error(char* out, std::size_t size, int number, const char* description, int line,
                                 const char* source_path);

// Writes the report to the standard error stream.
void report_runtime_error(int number, const char* description, int line, const char* source_path);

constexpr int kErrorIllegalFunctionCall = 1;
constexpr const char* kIllegalFunctionCall = "illegal function call";
