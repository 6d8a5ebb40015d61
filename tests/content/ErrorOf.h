#pragma once

#include "content/DataReader.h"

#include <functional>
#include <string>

namespace content::Testing {

/// What `read` throws as a DataError, or "no error" when it reads through.
inline std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace content::Testing
