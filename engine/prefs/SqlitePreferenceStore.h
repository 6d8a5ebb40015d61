#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The save file: preferences kept in an SQLite database, one row per key.
/// Every value is loaded at open, so reads never touch the disk; every write is committed to
/// the file before the call returns, and the writes of a group in one transaction when the
/// group ends. Only one running game may have the file open at a time.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// Either an open store or, when the file could not be used, why (naming the file).
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string error;

        explicit operator bool() const { return store != nullptr; }
    };

    /// Opens the save file, creating it and its folders when missing (a new save is built
    /// beside it as prefs.db.new and renamed into place, so it is either whole or absent).
    /// A file that is damaged, unreadable or in use by another running game is reported and
    /// left exactly as it is.
    static OpenResult Open(const std::filesystem::path& file);

    /// $BOWLINE_SAVE_DIR/prefs.db, else $XDG_DATA_HOME/bowline/prefs.db, else
    /// ~/.local/share/bowline/prefs.db.
    static std::filesystem::path DefaultSaveFile();
    /// The save file kept in the given folder (as chosen with --save-dir).
    static std::filesystem::path SaveFileIn(const std::filesystem::path& folder);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& File() const { return file_; }

protected:
    const PreferenceValue* Find(std::string_view key) const override;
    void Store(std::string_view key, PreferenceValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    void BeginGroup() override;
    bool EndGroup(bool keep) override;
    bool GroupHolds() const override { return !groupFailed_; }

private:
    explicit SqlitePreferenceStore(std::filesystem::path file);

    std::string OpenDatabase();
    void CloseDatabase();
    /// Runs one prepared write and resets it; a failure is logged once until writing works again.
    /// Inside a group the write waits for the group's commit, and after a failed write of the
    /// group none is run at all (the failure may have ended the transaction).
    void Commit(sqlite3_stmt* statement);
    /// Runs a statement that changes no row (begin, commit, rollback); the error or "".
    std::string Run(sqlite3_stmt* statement);
    /// Why writing is impossible right now, or "".
    std::string Unwritable() const;
    void ReportWriteFailure(std::string_view reason);
    void FailGroup(std::string_view reason);

    std::filesystem::path file_;
    int lockDescriptor_ = -1;
    sqlite3* database_ = nullptr;
    sqlite3_stmt* setStatement_ = nullptr;
    sqlite3_stmt* deleteStatement_ = nullptr;
    sqlite3_stmt* deleteAllStatement_ = nullptr;
    sqlite3_stmt* beginStatement_ = nullptr;
    sqlite3_stmt* commitStatement_ = nullptr;
    sqlite3_stmt* rollbackStatement_ = nullptr;
    std::map<std::string, PreferenceValue, std::less<>> cache_;
    /// The values before the open group, to take it back.
    std::map<std::string, PreferenceValue, std::less<>> cacheBeforeGroup_;
    bool writeFailing_ = false;
    bool inGroup_ = false;
    bool groupFailed_ = false;
};

} // namespace engine
