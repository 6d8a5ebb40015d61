#pragma once

#include <string_view>

namespace Kel::Managers {

// A declared preference is found by the name of its member, so the entry for `int1` must
// carry the PrefName "int1".

enum class PrefIntID { int1 = 0 };
enum class PrefFloatID { float1 = 0 };
enum class PrefStringID { string1 = 0 };

/// The member's name, which is the PrefName of the preference it stands for.
constexpr std::string_view PrefName(PrefIntID id) {
    return id == PrefIntID::int1 ? "int1" : "";
}
constexpr std::string_view PrefName(PrefFloatID id) {
    return id == PrefFloatID::float1 ? "float1" : "";
}
constexpr std::string_view PrefName(PrefStringID id) {
    return id == PrefStringID::string1 ? "string1" : "";
}

} // namespace Kel::Managers
