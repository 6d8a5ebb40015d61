/*
 * Sorts the entries of a data list into one slot per kind, so that an index into entries_ is the
 * position of the kind. The slots are filled in the list's order and then checked for gaps before
 * they are moved over.
 */
#include "content/EntriesByKind.h"

#include <optional>

namespace content {

EntriesByKind::EntriesByKind(const DataReader& list, std::string_view field,
                             const std::vector<std::string_view>& kinds, std::string_view what) {
    if (!list.IsArray())
        list.Fail("a list with one entry for every " + std::string(what));
    std::vector<std::optional<DataReader>> byKind(kinds.size());
    for (const DataReader& entry : list.Array()) {
        const DataReader kindField = entry[field];
        const auto kind = static_cast<std::size_t>(kindField.Choice(kinds));
        if (byKind[kind])
            kindField.Complain("the " + std::string(what) + " \"" + std::string(kinds[kind]) +
                               "\" has an entry already (at " + byKind[kind]->Where() + ")");
        byKind[kind] = entry;
    }

    std::string missing;
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        if (!byKind[kind])
            missing += (missing.empty() ? "" : ", ") + std::string(kinds[kind]);
    if (!missing.empty())
        list.Complain("every " + std::string(what) + " needs an entry; missing: " + missing);

    // Relies on Complain throwing, as the header promises: a slot still empty here would be
    // dereferenced.
    entries_.reserve(byKind.size());
    for (auto& entry : byKind)
        entries_.push_back(std::move(*entry));
}

} // namespace content
