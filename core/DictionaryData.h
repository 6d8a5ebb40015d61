#pragma once

#include <string>

namespace Kel::Data {

/// An authored key and value pair (a named sprite, template, material or texture).
template <class T>
class DictionaryData {
public:
    virtual ~DictionaryData() = default;

    /// Lets a pair holding a resource let go of it; a plain pair holds nothing to let go.
    virtual void Dispose() {}

    std::string key;
    T value{};
};

} // namespace Kel::Data
