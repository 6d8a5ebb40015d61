#pragma once

#include <cstddef>
#include <unistd.h>

namespace engine::testing {

/// Reads one whole number that a child process wrote to its end of a pipe; false once the
/// pipe is closed (the child has ended or was killed) before a whole one came.
inline bool ReadReport(int descriptor, int& value) {
    char* into = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(descriptor, into + got, sizeof value - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace engine::testing
