#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The kind column says which type a row's value was stored as.
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
constexpr int kStringKind = 2;

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
using Cache = std::map<std::string, PreferenceValue, std::less<>>;

std::string AboutFile(const fs::path& file, std::string_view what) {
    return "the save file " + file.string() + " " + std::string(what);
}

std::string LeftAsIs(const fs::path& file, std::string_view what) {
    return AboutFile(file, what) + "; it has been left as it is";
}

// A file the game cannot use as a save: the player learns what to do to play on.
std::string Unusable(const fs::path& file, std::string_view what) {
    return LeftAsIs(file, what) + ". To start over with a new save, move " + file.string() +
           " aside (rename it or move it to another folder) and start the game again";
}

std::string Damaged(const fs::path& file, std::string_view why) {
    return Unusable(file, "is damaged (" + std::string(why) + ")");
}

std::string NotASave(const fs::path& file, std::string_view why) {
    return Unusable(file, "is not a Bowline save (" + std::string(why) + ")");
}

fs::path Beside(const fs::path& file, std::string_view suffix) {
    fs::path side = file;
    side += std::string(suffix);
    return side;
}

// The files SQLite may make next to a database.
constexpr std::string_view SideSuffixes[] = {"-wal", "-shm", "-journal"};
// A new save is built under this name beside the save and then renamed into place.
constexpr std::string_view BuildingSuffix = ".new";

constexpr const char* CreateTable = "CREATE TABLE IF NOT EXISTS preferences("
                                    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";

// False when the folder refuses new files (permissions, a read-only disk, an immutable
// folder); any other doubt is left for the open itself to report.
bool FolderTakesNewFiles(const fs::path& folder) {
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

// A path as an SQLite file name URI, so that options can follow it.
std::string FileUri(const fs::path& file) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return uri;
}

// A null pointer would bind SQL NULL instead of an empty key or string.
const char* TextOf(std::string_view text) {
    return text.data() ? text.data() : "";
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Outside data must never steer the queries: no schema functions, no writes to the schema.
void Harden(sqlite3* database) {
    sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

Statement Prepare(sqlite3* database, std::string_view sql, unsigned flags = 0) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), flags, &statement,
                       nullptr);
    return Statement(statement, &sqlite3_finalize);
}

// Checks the integrity and the layout of an existing file through a read-only connection, so
// nothing is written (not even a checkpoint on close) before the file is known to be a save;
// fills the cache with its rows. Returns the error, or an empty string when the file is good.
// `unchanging` reads the file without the shared-memory file beside it, which a folder that
// takes no new files could not hold; it is only right when no write-ahead log is waiting.
std::string CheckAndLoad(const fs::path& file, Cache& cache, bool unchanging = false) {
    sqlite3* opened = nullptr;
    const std::string name = unchanging ? FileUri(file) + "?immutable=1" : file.string();
    int result = sqlite3_open_v2(
        name.c_str(), &opened,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE | (unchanging ? SQLITE_OPEN_URI : 0), nullptr);
    Connection database(opened, &sqlite3_close);
    if (result != SQLITE_OK)
        return LeftAsIs(file, "cannot be opened (" + std::string(sqlite3_errstr(result)) + ")");
    Harden(database.get());
    auto failure = [&] { return Damaged(file, sqlite3_errmsg(database.get())); };

    Statement check = Prepare(database.get(), "PRAGMA quick_check");
    if (!check)
        return failure();
    result = sqlite3_step(check.get());
    if (result != SQLITE_ROW)
        return failure();
    if (std::string_view verdict = ColumnText(check.get(), 0); verdict != "ok")
        return Damaged(file, verdict);
    check.reset();

    bool hasTable = false;
    bool hasOthers = false;
    Statement schema = Prepare(database.get(), "SELECT type, name FROM sqlite_schema");
    if (!schema)
        return failure();
    while ((result = sqlite3_step(schema.get())) == SQLITE_ROW) {
        std::string_view type = ColumnText(schema.get(), 0);
        std::string_view name = ColumnText(schema.get(), 1);
        if (type == "trigger")
            return NotASave(file, "it holds a trigger");
        if (type == "table" && name == "preferences")
            hasTable = true;
        else
            hasOthers = true;
    }
    if (result != SQLITE_DONE)
        return failure();
    if (!hasTable)
        return hasOthers ? NotASave(file, "it has no preferences table") : std::string();
    schema.reset();

    const char* expected[] = {"key", "kind", "value"};
    std::size_t columns = 0;
    bool keyIsPrimary = false;
    Statement layout = Prepare(database.get(), "PRAGMA table_info(preferences)");
    if (!layout)
        return failure();
    while ((result = sqlite3_step(layout.get())) == SQLITE_ROW) {
        if (columns >= std::size(expected) || ColumnText(layout.get(), 1) != expected[columns])
            return Damaged(file, "the preferences table has unexpected columns");
        if (columns == 0)
            keyIsPrimary = sqlite3_column_int(layout.get(), 5) == 1;
        ++columns;
    }
    if (result != SQLITE_DONE)
        return failure();
    if (columns != std::size(expected) || !keyIsPrimary)
        return Damaged(file, "the preferences table has unexpected columns");
    layout.reset();

    Statement rows = Prepare(database.get(), "SELECT key, kind, value FROM preferences");
    if (!rows)
        return failure();
    while ((result = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
            return Damaged(file, "a preference has a key that is not text");
        std::string key(ColumnText(row, 0));
        auto wrong = [&] { return Damaged(file, "the value of \"" + key + "\" is not readable"); };
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER)
            return wrong();
        const int valueType = sqlite3_column_type(row, 2);
        switch (sqlite3_column_int64(row, 1)) {
        case kIntKind: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (valueType != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX)
                return wrong();
            cache.emplace(std::move(key), PreferenceValue(std::in_place_type<int>, value));
            break;
        }
        case kFloatKind: {
            // SQLite stores a NaN as NULL.
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_NULL)
                return wrong();
            const float value = valueType == SQLITE_NULL
                                    ? std::nanf("")
                                    : static_cast<float>(sqlite3_column_double(row, 2));
            cache.emplace(std::move(key), PreferenceValue(std::in_place_type<float>, value));
            break;
        }
        case kStringKind:
            if (valueType != SQLITE_TEXT)
                return wrong();
            cache.emplace(std::move(key),
                          PreferenceValue(std::in_place_type<std::string>, ColumnText(row, 2)));
            break;
        default:
            return wrong();
        }
    }
    if (result != SQLITE_DONE)
        return failure();
    return {};
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

// A save in a folder that takes no new files: it can be read but never saved to, since every
// write goes through a log file beside it. Says whether the save itself is sound.
std::string ReadOnlyFolder(const fs::path& file, const fs::path& folder) {
    const std::string problem =
        "the save folder " + folder.string() + " is read-only, so the game cannot save there";
    const std::string remedy =
        "; make the folder writable or choose another save folder, and start the game again";
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status))
        return problem + " (there is no save in it yet)" + remedy;
    if (!fs::is_regular_file(status))
        return problem + "; " + LeftAsIs(file, "is not a regular file") + remedy;
    // A log still waiting beside the file holds part of the save, which only a writer may
    // read back in; the file is not judged without it.
    const auto log = fs::file_size(Beside(file, "-wal"), error);
    if (!error && log > 0)
        return problem + "; the save file " + file.string() +
               " has been left as it is, with its log beside it" + remedy;
    Cache unused;
    if (std::string damage = CheckAndLoad(file, unused, true); !damage.empty())
        return problem + "; " + damage;
    return problem + "; the save file " + file.string() + " is intact and has been left as it is" +
           remedy;
}

// Makes the empty save (its table, in write-ahead-log mode) whole under a side name, syncs it
// once and renames it into place, then syncs the folder: a crash or a power cut leaves either no
// save or a complete one, for two syncs where a journal would take four. Returns the error.
std::string CreateNewSave(const fs::path& file, const fs::path& folder) {
    const fs::path building = Beside(file, BuildingSuffix);
    auto failure = [&](std::string_view step, std::string_view why) {
        ::unlink(building.c_str());
        return AboutFile(file,
                         "cannot be created (" + std::string(step) + ": " + std::string(why) + ")");
    };
    // What an interrupted first start left behind is only ever a half-built copy.
    if (::unlink(building.c_str()) != 0 && errno != ENOENT)
        return AboutFile(file, "cannot be created (" + building.string() + ": " +
                                   std::strerror(errno) + ")");
    {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open_v2(
            building.c_str(), &opened,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
        Connection database(opened, &sqlite3_close);
        if (result != SQLITE_OK)
            return failure(building.string(), sqlite3_errstr(result));
        // Nothing of the file counts until the rename, so it needs no journal and no syncs.
        // Not hardened: the defensive mode refuses to go without a journal, and this file
        // holds only what is written here.
        const std::string setup =
            std::string("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") + CreateTable;
        if (sqlite3_exec(database.get(), setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(building.string(), sqlite3_errmsg(database.get()));
        Statement journal = Prepare(database.get(), "PRAGMA journal_mode=WAL");
        if (!journal || sqlite3_step(journal.get()) != SQLITE_ROW)
            return failure(building.string(), sqlite3_errmsg(database.get()));
        if (ColumnText(journal.get(), 0) != "wal")
            return failure(building.string(), "the write-ahead log is not supported here");
        journal.reset();
        if (sqlite3_close(database.release()) != SQLITE_OK)
            return failure(building.string(), "it could not be closed");
    }
    auto sync = [](const fs::path& path, int flags) {
        const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
        if (descriptor < 0)
            return errno;
        const int result = flags & O_DIRECTORY ? ::fsync(descriptor) : ::fdatasync(descriptor);
        const int error = result == 0 ? 0 : errno;
        ::close(descriptor);
        return error;
    };
    if (const int error = sync(building, O_RDWR))
        return failure(building.string(), std::strerror(error));
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Never over a file that appeared meanwhile, which this program has not read; plainly on
    // file systems that cannot refuse.
    int moved = ::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
#else
    // The browser's file system has no refusing rename; the page's lock keeps other tabs out.
    int moved = -1;
    errno = EINVAL;
#endif
    if (moved != 0 && errno == EINVAL)
        moved = ::rename(building.c_str(), file.c_str());
    if (moved != 0)
        return failure(building.string(), std::strerror(errno));
    if (const int error = sync(folder, O_RDONLY | O_DIRECTORY))
        return AboutFile(file, "cannot be created (folder " + folder.string() + ": " +
                                   std::strerror(error) + ")");
    return {};
}

} // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const fs::path& file) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    // What lay beside the file before: a refusal takes away only what this attempt added.
    std::vector<fs::path> sideFiles;
    for (std::string_view suffix : SideSuffixes)
        if (std::error_code ignored; !fs::exists(Beside(file, suffix), ignored))
            sideFiles.push_back(Beside(file, suffix));
    const fs::path lockFile = Beside(file, ".lock");
    bool madeLock = false;
    auto fail = [&](std::string error) {
        // Still locked, so nothing of another running game is removed.
        if (store->lockDescriptor_ >= 0) {
            for (const fs::path& side : sideFiles)
                ::unlink(side.c_str());
            if (madeLock)
                ::unlink(lockFile.c_str());
        }
        return OpenResult{nullptr, std::move(error)};
    };

    std::error_code error;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    fs::create_directories(folder, error);
    if (error)
        return fail(AboutFile(file, "cannot be created (folder " + folder.string() + ": " +
                                        error.message() + ")"));
    if (!FolderTakesNewFiles(folder))
        return fail(ReadOnlyFolder(file, folder));

    // The lock sits in a side file so that the database itself is not touched until this
    // program is known to be its only user; the kernel drops it when the program dies.
    store->lockDescriptor_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    madeLock = store->lockDescriptor_ >= 0;
    if (!madeLock && errno == EEXIST)
        store->lockDescriptor_ = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (store->lockDescriptor_ < 0)
        return fail(AboutFile(file, "cannot be locked (" + lockFile.string() + ": " +
                                        std::strerror(errno) + ")"));
    const int lockResult = ::flock(store->lockDescriptor_, LOCK_EX | LOCK_NB);
    const int lockError = errno;
    // A lock file that a refused attempt removed while this one waited locks nothing.
    struct stat held {};
    struct stat named {};
    const bool stillNamed = ::fstat(store->lockDescriptor_, &held) == 0 &&
                            ::stat(lockFile.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                            held.st_dev == named.st_dev;
    if (lockResult != 0 || !stillNamed) {
        const int descriptor = std::exchange(store->lockDescriptor_, -1);
        ::close(descriptor);
        if (lockResult == 0 || lockError == EWOULDBLOCK)
            return fail(AboutFile(file, "is in use by another running Bowline; close it first"));
        return fail(AboutFile(file, "cannot be locked (" + lockFile.string() + ": " +
                                        std::strerror(lockError) + ")"));
    }

    const fs::file_status status = fs::status(file, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return fail(LeftAsIs(file, "cannot be reached (" + error.message() + ")"));
    if (fs::exists(status)) {
        if (fs::is_directory(status))
            return fail(Unusable(file, "is a folder, not a file"));
        if (!fs::is_regular_file(status))
            return fail(Unusable(file, "is not a regular file"));
        const int probe = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (probe < 0)
            return fail(
                LeftAsIs(file, "cannot be read (" + std::string(std::strerror(errno)) + ")"));
        ::close(probe);
        if (std::string problem = CheckAndLoad(file, store->cache_); !problem.empty())
            return fail(std::move(problem));
    } else if (std::string problem = CreateNewSave(file, folder); !problem.empty()) {
        return fail(std::move(problem));
    }

    if (std::string problem = store->OpenDatabase(); !problem.empty()) {
        // Closed before its side files are taken away.
        store->CloseDatabase();
        return fail(std::move(problem));
    }
    return OpenResult{std::move(store), {}};
}

fs::path SqlitePreferenceStore::DefaultSaveFile() {
    if (const char* folder = std::getenv("BOWLINE_SAVE_DIR"); folder && *folder)
        return SaveFileIn(folder);
    // The desktop convention allows only an absolute data folder; a relative one is ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return SaveFileIn(fs::path(data) / "bowline");
    // Without any home folder the save goes under the working folder.
    return SaveFileIn(HomeFolder() / ".local" / "share" / "bowline");
}

fs::path SqlitePreferenceStore::SaveFileIn(const fs::path& folder) {
    return folder / "prefs.db";
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file) : file_(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    CloseDatabase();
    // Released last, once the database is closed and checkpointed.
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
}

void SqlitePreferenceStore::CloseDatabase() {
    sqlite3_finalize(std::exchange(setStatement_, nullptr));
    sqlite3_finalize(std::exchange(deleteStatement_, nullptr));
    sqlite3_finalize(std::exchange(deleteAllStatement_, nullptr));
    sqlite3_finalize(std::exchange(beginStatement_, nullptr));
    sqlite3_finalize(std::exchange(commitStatement_, nullptr));
    sqlite3_finalize(std::exchange(rollbackStatement_, nullptr));
    sqlite3_close(std::exchange(database_, nullptr));
}

std::string SqlitePreferenceStore::OpenDatabase() {
    const int result = sqlite3_open_v2(
        file_.c_str(), &database_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    if (result != SQLITE_OK)
        return LeftAsIs(file_, "cannot be opened (" + std::string(sqlite3_errstr(result)) + ")");
    // SQLite quietly falls back to reading when the file may not be written.
    if (sqlite3_db_readonly(database_, "main") == 1)
        return LeftAsIs(file_, "cannot be written (it is read-only)");
    Harden(database_);
    auto failure = [&] {
        return AboutFile(file_,
                         "cannot be opened (" + std::string(sqlite3_errmsg(database_)) + ")");
    };

    // Write-ahead log with NORMAL sync: a commit is in the log (handed to the kernel) when the
    // call returns, so it survives a crashed or killed game; only a power cut may lose the last
    // few writes, and the file stays intact either way.
    Statement journal = Prepare(database_, "PRAGMA journal_mode=WAL");
    if (!journal || sqlite3_step(journal.get()) != SQLITE_ROW)
        return failure();
    if (ColumnText(journal.get(), 0) != "wal")
        return AboutFile(file_, "cannot be opened (the write-ahead log is not supported here)");
    journal.reset();
    // The table is there already unless the file was empty.
    const std::string setup = std::string("PRAGMA synchronous=NORMAL;") + CreateTable;
    if (sqlite3_exec(database_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure();

    auto prepare = [&](std::string_view sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(database_, sql.data(), static_cast<int>(sql.size()),
                                  SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    if (!prepare("INSERT OR REPLACE INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)",
                 setStatement_) ||
        !prepare("DELETE FROM preferences WHERE key = ?1", deleteStatement_) ||
        !prepare("DELETE FROM preferences", deleteAllStatement_) ||
        !prepare("BEGIN IMMEDIATE", beginStatement_) || !prepare("COMMIT", commitStatement_) ||
        !prepare("ROLLBACK", rollbackStatement_))
        return failure();
    return {};
}

const PreferenceValue* SqlitePreferenceStore::Find(std::string_view key) const {
    auto found = cache_.find(key);
    return found == cache_.end() ? nullptr : &found->second;
}

void SqlitePreferenceStore::Store(std::string_view key, PreferenceValue value) {
    sqlite3_bind_text64(setStatement_, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(setStatement_, 2, kIntKind);
        sqlite3_bind_int(setStatement_, 3, *number);
    } else if (const float* fraction = std::get_if<float>(&value)) {
        sqlite3_bind_int(setStatement_, 2, kFloatKind);
        sqlite3_bind_double(setStatement_, 3, *fraction);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(setStatement_, 2, kStringKind);
        sqlite3_bind_text64(setStatement_, 3, text.c_str(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    }
    Commit(setStatement_);

    if (auto found = cache_.find(key); found != cache_.end())
        found->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
}

void SqlitePreferenceStore::Erase(std::string_view key) {
    sqlite3_bind_text64(deleteStatement_, 1, TextOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    Commit(deleteStatement_);
    if (auto found = cache_.find(key); found != cache_.end())
        cache_.erase(found);
}

void SqlitePreferenceStore::EraseAll() {
    Commit(deleteAllStatement_);
    cache_.clear();
}

std::string SqlitePreferenceStore::Unwritable() const {
    // Writes to a file that was removed or replaced would go nowhere without any error.
    int moved = 0;
    sqlite3_file_control(database_, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return moved ? "it was moved or removed while the game was running" : "";
}

std::string SqlitePreferenceStore::Run(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    std::string reason = done ? std::string() : sqlite3_errmsg(database_);
    sqlite3_reset(statement);
    return reason;
}

void SqlitePreferenceStore::Commit(sqlite3_stmt* statement) {
    if (inGroup_ && groupFailed_) {
        sqlite3_clear_bindings(statement);
        return;
    }
    std::string reason = Unwritable();
    if (reason.empty())
        reason = Run(statement);
    sqlite3_clear_bindings(statement);
    if (inGroup_) {
        if (!reason.empty())
            FailGroup(reason);
    } else if (reason.empty()) {
        writeFailing_ = false;
    } else {
        ReportWriteFailure(reason);
    }
}

void SqlitePreferenceStore::BeginGroup() {
    inGroup_ = true;
    groupFailed_ = false;
    cacheBeforeGroup_ = cache_;
    std::string reason = Unwritable();
    if (reason.empty())
        reason = Run(beginStatement_);
    if (!reason.empty())
        FailGroup(reason);
}

bool SqlitePreferenceStore::EndGroup(bool keep) {
    bool saved = keep && !groupFailed_;
    if (saved) {
        if (std::string reason = Run(commitStatement_); !reason.empty()) {
            FailGroup(reason);
            saved = false;
        }
    }
    if (!saved) {
        // A failed write may have ended the transaction already.
        if (!sqlite3_get_autocommit(database_))
            Run(rollbackStatement_);
        cache_ = std::move(cacheBeforeGroup_);
    } else {
        writeFailing_ = false;
    }
    cacheBeforeGroup_.clear();
    inGroup_ = false;
    groupFailed_ = false;
    return saved;
}

void SqlitePreferenceStore::FailGroup(std::string_view reason) {
    if (groupFailed_)
        return;
    groupFailed_ = true;
    writeFailing_ = true;
    Log::Error(AboutFile(file_, "could not be written (" + std::string(reason) +
                                    "); the writes that belong together with it were all "
                                    "taken back, so the game goes on from what the save holds"));
}

void SqlitePreferenceStore::ReportWriteFailure(std::string_view reason) {
    // One line per spell of failures, not one per write: the game may save every frame.
    if (writeFailing_)
        return;
    writeFailing_ = true;
    Log::Error(AboutFile(file_, "could not be written (" + std::string(reason) +
                                    "); unsaved progress is kept only until the game closes"));
}

} // namespace engine
