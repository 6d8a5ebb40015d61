#pragma once

#include "content/DataReader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The entries of a list that names every kind of a closed set exactly once (every sound,
/// every pool kind), in the order of the kinds, whatever their order in the file. Throws
/// DataError naming the file and the field for an entry of an unknown kind, a kind listed
/// twice and kinds left out, e.g.
/// "assets/pools.json: poolObjects: every pool kind needs an entry; missing: Lightning".
class EntriesByKind {
public:
    /// `field` is the member of each entry that names its kind, `kinds` the names of the
    /// kinds in their order, `what` what one kind is called ("pool kind").
    EntriesByKind(const DataReader& list, std::string_view field,
                  const std::vector<std::string_view>& kinds, std::string_view what);

    std::size_t size() const { return entries_.size(); }
    /// The entry of kind `kind`, by its position among the kinds.
    const DataReader& operator[](std::size_t kind) const { return entries_[kind]; }

private:
    std::vector<DataReader> entries_;
};

} // namespace content
