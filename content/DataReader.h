#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

/// A data file that cannot be used; the message names the file, the field and what was
/// expected, e.g. "assets/pools.json: poolObjects[2].objectCount: expected a whole number".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads one value of a JSON data file and can tell where it is, so that every complaint says
/// where to look. Copies share the parsed file.
class DataReader {
public:
    /// Reads and parses the file; throws DataError when it is missing or not valid JSON.
    static DataReader Load(const std::filesystem::path& file);
    /// Parses text as if it came from `fileName` (for tests and built-in defaults).
    static DataReader Parse(std::string_view text, std::string fileName);

    /// A member that must be there.
    DataReader operator[](std::string_view name) const;
    /// A member that may be left out.
    std::optional<DataReader> Optional(std::string_view name) const;
    bool Has(std::string_view name) const;

    bool IsObject() const { return value_->is_object(); }
    bool IsArray() const { return value_->is_array(); }

    int Int() const;
    /// A whole number within [min, max].
    int Int(int min, int max) const;
    float Float() const;
    float Float(float min, float max) const;
    bool Bool() const;
    std::string String() const;
    /// A string that must not be empty.
    std::string Name() const;
    /// One of `names`, by its position in the list.
    int Choice(const std::vector<std::string_view>& names) const;
    std::vector<DataReader> Array() const;
    /// The member names of an object, in file order.
    std::vector<std::string> Keys() const;

    /// Where this value is: the field path inside the file ("levels[3].waves"). Looked up in
    /// the file when asked, so that reading a good file builds no paths.
    std::string Where() const;
    const std::string& File() const { return file_->name; }
    /// Throws DataError naming the file and this value's place.
    [[noreturn]] void Fail(std::string_view expected) const;
    /// Throws DataError naming the file and this value's place, then `problem` as it is.
    [[noreturn]] void Complain(std::string_view problem) const;

private:
    struct Source {
        std::string name;
        nlohmann::ordered_json root;
    };
    DataReader(std::shared_ptr<const Source> file, const nlohmann::ordered_json* value)
        : file_(std::move(file)), value_(value) {}
    std::string Describe() const;

    std::shared_ptr<const Source> file_;
    const nlohmann::ordered_json* value_;
};

} // namespace content
