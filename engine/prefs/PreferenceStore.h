#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored preference; the alternative held is the value's type (int, float or string).
using PreferenceValue = std::variant<int, float, std::string>;

/// Player progress and settings kept under string keys ("Level", "Currency0", ...).
/// Values are typed: a key remembers whether it was set as an int, a float or a string, and
/// reading it as another type gives the fallback (no conversion, so 3 is never read as 3.0f).
/// A write is durable when the call returns, unless it is made inside WriteTogether, whose
/// writes are durable together when it returns. Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    /// The int under the key; the fallback when the key is missing or holds another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The float under the key; the fallback when the key is missing or holds another type.
    float GetFloat(std::string_view key, float fallback = 0) const;
    /// The string under the key; the fallback when the key is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    /// Stores the value, replacing what the key held before, whatever its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes the key; nothing happens when it is missing.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Runs `writes` and saves every write it makes through this store as one: when it
    /// returns, either all of them are durable or none is. True when they are saved. On false
    /// the failure has been logged and every key reads again as it did before the call, so
    /// that nothing claims what the save does not hold. A call made inside `writes` joins the
    /// outer one: it returns false once a write of the group has failed, and only the
    /// outermost call knows whether the whole group was saved.
    bool WriteTogether(const std::function<void()>& writes);

protected:
    /// The value under the key, or null; the pointer is valid until the next write.
    virtual const PreferenceValue* Find(std::string_view key) const = 0;
    virtual void Store(std::string_view key, PreferenceValue value) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;

    /// The group hooks: a group starts; it ends by saving its writes when `keep` is true and
    /// none of them failed, else by taking them all back, the values read included (true when
    /// saved); and it says whether it still holds (no write of it has failed so far).
    virtual void BeginGroup() = 0;
    virtual bool EndGroup(bool keep) = 0;
    virtual bool GroupHolds() const = 0;

private:
    bool grouping_ = false;
};

} // namespace engine
