#pragma once

#include <cstddef>
#include <string>

// A file the tool writes once its work is done, checked before the work, so
// that a path that cannot be written is refused before anything runs.
//
// A regular file, or a path that names nothing yet, gets its bytes through a
// new temporary file beside it, renamed into place once whole: a failure
// leaves the old file as it was and removes only the temporary file, the one
// path the tool made. Anything else, a device, a pipe or a terminal, is opened
// at once, written straight and never removed.
struct OutputFile {
    std::string what;       // "frame": the messages say "cannot write frame 'PATH'"
    std::string path;       // as the user gave it
    std::string target;     // what the rename replaces: the path, or the file its symbolic link names
    std::string temporary;  // the temporary file, while it exists
    int descriptor = -1;    // the device written straight, or the temporary file while it is written
    bool straight = false;
    bool keep_mode = false;  // the new file takes the old one's permissions
    unsigned mode = 0;
};

// Checks that the path can be written: a device is opened; for a file, a new
// file is made beside it and removed again, and an existing one must be
// writable. False with a one-line message if not.
bool output_open(OutputFile& output, const char* what, const char* path, std::string& error);

// Writes the bytes, whole: into a new temporary file, written and closed, or
// straight to the device. On a failure the temporary file is removed.
bool output_write(OutputFile& output, const void* bytes, std::size_t size, std::string& error);

// Renames the written temporary file into place; the device is done already.
bool output_finish(OutputFile& output, std::string& error);

// Removes the temporary file if it exists and closes the device.
void output_abandon(OutputFile& output);

// Whether the standard output is open for writing, for output that goes there
// at the end; false with a one-line message if it is not.
bool standard_output_writable(const char* what, std::string& error);
