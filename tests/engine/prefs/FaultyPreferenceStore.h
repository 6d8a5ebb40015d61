#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine::testing {

/// A store in memory that keeps apart what is read and what the save file would hold, as the
/// save file does, and fails the writes it is told to. `saved` is what a crash would leave:
/// a write outside a group reaches it when it succeeds; a group's writes reach it together
/// when the group ends with none of them failed. A failed write outside a group is still
/// read for the run; a failed group is taken back, the reads included.
class FaultyPreferenceStore final : public PreferenceStore {
public:
    using Values = std::map<std::string, PreferenceValue, std::less<>>;

    /// Every write asked for (set, delete, delete all), failed ones included.
    int writes = 0;
    /// The write, counted from 1 in `writes`, that fails; 0 for none.
    int failingWrite = 0;
    /// Fails every write from `failingWrite` on instead of that one only.
    bool keepsFailing = false;
    /// The commit of the next group fails (as a full disk may refuse it).
    bool failingCommit = false;
    /// Groups ended, saved or not.
    int groups = 0;
    Values saved;

    /// Saves without counting a write, as a save made before the test.
    void Seed(std::string_view key, PreferenceValue value) {
        saved.insert_or_assign(std::string(key), value);
        read_.insert_or_assign(std::string(key), std::move(value));
    }

protected:
    const PreferenceValue* Find(std::string_view key) const override {
        const auto found = read_.find(key);
        return found == read_.end() ? nullptr : &found->second;
    }
    void Store(std::string_view key, PreferenceValue value) override {
        Write([&](Values& values) { values.insert_or_assign(std::string(key), value); });
    }
    void Erase(std::string_view key) override {
        Write([&](Values& values) {
            if (const auto found = values.find(key); found != values.end())
                values.erase(found);
        });
    }
    void EraseAll() override {
        Write([](Values& values) { values.clear(); });
    }
    void BeginGroup() override {
        grouped_ = true;
        groupFailed_ = false;
        pending_ = saved;
        readBefore_ = read_;
    }
    bool EndGroup(bool keep) override {
        ++groups;
        const bool kept = keep && !groupFailed_ && !std::exchange(failingCommit, false);
        if (kept)
            saved = std::move(pending_);
        else
            read_ = std::move(readBefore_);
        grouped_ = false;
        return kept;
    }
    bool GroupHolds() const override { return !groupFailed_; }

private:
    void Write(const std::function<void(Values&)>& change) {
        ++writes;
        const bool fails =
            failingWrite > 0 && (writes == failingWrite || (keepsFailing && writes > failingWrite));
        change(read_);
        if (grouped_)
            groupFailed_ = groupFailed_ || fails;
        if (grouped_ && !groupFailed_)
            change(pending_);
        else if (!grouped_ && !fails)
            change(saved);
    }

    Values read_;
    Values pending_;
    Values readBefore_;
    bool grouped_ = false;
    bool groupFailed_ = false;
};

} // namespace engine::testing
