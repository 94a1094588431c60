#include "tools/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tools/quoted.h"

namespace {

// Tries this many names for the temporary file before it gives up.
constexpr int kTemporaryNameTries = 100;

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
constexpr int kNewFileFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
constexpr int kNewFileMode = _S_IREAD | _S_IWRITE;
int open_file(const char* path, int flags, int mode) { return _open(path, flags, mode); }
int close_file(int descriptor) { return _close(descriptor); }
int process_id() { return _getpid(); }
#else
constexpr const char* kSeparators = "/";
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int kNewFileMode = 0666;
int open_file(const char* path, int flags, int mode) { return open(path, flags, mode); }
int close_file(int descriptor) { return close(descriptor); }
int process_id() { return static_cast<int>(getpid()); }
#endif

bool fault(const OutputFile& output, int error_number, std::string& error) {
    error = "cannot write " + output.what + " " + quoted_text(output.path) + ": " + std::strerror(error_number);
    return false;
}

// Makes a new file beside the target, named after it and this process, and
// opens it for writing.
bool make_temporary(OutputFile& output, std::string& error) {
    const std::size_t cut = output.target.find_last_of(kSeparators);
    const std::string folder = cut == std::string::npos ? "" : output.target.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? output.target : output.target.substr(cut + 1);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        std::string temporary = folder;
        temporary += '.';
        temporary += name;
        temporary += '.';
        temporary += std::to_string(process_id());
        temporary += '-';
        temporary += std::to_string(attempt);
        temporary += ".partial";
        const int descriptor = open_file(temporary.c_str(), kNewFileFlags, kNewFileMode);
        if (descriptor >= 0) {
            output.temporary = temporary;
            output.descriptor = descriptor;
            return true;
        }
        if (errno != EEXIST) return fault(output, errno, error);
    }
    return fault(output, EEXIST, error);
}

void remove_temporary(OutputFile& output) {
    if (output.descriptor >= 0) close_file(output.descriptor);
    output.descriptor = -1;
    if (!output.temporary.empty()) std::remove(output.temporary.c_str());
    output.temporary.clear();
}

bool write_all(int descriptor, const void* bytes, std::size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
#ifdef _WIN32
        const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const int wrote = _write(descriptor, at, chunk);
#else
        const ssize_t wrote = write(descriptor, at, size);
        if (wrote < 0 && errno == EINTR) continue;
#endif
        if (wrote < 0) return false;
        if (wrote == 0) {
            errno = ENOSPC;
            return false;
        }
        at += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Opens what the path names if it is not a regular file, to be written
// straight; false with open_error set if it cannot be opened, true with
// output.straight false for a regular file or a path that names nothing.
bool open_if_device(OutputFile& output, int& open_error) {
    open_error = 0;
#ifdef _WIN32
    // Wine shows a Unix device as a file too; only the handle's type tells.
    const int descriptor = _open(output.path.c_str(), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        if (errno != ENOENT) open_error = errno;
        return open_error == 0;
    }
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) == FILE_TYPE_DISK) {
        _close(descriptor);
        return true;
    }
    output.descriptor = descriptor;
    output.straight = true;
    return true;
#else
    struct stat status;
    if (stat(output.path.c_str(), &status) != 0) {
        if (errno != ENOENT) open_error = errno;
        return open_error == 0;
    }
    if (S_ISREG(status.st_mode)) {
        if (access(output.path.c_str(), W_OK) != 0) {
            open_error = errno;
            return false;
        }
        output.keep_mode = true;
        output.mode = static_cast<unsigned>(status.st_mode & 07777);
        return true;
    }
    const int descriptor = open(output.path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        open_error = errno;
        return false;
    }
    output.descriptor = descriptor;
    output.straight = true;
    return true;
#endif
}

}  // namespace

bool output_open(OutputFile& output, const char* what, const char* path, std::string& error) {
    output = OutputFile{};
    output.what = what;
    output.path = path;
    struct stat status;
    const bool exists = stat(path, &status) == 0;
    if ((exists && S_ISDIR(status.st_mode)) ||
        (!output.path.empty() && std::strchr(kSeparators, output.path.back()) != nullptr)) {
        return fault(output, EISDIR, error);
    }
    int open_error = 0;
    if (!open_if_device(output, open_error)) return fault(output, open_error, error);
    if (output.straight) return true;

    output.target = output.path;
#ifndef _WIN32
    // A symbolic link stays one: the file it names is the one replaced.
    struct stat link_status;
    if (lstat(path, &link_status) == 0 && S_ISLNK(link_status.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved == nullptr) return fault(output, errno, error);
        output.target = resolved;
        std::free(resolved);
    }
#endif
    // The folder must take a new file now; the file itself is made when the bytes are ready.
    if (!make_temporary(output, error)) return false;
    remove_temporary(output);
    return true;
}

bool output_write(OutputFile& output, const void* bytes, std::size_t size, std::string& error) {
    if (output.straight) {
        const bool wrote = write_all(output.descriptor, bytes, size);
        const int write_error = errno;
        const bool closed = close_file(output.descriptor) == 0;
        output.descriptor = -1;
        if (!wrote || !closed) return fault(output, wrote ? errno : write_error, error);
        return true;
    }
    if (!make_temporary(output, error)) return false;
    bool wrote = write_all(output.descriptor, bytes, size);
#ifndef _WIN32
    if (wrote && output.keep_mode) wrote = fchmod(output.descriptor, static_cast<mode_t>(output.mode)) == 0;
    // On the disk before the rename, so that a crash leaves the old file or the new, never an empty one.
    if (wrote) wrote = fsync(output.descriptor) == 0;
#endif
    int write_error = errno;
    const bool closed = close_file(output.descriptor) == 0;
    if (wrote && !closed) write_error = errno;
    output.descriptor = -1;
    if (!wrote || !closed) {
        remove_temporary(output);
        return fault(output, write_error, error);
    }
    return true;
}

bool output_finish(OutputFile& output, std::string& error) {
    if (output.straight) return true;
#ifdef _WIN32
    const bool renamed = MoveFileExA(output.temporary.c_str(), output.target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    const int rename_error = renamed ? 0 : EACCES;
#else
    const bool renamed = std::rename(output.temporary.c_str(), output.target.c_str()) == 0;
    const int rename_error = errno;
#endif
    if (!renamed) {
        remove_temporary(output);
        return fault(output, rename_error, error);
    }
    output.temporary.clear();
    return true;
}

void output_abandon(OutputFile& output) {
    if (output.straight && output.descriptor >= 0) close_file(output.descriptor);
    output.descriptor = -1;
    if (!output.straight) remove_temporary(output);
}

bool standard_output_writable(const char* what, std::string& error) {
#if defined(_WIN32)
    const int descriptor = _fileno(stdout);
    const std::intptr_t handle = descriptor < 0 ? -1 : _get_osfhandle(descriptor);
    if (handle == -1 || handle == -2) {
        error = std::string("cannot write ") + what + ": the standard output is closed";
        return false;
    }
    // Wine gives a closed Unix stdout the handle of a file that takes no
    // writes: a write of no bytes tells. To a file it is harmless; to a pipe,
    // whose reader could take it for the end, it is not made.
    const HANDLE output = reinterpret_cast<HANDLE>(handle);
    DWORD wrote = 0;
    if (GetFileType(output) == FILE_TYPE_DISK && WriteFile(output, "", 0, &wrote, nullptr) == 0) {
        error = std::string("cannot write ") + what + ": the standard output is " +
                (GetLastError() == ERROR_ACCESS_DENIED ? "open for reading only" : "closed");
        return false;
    }
#elif !defined(__EMSCRIPTEN__)
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags == -1) {
        error = std::string("cannot write ") + what + ": the standard output is closed";
        return false;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        error = std::string("cannot write ") + what + ": the standard output is open for reading only";
        return false;
    }
#endif
    (void)what;
    (void)error;
    return true;
}
