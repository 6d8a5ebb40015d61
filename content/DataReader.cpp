/*
 * Reads JSON files through small readers, each a pointer to one value in the parsed tree together
 * with the file that holds it. Load reads the bytes, Parse builds the tree, and the accessors step
 * down to child readers or convert a value after checking its kind and range. A failed check
 * throws a DataError with the file, the path to the field and what was expected. That path is not
 * stored: it is searched for from the root when a message needs it.
 */
#include "content/DataReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace content {

namespace {

const char* KindOf(const nlohmann::ordered_json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::string:
        return "text";
    case nlohmann::json::value_t::boolean:
        return "true or false";
    case nlohmann::json::value_t::number_float:
        return "a decimal number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    default:
        return "something else";
    }
}

// Follows the parser through the file, so that a value the parser itself refuses (a number
// too large for any type) can still be reported at its field.
class PathTracker {
public:
    // The parser's callback. It returns true because false would make the parser drop the value.
    bool Note(nlohmann::json::parse_event_t event, const nlohmann::ordered_json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            levels_.push_back({event == Event::array_start, {}, 0});
            break;
        case Event::object_end:
        case Event::array_end:
            if (!levels_.empty())
                levels_.pop_back();
            // Runs after the pop, so the closed object or list counts as an item of the list
            // around it: in [[1], x] the inner end makes the outer count 1, and x is at [1].
            Finished();
            break;
        case Event::key:
            if (!levels_.empty() && parsed.is_string())
                levels_.back().key = parsed.get<std::string>();
            break;
        case Event::value:
            Finished();
            break;
        }
        return true;
    }

    /// The field being read, written as DataReader::Where writes it.
    std::string Where() const {
        // For {"a": [1, 1e999]} the levels are an object at key a and a list with one finished
        // item, which gives a[1].
        std::string where;
        for (const Level& level : levels_) {
            if (level.isList)
                where += "[" + std::to_string(level.done) + "]";
            else
                where += (where.empty() ? "" : ".") + level.key;
        }
        return where;
    }

private:
    struct Level {
        bool isList;
        std::string key;
        std::size_t done;
    };
    // A list counts its finished items, so the next one is the one being read.
    void Finished() {
        if (!levels_.empty() && levels_.back().isList)
            ++levels_.back().done;
    }
    std::vector<Level> levels_;
};

// The number as it stands in the file, from the parser's "... parsing '1e999'".
std::string QuotedToken(const std::string& message) {
    const auto open = message.find('\'');
    const auto close = message.rfind('\'');
    if (open == std::string::npos || close <= open)
        return {};
    return message.substr(open + 1, close - open - 1);
}

// Parses the text that the plain parse refused, following the path, and throws the DataError
// that says where and why.
[[noreturn]] void Refuse(std::string_view text, const std::string& name) {
    PathTracker path;
    try {
        const auto parsed = nlohmann::ordered_json::parse(
            text.begin(), text.end(),
            [&path](int, nlohmann::json::parse_event_t event, nlohmann::ordered_json& parsed) {
                return path.Note(event, parsed);
            });
    } catch (const nlohmann::json::parse_error& error) {
        // The library's message carries the line and column.
        throw DataError(name + ": is not valid JSON: " + error.what());
    } catch (const nlohmann::json::out_of_range& error) {
        // The tracker has not been told of the refused number, so its path still points at it. The
        // path is empty when the number is the whole file.
        const std::string where = path.Where();
        const std::string number = QuotedToken(error.what());
        throw DataError(name + (where.empty() ? "" : ": " + where) + ": the number " +
                        (number.empty() ? "" : number + " ") + "is too large to be read");
    } catch (const nlohmann::json::exception& error) {
        throw DataError(name + ": is not valid JSON: " + error.what());
    }
    // Both parses read the same text the same way.
    throw DataError(name + ": is not valid JSON");
}

// Writes into `path` the way from `node` down to `target`, as Where() shows it; false, with
// `path` as it was, when `target` is not under `node`.
bool FindPath(const nlohmann::ordered_json& node, const nlohmann::ordered_json* target,
              std::string& path) {
    // Compares addresses, not contents, so two equal values in a file keep their own paths.
    if (&node == target)
        return true;
    // The length to cut back to after a branch that does not hold the target; 0 also means the
    // first name gets no dot.
    const std::size_t kept = path.size();
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            path += (kept == 0 ? "" : ".") + it.key();
            if (FindPath(it.value(), target, path))
                return true;
            path.resize(kept);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            path += "[" + std::to_string(i) + "]";
            if (FindPath(node[i], target, path))
                return true;
            path.resize(kept);
        }
    }
    return false;
}

} // namespace

DataReader DataReader::Load(const std::filesystem::path& file) {
    // The folder test comes first because some platforms open a folder like a file. The error_code
    // form does not throw; a path it cannot examine counts as no folder and is left to the open
    // below.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw DataError(file.string() + ": is a folder, not a data file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataError(file.string() + ": cannot be read (missing or not readable)");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw DataError(file.string() + ": cannot be read (a read failed)");
    return Parse(text.str(), file.string());
}

DataReader DataReader::Parse(std::string_view text, std::string fileName) {
    auto source = std::make_shared<Source>();
    source->name = std::move(fileName);
    // The plain parse is the quick one; a file it refuses is parsed again, following the path,
    // so that the message can name the field.
    try {
        source->root = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception&) {
        Refuse(text, source->name);
    }
    // Taken before source is moved from. The address stays good because the tree lives in the
    // shared Source, which the move does not relocate.
    const auto* root = &source->root;
    return DataReader(std::move(source), root);
}

std::string DataReader::Where() const {
    std::string path;
    FindPath(file_->root, value_, path);
    return path;
}

std::string DataReader::Describe() const {
    const std::string where = Where();
    return file_->name + (where.empty() ? std::string() : ": " + where);
}

// Adds the value itself only for text, numbers and booleans, as in "expected text, found a whole
// number 3"; a list or object would flood the message.
void DataReader::Fail(std::string_view expected) const {
    throw DataError(Describe() + ": expected " + std::string(expected) + ", found " +
                    KindOf(*value_) +
                    (value_->is_primitive() && !value_->is_null() ? " " + value_->dump() : ""));
}

void DataReader::Complain(std::string_view problem) const {
    throw DataError(Describe() + ": " + std::string(problem));
}

// Also false for a value that is no object. A field set to null does count as present, so Optional
// returns a reader for it and the typed read then refuses it.
bool DataReader::Has(std::string_view name) const {
    return value_->is_object() && value_->contains(name);
}

DataReader DataReader::operator[](std::string_view name) const {
    if (!value_->is_object())
        Fail("an object with a field \"" + std::string(name) + "\"");
    auto it = value_->find(name);
    if (it == value_->end()) {
        // A missing field has no node to search for, so its path is the parent's plus the name:
        // a.b for b in a.
        const std::string where = Where();
        throw DataError(file_->name + ": " + (where.empty() ? "" : where + ".") +
                        std::string(name) + ": is missing");
    }
    return DataReader(file_, &*it);
}

std::optional<DataReader> DataReader::Optional(std::string_view name) const {
    if (!Has(name))
        return std::nullopt;
    return (*this)[name];
}

int DataReader::Int() const {
    return Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int DataReader::Int(int min, int max) const {
    const auto outOfRange = [&] {
        Fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    };
    // A number written with a decimal point, even 3.0, is refused, and so is a whole number too
    // big for 64 bits, which the parser stores as a float.
    if (!value_->is_number_integer())
        outOfRange();
    // Read as a signed number, a whole number above the largest signed one would wrap round
    // into the range.
    if (value_->is_number_unsigned()) {
        const auto number = value_->get<unsigned long long>();
        // The sign of max is tested before the cast: -1 cast to unsigned is the largest value and
        // would let every number through. The test of min guards its cast likewise.
        if (max < 0 || number > static_cast<unsigned long long>(max))
            outOfRange();
        if (min > 0 && number < static_cast<unsigned long long>(min))
            outOfRange();
        return static_cast<int>(number);
    }
    const auto number = value_->get<long long>();
    if (number < min || number > max)
        outOfRange();
    return static_cast<int>(number);
}

float DataReader::Float() const {
    return Float(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float DataReader::Float(float min, float max) const {
    if (!value_->is_number())
        Fail("a number");
    // Checked as a double before narrowing, so 1e39, beyond the largest float of about 3.4e38, is
    // refused rather than converted.
    const double number = value_->get<double>();
    if (!std::isfinite(number) || number < min || number > max) {
        std::ostringstream range;
        range << "a number from " << min << " to " << max;
        Fail(range.str());
    }
    return static_cast<float>(number);
}

bool DataReader::Bool() const {
    if (!value_->is_boolean())
        Fail("true or false");
    return value_->get<bool>();
}

std::string DataReader::String() const {
    if (!value_->is_string())
        Fail("text");
    return value_->get<std::string>();
}

std::string DataReader::Name() const {
    std::string text = String();
    if (text.empty())
        Fail("a name that is not empty");
    return text;
}

int DataReader::Choice(const std::vector<std::string_view>& names) const {
    // Gives the position in names, so the order of that list matters to the caller; with "a" and
    // "b", the text "b" gives 1. A value that is no text falls through to the same message as an
    // unknown word.
    if (value_->is_string()) {
        const std::string& text = value_->get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text)
                return static_cast<int>(i);
    }
    std::string expected = "one of";
    for (std::size_t i = 0; i < names.size(); ++i)
        expected += (i ? ", \"" : " \"") + std::string(names[i]) + "\"";
    Fail(expected);
}

// The readers point at the items in place, so no item is copied; an empty list gives an empty
// vector.
std::vector<DataReader> DataReader::Array() const {
    if (!value_->is_array())
        Fail("a list");
    std::vector<DataReader> items;
    items.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i)
        items.push_back(DataReader(file_, &(*value_)[i]));
    return items;
}

// The keys come in the order of the file, which ordered_json keeps.
std::vector<std::string> DataReader::Keys() const {
    if (!value_->is_object())
        Fail("an object");
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace content
