/*
 * Opens a preference store on real files in a temporary folder and checks the answers it gives,
 * the rows left on disk and the errors it returns or logs. Rows are read through separate SQLite
 * connections, so a value the store merely remembers cannot pass for a saved one. Tests of
 * damaged, unreadable or blocked saves take a Snapshot before Open and compare it afterwards,
 * because a refusal must leave the file alone as well as explain itself. The tests that kill a
 * game fork a child that opens the store and reports through a pipe; the parent opens the same
 * save only after waiting for that child, since a save in use is refused.
 */
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/ReadReport.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A failed open is recorded as a non-fatal failure and the function still returns, so the pointer
// may be null and has to be checked before it is dereferenced.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const fs::path& file) {
    auto opened = SqlitePreferenceStore::Open(file);
    EXPECT_TRUE(opened) << opened.error;
    return std::move(opened.store);
}

// What a path holds: the bytes of a file, or the names and bytes of everything in a folder.
std::string Snapshot(const fs::path& path) {
    // The recursive call repeats what lies in subfolders, which the iterator visits as well. That
    // is harmless, because the snapshots being compared are built the same way.
    if (fs::is_directory(path)) {
        std::string listing = "folder\n";
        for (const auto& entry : fs::recursive_directory_iterator(path))
            listing += entry.path().string() + "\n" + Snapshot(entry.path()) + "\n";
        return listing;
    }
    // A file that is missing or cannot be opened gives an empty string, just as an empty file
    // does, so tests for which existence matters ask fs::exists too.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The parent folder must already exist, since a stream creates only
// the file.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through its own connection, as another program would.
void Execute(const fs::path& file, const std::string& sql) {
    sqlite3* database = nullptr;
    // sqlite3_open creates a missing file, which the damage cases use to build a database from
    // nothing. A failed assertion leaves only this function, so the caller has to check for it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(result, SQLITE_OK) << (message ? message : "");
    // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    sqlite3_close(database);
}

// One line of the preferences table. In the rows expected below, kind is 0 for a whole number, 1
// for a float and 2 for text.
struct Row {
    std::string key;
    int kind = -1;
    std::string value; // as SQLite prints it

    // Lets EXPECT_EQ compare whole vectors of rows, so an extra or missing row fails a test just
    // as a wrong value does.
    bool operator==(const Row&) const = default;
};

// Used by the test library to print rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.key << ", " << row.kind << ", " << row.value << "}";
}

// Reads through a connection of its own, also while a store has the file open, so it returns what
// has been committed and not what the store holds in memory.
std::vector<Row> ReadRows(const fs::path& file) {
    std::vector<Row> rows;
    sqlite3* database = nullptr;
    // Without the create flag a missing file is an error here, instead of quietly becoming an
    // empty database.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // The type is put before the value so that equal-looking values stay apart: the number 12
    // reads "integer:12" and the text 12 reads "text:12". Sorting by key makes the result
    // independent of the order of writing.
    EXPECT_EQ(sqlite3_prepare_v2(database,
                                 "SELECT key, kind, typeof(value) || ':' || value FROM preferences "
                                 "ORDER BY key",
                                 -1, &statement, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(database);
    // If the statement could not be prepared it is null, the step returns an error code and the
    // result stays empty; the failure has been recorded above.
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                        sqlite3_column_int(statement, 1),
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))});
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// Returns the first line of SQLite's own check, which is "ok" for a sound database and otherwise
// the first problem found. If the check cannot run, the text starts with "cannot check" and gives
// the reason, so a comparison with "ok" fails with an explanation.
std::string IntegrityOf(const fs::path& file) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string verdict = "cannot check";
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
        verdict += std::string(": ") + sqlite3_errmsg(database);
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return verdict;
}

// A real save with enough rows to span several pages.
void MakeSave(const fs::path& file) {
    // The store is a local, so it is gone when this function returns and the caller can cut, lock
    // or reopen the file.
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    // 200 values of 100 letters make at least 20000 bytes, several times SQLite's default page of
    // 4096. The letter follows the wave: wave 0 is all 'a', wave 25 all 'z' and wave 26 'a' again.
    for (int wave = 0; wave < 200; ++wave)
        store->SetString("Wave" + std::to_string(wave), std::string(100, 'a' + wave % 26));
    // ReadOnlyFolderTest looks for this 12 to prove that a save called intact really is.
    store->SetInt("Level", 12);
}

// Stores are locals of the test bodies, so they are destroyed before the folder and the log
// capture they work with.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Only names the path; nothing exists there until a test or the store creates it.
    fs::path SaveFile() const { return SqlitePreferenceStore::SaveFileIn(folder_.Path()); }

    TempFolder folder_;
    LogCapture log_;
};

TEST_F(SqlitePreferenceStoreTest, OpenCreatesTheFoldersAndTheFile) {
    // Two levels of folders are missing here, so creating just the last one would not be enough.
    const fs::path file = folder_.Path() / "saves" / "robin" / "prefs.db";
    {
        // The inner block closes the store first, so the checks below see what a finished game
        // leaves behind.
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->File(), file);
        store->SetInt("Level", 2);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(ReadRows(file), (std::vector<Row>{{"Level", 0, "integer:2"}}));
}

// Bytes placed at the path where a new save is built, to stand for a first start that was cut
// short.
struct LeftOverCase {
    const char* name;
    const char* bytes; // what an interrupted first start left where a new save is built
};

// Without this the test library would print a parameter as raw bytes; it finds the function by its
// name and argument types.
void PrintTo(const LeftOverCase& value, std::ostream* out) {
    *out << value.name;
}

class LeftOverNewSaveTest : public SqlitePreferenceStoreTest,
                            public ::testing::WithParamInterface<LeftOverCase> {};

// The torn header is 15 bytes long. A SQLite file begins with these 15 characters and a zero byte,
// so this one ends just before its signature is complete.
const LeftOverCase kLeftOverCases[] = {
    {"Empty", ""},
    {"Garbage", "not a database at all, just some bytes"},
    {"TornHeader", "SQLite format 3"},
};

TEST_P(LeftOverNewSaveTest, IsReplacedByAWholeNewSave) {
    // += adds to the file name where / would add a folder level: prefs.db becomes prefs.db.new.
    const fs::path building = fs::path(SaveFile()) += ".new";
    WriteFile(building, GetParam().bytes);
    {
        auto store = OpenOrFail(SaveFile());
        ASSERT_TRUE(store);
        // The new save must start empty, with nothing taken over from the remains.
        EXPECT_FALSE(store->HasKey("Level"));
        store->SetInt("Level", 4);
    }
    // The work file must be gone once the save stands under its real name, or the next start would
    // find remains again.
    EXPECT_FALSE(fs::exists(building));
    EXPECT_EQ(ReadRows(SaveFile()), (std::vector<Row>{{"Level", 0, "integer:4"}}));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Interrupted, LeftOverNewSaveTest, ::testing::ValuesIn(kLeftOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, ANewSaveThatCannotBeBuiltIsReportedAndNothingIsMade) {
    // A folder with something in it stands where the new save would be built.
    const fs::path building = fs::path(SaveFile()) += ".new";
    fs::create_directories(building);
    // The content matters: an empty folder could be removed by a plain delete, a filled one
    // cannot.
    WriteFile(building / "keep.txt", "the player's own file");
    const std::string before = Snapshot(building);
    auto opened = SqlitePreferenceStore::Open(SaveFile());
    EXPECT_FALSE(opened);
    // Only the text up to the path of the work file is compared; the reason that follows it is
    // left open.
    EXPECT_NE(opened.error.find("the save file " + SaveFile().string() + " cannot be created (" +
                                building.string()),
              std::string::npos)
        << opened.error;
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(Snapshot(building), before);
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsANewSave) {
    // The file exists with zero bytes, which is a different start from having no file at all.
    WriteFile(SaveFile(), "");
    {
        auto store = OpenOrFail(SaveFile());
        ASSERT_TRUE(store);
        store->SetInt("Level", 1);
    }
    // A second open shows that the value reached the disk and that the formerly empty file is now
    // accepted as a save.
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Level"), 1);
}

// Another program reading the file sees each write as soon as the call returns, with the
// keys and values stored literally.
TEST_F(SqlitePreferenceStoreTest, EachWriteIsInTheFileWhenTheCallReturns) {
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    // Pasted into SQL text, the quote would end the string and the rest would drop the table.
    // Getting the key back unchanged shows that it was passed as data.
    const std::string trickyKey = "x'); DROP TABLE preferences; --";
    store->SetInt("Level", 12);
    // 0.5 is exact in binary, so widening it from float to double still prints 0.5; a value such
    // as 0.1f would come back with extra digits.
    store->SetFloat("MusicVolume", 0.5f);
    store->SetString(trickyKey, "it's \"quoted\"");
    // The store is still open here, so these rows cannot owe their presence to a save made on
    // closing.
    EXPECT_EQ(ReadRows(SaveFile()), (std::vector<Row>{{"Level", 0, "integer:12"},
                                                      {"MusicVolume", 1, "real:0.5"},
                                                      {trickyKey, 2, "text:it's \"quoted\""}}));
    store->DeleteKey("Level");
    EXPECT_EQ(ReadRows(SaveFile()).size(), 2u);
    store->DeleteAll();
    EXPECT_TRUE(ReadRows(SaveFile()).empty());
}

TEST_F(SqlitePreferenceStoreTest, ASecondOpenIsRefusedAndTheFirstKeepsWorking) {
    auto first = OpenOrFail(SaveFile());
    ASSERT_TRUE(first);
    first->SetInt("Level", 3);
    // SQLite keeps its write-ahead log beside the database under this suffix. A recent write may
    // be in the log and not yet in the main file, so both are compared.
    fs::path log = SaveFile();
    log += "-wal";
    const std::string fileBefore = Snapshot(SaveFile());
    const std::string logBefore = Snapshot(log);

    // The first store is alive and holds the save, which is what makes this open fail.
    auto second = SqlitePreferenceStore::Open(SaveFile());
    EXPECT_FALSE(second);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_EQ(second.error, "the save file " + SaveFile().string() +
                                " is in use by another running Bowline; close it first");
    EXPECT_EQ(Snapshot(SaveFile()), fileBefore);
    EXPECT_EQ(Snapshot(log), logBefore);

    first->SetInt("Level", 4);
    EXPECT_EQ(first->GetInt("Level"), 4);
    // The first store must let go before the save can be opened again, or this open would be
    // refused like the second one.
    first.reset();
    auto reopened = OpenOrFail(SaveFile());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Level"), 4);
    // The refusal goes back to the caller in the result; it must not appear in the log as an error
    // too.
    EXPECT_FALSE(log_.HasErrors());
}

struct DamageCase {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the path comes in as an
    // argument when the test runs.
    void (*make)(const fs::path& file);
    // The part of the message between the path and "; it has been left as it is".
    std::string problem;
};

void PrintTo(const DamageCase& value, std::ostream* out) {
    *out << value.name;
}

class DamagedSaveTest : public SqlitePreferenceStoreTest,
                        public ::testing::WithParamInterface<DamageCase> {};

// The value column has no declared type, so SQLite stores what it is given without converting it.
// The cases below depend on that to put a wrong kind of value in the table.
const std::string kSchema =
    "CREATE TABLE preferences(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);";

// Each entry builds something that Open must refuse, together with the reason it must give. They
// run from files SQLite cannot read, through sound databases of the wrong shape, to a right table
// with a wrong value.
const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& file) {
         std::string bytes;
         // A fixed pattern, the same on every run: i = 1 gives 138 and i = 2 gives 25. The largest
         // product, 39587081, fits an int.
         for (int i = 0; i < 5000; ++i)
             bytes += static_cast<char>((i * 7919) % 251);
         WriteFile(file, "not a save at all\n" + bytes);
     },
     "is damaged (file is not a database)"},
    {"TruncatedSave",
     [](const fs::path& file) {
         MakeSave(file);
         // The header survives in the first half, so SQLite still recognises a database but finds
         // pages missing. That is why the reason differs from the one for garbage.
         fs::resize_file(file, fs::file_size(file) / 2);
     },
     "is damaged (database disk image is malformed)"},
    {"Folder",
     [](const fs::path& file) {
         fs::create_directory(file);
         WriteFile(file / "inside.txt", "keep me");
     },
     "is a folder, not a file"},
    {"OtherProgramsDatabase",
     [](const fs::path& file) {
         // A perfectly sound database, so the message must call it a foreign file and not a
         // damaged one.
         Execute(file, "CREATE TABLE scores(name TEXT, points INTEGER);"
                       "INSERT INTO scores VALUES('robin', 3);");
     },
     "is not a Bowline save (it has no preferences table)"},
    {"UnexpectedColumns",
     [](const fs::path& file) {
         // The table has the right name but lacks the kind column.
         Execute(file, "CREATE TABLE preferences(key TEXT PRIMARY KEY, value);");
     },
     "is damaged (the preferences table has unexpected columns)"},
    {"Trigger",
     [](const fs::path& file) {
         // The preferences table itself is right. The trigger is the reason to refuse, because it
         // would run its own SQL whenever the store inserts a row.
         Execute(file, kSchema + "CREATE TABLE copies(key);"
                                 "CREATE TRIGGER copy AFTER INSERT ON preferences "
                                 "BEGIN INSERT INTO copies VALUES(new.key); END;");
     },
     "is not a Bowline save (it holds a trigger)"},
    {"UnknownKind",
     [](const fs::path& file) {
         Execute(file, kSchema + "INSERT INTO preferences VALUES('Level', 7, 1);");
     },
     "is damaged (the value of \"Level\" is not readable)"},
    {"IntTooLarge",
     [](const fs::path& file) {
         // The number is 2 to the power 40. SQLite stores it without loss, but it is beyond a
         // 32-bit int, and cutting it to 32 bits would give 0 instead of an error.
         Execute(file, kSchema + "INSERT INTO preferences VALUES('Currency0', 0, 1099511627776);");
     },
     "is damaged (the value of \"Currency0\" is not readable)"},
    {"TextWhereAnIntBelongs",
     [](const fs::path& file) {
         // Kind 0 promises a whole number while the stored value is text, so the two must be
         // checked against each other.
         Execute(file, kSchema + "INSERT INTO preferences VALUES('Level', 0, 'twelve');");
     },
     "is damaged (the value of \"Level\" is not readable)"},
};

// The end of every message about a save the game cannot use: what to do to play on.
std::string MoveAside(const fs::path& file) {
    return ". To start over with a new save, move " + file.string() +
           " aside (rename it or move it to another folder) and start the game again";
}

TEST_P(DamagedSaveTest, IsReportedWithItsPathAndLeftAsItIs) {
    const DamageCase& damage = GetParam();
    // A failed assertion inside a helper returns only from that helper; this wrapper stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(damage.make(SaveFile()));
    // The whole folder: a refusal adds nothing beside the file either (no log, no lock).
    const std::string before = Snapshot(folder_.Path());

    auto opened = SqlitePreferenceStore::Open(SaveFile());
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error, "the save file " + SaveFile().string() + " " + damage.problem +
                                "; it has been left as it is" + MoveAside(SaveFile()));
    // Compared as a bool so that a failure prints one sentence and not two dumps of binary data.
    EXPECT_TRUE(Snapshot(folder_.Path()) == before) << "the folder changed";

    // Once the player moves the damaged save aside, the same run can start a new one.
    fs::rename(SaveFile(), folder_.Path() / "damaged");
    // The same process opens the same path again, so the refusal must not have left a lock or
    // other state that blocks it.
    auto fresh = OpenOrFail(SaveFile());
    EXPECT_TRUE(fresh);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSaveTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The mode given to a sound save and the reason Open must then report.
struct PermissionCase {
    const char* name;
    fs::perms permissions;
    std::string problem;
};

void PrintTo(const PermissionCase& value, std::ostream* out) {
    *out << value.name;
}

class SavePermissionTest : public SqlitePreferenceStoreTest,
                           public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(SavePermissionTest, IsReportedWithItsPathAndLeftAsItIs) {
    // Root reads and writes whatever the mode bits say, so neither case would be refused.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    ASSERT_NO_FATAL_FAILURE(MakeSave(SaveFile()));
    // Taken before the permissions change, since without read permission the snapshot would be
    // empty.
    const std::string before = Snapshot(SaveFile());
    fs::permissions(SaveFile(), GetParam().permissions);

    auto opened = SqlitePreferenceStore::Open(SaveFile());
    EXPECT_FALSE(opened);
    // The whole message is compared, so it must end here: the save is not damaged, and no advice
    // to move it aside may follow.
    EXPECT_EQ(opened.error, "the save file " + SaveFile().string() + " " + GetParam().problem +
                                "; it has been left as it is");
    // Reading has to be allowed again before the second snapshot can see the bytes.
    fs::permissions(SaveFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Snapshot(SaveFile()), before);
}

INSTANTIATE_TEST_SUITE_P(Permissions, SavePermissionTest,
                         ::testing::Values(PermissionCase{"NoReadPermission", fs::perms::none,
                                                          "cannot be read (Permission denied)"},
                                           PermissionCase{"ReadOnly", fs::perms::owner_read,
                                                          "cannot be written (it is read-only)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes a folder refuse new files while it lives: by its permissions, or for root, whom
// permissions do not bind, by the file system's immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
        if (geteuid() != 0) {
            // The execute bit keeps the files inside reachable, so only creating, renaming and
            // removing entries is refused.
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        } else if (const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
                   descriptor >= 0) {
            int flags = 0;
            // The present flags are read first and one bit is added, so that the folder's other
            // flags survive.
            if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                // Stays false when the file system does not take the flag; the destructor then has
                // nothing to clear.
                immutable_ = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
            }
            ::close(descriptor);
        }
        const fs::path probe = folder / "probe";
        // Trying to create a file settles whether the folder really refuses, whichever way was
        // taken above. O_EXCL makes sure that success means a new file.
        holds_ = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644) < 0;
        if (!holds_)
            fs::remove(probe);
    }
    ~ReadOnlyFolder() {
        // The flag has to go before the permissions are restored, because an immutable folder
        // refuses that change too.
        if (immutable_) {
            const int descriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
            }
            ::close(descriptor);
        }
        fs::permissions(folder_, fs::perms::owner_all);
    }
    // A copy would lift the restriction when it is destroyed, while the first object still counts
    // on it.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when neither way worked, in which case the test has to be skipped.
    bool Holds() const { return holds_; }

private:
    fs::path folder_;
    bool immutable_ = false;
    bool holds_ = false;
};

struct ReadOnlyFolderCase {
    const char* name;
    void (*make)(const fs::path& file);
    // What is said of the save after the folder's problem, ending with what to do.
    std::string verdict;
    // True when the message calls the save intact; the test then opens it again and reads its
    // level.
    bool intact = false;
};

void PrintTo(const ReadOnlyFolderCase& value, std::ostream* out) {
    *out << value.name;
}

// Ends the message where the folder alone is at fault. The damaged case ends with the advice to
// move the save aside instead.
const std::string kFolderRemedy =
    "; make the folder writable or choose another save folder, and start the game again";

class ReadOnlyFolderTest : public SqlitePreferenceStoreTest,
                           public ::testing::WithParamInterface<ReadOnlyFolderCase> {};

// A folder that takes no new files is no damage of the save: the message says which of the two
// is at fault, and the save (and everything beside it) stays as it was.
TEST_P(ReadOnlyFolderTest, SaysTheFolderIsReadOnlyAndLeavesTheSaveAlone) {
    const ReadOnlyFolderCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.make(SaveFile()));
    std::string verdict = c.verdict;
    // The real path is known only when the test runs, so it is filled in here: twice for the
    // damaged save, once for the intact one and not at all where there is no save.
    for (std::size_t at; (at = verdict.find("FILE")) != std::string::npos;)
        verdict.replace(at, 4, SaveFile().string());
    const std::string before = Snapshot(folder_.Path());
    {
        // Lives only in this block, so the folder is writable again before the last snapshot and
        // the reopening below.
        ReadOnlyFolder readOnly(folder_.Path());
        // Skipping returns from the test, and the destructor still gives the folder its
        // permissions back.
        if (!readOnly.Holds())
            GTEST_SKIP() << "this file system cannot make a folder read-only here";
        auto opened = SqlitePreferenceStore::Open(SaveFile());
        EXPECT_FALSE(opened);
        EXPECT_EQ(opened.error, "the save folder " + folder_.Path().string() +
                                    " is read-only, so the game cannot save there" + verdict);
    }
    EXPECT_TRUE(Snapshot(folder_.Path()) == before) << "the folder changed";
    if (c.intact) {
        auto reopened = OpenOrFail(SaveFile());
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetInt("Level"), 12) << "the save was intact, as the message said";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ReadOnlyFolderTest,
    ::testing::Values(
        ReadOnlyFolderCase{
            "IntactSave", [](const fs::path& file) { MakeSave(file); },
            "; the save file FILE is intact and has been left as it is" + kFolderRemedy, true},
        ReadOnlyFolderCase{"NoSaveYet", [](const fs::path&) {},
                           " (there is no save in it yet)" + kFolderRemedy},
        ReadOnlyFolderCase{"DamagedSave",
                           [](const fs::path& file) {
                               MakeSave(file);
                               // Both things are wrong here, folder and save, and the message must
                               // name both.
                               fs::resize_file(file, fs::file_size(file) / 2);
                           },
                           "; the save file FILE is damaged (database disk image is malformed); it "
                           "has been left as it is. To start over with a new save, move FILE "
                           "aside (rename it or move it to another folder) and start the game "
                           "again"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, AFolderThatCannotBeMadeIsReported) {
    // A file already has the name the folder needs, so the folder cannot be created.
    WriteFile(folder_.Path() / "saves", "a file where the folder should be");
    const fs::path file = folder_.Path() / "saves" / "prefs.db";
    auto opened = SqlitePreferenceStore::Open(file);
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error.find("the save file " + file.string() + " cannot be created"),
              std::string::npos)
        << opened.error;
}

TEST_F(SqlitePreferenceStoreTest, ARemovedFileIsReportedOnceAndValuesStayForTheRun) {
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    store->SetInt("Level", 1);
    // On Linux an open file outlives its name, so later writes could succeed in a file nobody can
    // find. The store has to notice that the path is gone.
    fs::remove(SaveFile());

    store->SetInt("Level", 2);
    store->SetString("PlayerName", "Robin");
    // Two writes failed but only one message is expected.
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0], "the save file " + SaveFile().string() +
                                    " could not be written (it was moved or removed while the "
                                    "game was running); unsaved progress is kept only until "
                                    "the game closes");
    // Reads must answer with the values set after the removal, although they were never saved.
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(store->GetString("PlayerName"), "Robin");
}

// Another program holding the write lock makes writes fail until it lets go.
TEST_F(SqlitePreferenceStoreTest, FailedWritesAreReportedOncePerSpellAndKeptForTheRun) {
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    // Plays the other program. It opens the file directly, so the store's refusal of a second
    // store does not concern it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(SaveFile().c_str(), &other), SQLITE_OK);
    auto hold = [&](const char* sql) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
    };

    // Takes the write lock at once, where a plain BEGIN would wait for the first write.
    hold("BEGIN IMMEDIATE");
    store->SetInt("Level", 5);
    store->SetInt("Currency0", 50);
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_NE(log_.Errors()[0].find("the save file " + SaveFile().string() +
                                    " could not be written (database is locked)"),
              std::string::npos)
        << log_.Errors()[0];
    EXPECT_EQ(store->GetInt("Level"), 5);
    EXPECT_EQ(store->GetInt("Currency0"), 50);

    hold("ROLLBACK");
    // This write succeeds, which ends the first spell of failures without adding a message.
    store->SetInt("ArcherCount", 3);
    EXPECT_EQ(log_.Errors().size(), 1u);
    hold("BEGIN IMMEDIATE");
    // The first failure after a success starts a new spell, hence the second message. The key is
    // gone for reads although its row is still in the file.
    store->DeleteKey("ArcherCount");
    EXPECT_EQ(log_.Errors().size(), 2u);
    EXPECT_FALSE(store->HasKey("ArcherCount"));
    hold("ROLLBACK");
    sqlite3_close(other);

    store.reset();
    auto reopened = OpenOrFail(SaveFile());
    ASSERT_TRUE(reopened);
    // The reopened save shows what was really stored. The failed delete left ArcherCount at 3, and
    // Level was not written later when the lock was free.
    EXPECT_EQ(reopened->GetInt("ArcherCount"), 3);
    EXPECT_FALSE(reopened->HasKey("Level"));
}

// A failed group leaves the file and the reads as before it, and says so once.
void ExpectGroupTakenBack(SqlitePreferenceStore& store, const LogCapture& log,
                          const fs::path& file) {
    // Expects the caller to have saved Currency0 as 300 before the group and to have logged no
    // earlier error.
    EXPECT_EQ(store.GetInt("Currency0"), 300);
    EXPECT_FALSE(store.HasKey("Damagelvl"));
    // Fatal, because the lines below read the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("the save file " + file.string() + " could not be written ("),
              std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("were all taken back"), std::string::npos) << log.Errors()[0];
}

TEST_F(SqlitePreferenceStoreTest, AGroupThatCannotStartChangesNothing) {
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    store->SetInt("Currency0", 300);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(SaveFile().c_str(), &other), SQLITE_OK);
    // The lock is taken before the group begins, so no write of the group can reach the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store->WriteTogether([&] {
        store->SetInt("Currency0", 200);
        store->SetInt("Damagelvl", 1);
    }));
    ExpectGroupTakenBack(*store, log_, SaveFile());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(ReadRows(SaveFile()), (std::vector<Row>{{"Currency0", 0, "integer:300"}}));
    // Writing works again once the other program lets go.
    EXPECT_TRUE(store->WriteTogether([&] { store->SetInt("Damagelvl", 1); }));
    // Currency0 from before and Damagelvl from the new group, so the failed group does not hold up
    // a later one.
    EXPECT_EQ(ReadRows(SaveFile()).size(), 2u);
}

TEST_F(SqlitePreferenceStoreTest, AWriteFailingInsideAGroupTakesTheWholeGroupBack) {
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    store->SetInt("Currency0", 300);
    const fs::path moved = folder_.Path() / "moved.db";

    EXPECT_FALSE(store->WriteTogether([&] {
        // This write comes before the rename, so there is already something to undo when the next
        // one fails.
        store->SetInt("Currency0", 200);
        fs::rename(SaveFile(), moved);
        store->SetInt("Damagelvl", 1);
        // The inner group must not report success for writes that the outer one will take back.
        EXPECT_FALSE(store->WriteTogether([&] { store->SetFloat("DamagePrice", 125.0f); }))
            << "a group inside a failed one knows it failed";
    }));
    ExpectGroupTakenBack(*store, log_, SaveFile());
    EXPECT_FALSE(store->HasKey("DamagePrice"));
    // Back beside its log, which holds the writes made before the group.
    fs::rename(moved, SaveFile());
    // With the file back at its path an ordinary write must work again. The rows below show that
    // it was saved and that nothing of the group came with it.
    store->SetInt("Level", 1);
    store.reset();
    EXPECT_EQ(ReadRows(SaveFile()),
              (std::vector<Row>{{"Currency0", 0, "integer:300"}, {"Level", 0, "integer:1"}}));
}

using testing::EndedByTheKill;
using testing::ReadReport;
using testing::Reporter;
using testing::StartReporter;

// In the child: writes wave after wave and reports each one once it is committed.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int round, int report) {
    // The child opens the store itself, because a SQLite connection must not be carried across a
    // fork.
    auto opened = SqlitePreferenceStore::Open(file);
    if (!opened)
        _exit(2);
    for (int wave = 1;; ++wave) {
        // Both writes of a wave come before its report, so a number read by the parent stands for
        // two finished calls. For round 0 and wave 1 the keys are Round0.Wave1 and Round0.Last.
        opened.store->SetInt("Round" + std::to_string(round) + ".Wave" + std::to_string(wave),
                             wave);
        opened.store->SetString("Round" + std::to_string(round) + ".Last", std::to_string(wave));
        if (write(report, &wave, sizeof wave) != sizeof wave)
            _exit(3);
    }
}

TEST_F(SqlitePreferenceStoreTest, AKilledGameLosesNoReportedWrite) {
    // The number of reports to wait for in each round. The rounds share one file, so the second
    // and third start from a save whose writer was killed.
    const int killAfter[] = {1, 17, 60};
    for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Reporter child =
            StartReporter([&](int report) { WriteUntilKilled(SaveFile(), round, report); });
        ASSERT_GE(child.id, 0);
        std::vector<int> reported;
        int wave = 0;
        // The count is tested first, so the parent does not wait for a report it no longer needs.
        // The loop also ends if the child dies early.
        while (static_cast<int>(reported.size()) < killAfter[round] &&
               ReadReport(child.reports, wave))
            reported.push_back(wave);
        kill(child.id, SIGKILL);
        // Reports still in the pipe are writes committed before the kill.
        while (ReadReport(child.reports, wave))
            reported.push_back(wave);
        int status = 0;
        ASSERT_TRUE(EndedByTheKill(child, status))
            << "the writer stopped by itself with status " << status;
        ASSERT_GE(static_cast<int>(reported.size()), killAfter[round]);

        // Checked before a store opens the file, so it judges what the kill left behind.
        EXPECT_EQ(IntegrityOf(SaveFile()), "ok");
        // The dead child never closed its store, so its hold on the save must have ended with the
        // process.
        auto store = OpenOrFail(SaveFile());
        ASSERT_TRUE(store);
        // Earlier rounds are checked again, since recovering from a later kill must not lose them.
        for (int r = 0; r <= round; ++r) {
            const std::string prefix = "Round" + std::to_string(r);
            EXPECT_TRUE(store->HasKey(prefix + ".Wave1"));
            EXPECT_TRUE(store->HasKey(prefix + ".Last"));
        }
        const std::string prefix = "Round" + std::to_string(round);
        for (int written : reported)
            EXPECT_EQ(store->GetInt(prefix + ".Wave" + std::to_string(written)), written);
        // The kill may land after a write and before its report.
        const std::string last = store->GetString(prefix + ".Last");
        // If the last report was 17, Last is "17", or "18" when the kill came between that write
        // and its report. It cannot be "19", because wave 19 starts only after report 18 has been
        // sent.
        EXPECT_TRUE(last == std::to_string(reported.back()) ||
                    last == std::to_string(reported.back() + 1))
            << last << " after report " << reported.back();
    }
}

// In the child: saves "Level", then stops halfway through a group and waits to be killed.
[[noreturn]] void StopInsideAGroup(const fs::path& file, int report) {
    auto opened = SqlitePreferenceStore::Open(file);
    if (!opened)
        _exit(2);
    opened.store->SetInt("Level", 4);
    // The body never returns, so the group is still open when the kill arrives.
    opened.store->WriteTogether([&] {
        opened.store->SetInt("Currency0", 200);
        opened.store->SetInt("Damagelvl", 1);
        // Sent from inside the group, after two of its writes, so the parent knows that there is
        // something to lose.
        const int written = 1;
        if (write(report, &written, sizeof written) != sizeof written)
            _exit(3);
        // pause returns after a handled signal; the loop keeps such a signal from finishing the
        // group.
        for (;;)
            pause();
    });
    // Reached only if WriteTogether returns after all; status 4 then tells the parent so.
    _exit(4);
}

TEST_F(SqlitePreferenceStoreTest, AGameKilledInsideAGroupLeavesNoneOfItsWrites) {
    Reporter child = StartReporter([&](int report) { StopInsideAGroup(SaveFile(), report); });
    ASSERT_GE(child.id, 0);
    int written = 0;
    const bool reported = ReadReport(child.reports, written);
    kill(child.id, SIGKILL);
    int status = 0;
    // The wait stands first in the condition, so the child is collected even when no report came.
    ASSERT_TRUE(EndedByTheKill(child, status) && reported)
        << "the writer stopped with status " << status;

    EXPECT_EQ(IntegrityOf(SaveFile()), "ok");
    auto store = OpenOrFail(SaveFile());
    ASSERT_TRUE(store);
    // Written before the group, so it must survive while the two values below must not.
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_FALSE(store->HasKey("Currency0"));
    EXPECT_FALSE(store->HasKey("Damagelvl"));
}

// One setting of the three variables and the path it must lead to. A null pointer leaves a
// variable unset, while "" sets it to nothing, and the two are tested separately.
struct SaveFolderCase {
    const char* name;
    const char* saveDir; // null: unset
    const char* dataHome;
    const char* home;
    const char* expected;
};

void PrintTo(const SaveFolderCase& value, std::ostream* out) {
    *out << value.name;
}

// The environment belongs to the whole process, so it is saved before each case and restored
// afterwards; otherwise one case would change what later tests see.
class DefaultSaveFileTest : public ::testing::TestWithParam<SaveFolderCase> {
protected:
    void SetUp() override {
        // The values are copied into strings, because a pointer from getenv may stop being valid
        // once the variable is changed. A variable that is unset gets no entry.
        for (const char* name : kNames)
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    void TearDown() override {
        // Everything is unset first, so a variable that was absent before the test is absent
        // again.
        for (const char* name : kNames)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }
    static void Put(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    static constexpr const char* kNames[] = {"BOWLINE_SAVE_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(DefaultSaveFileTest, FollowsTheEnvironment) {
    Put("BOWLINE_SAVE_DIR", GetParam().saveDir);
    Put("XDG_DATA_HOME", GetParam().dataHome);
    Put("HOME", GetParam().home);
    EXPECT_EQ(SqlitePreferenceStore::DefaultSaveFile(), fs::path(GetParam().expected));
}

// The cases fix the order of choice: the game's own variable, then the data home, then the home
// folder. The first holds prefs.db directly, while the others get a bowline folder, so "/data"
// gives /data/bowline/prefs.db. An empty or relative value falls through to the next choice.
INSTANTIATE_TEST_SUITE_P(
    Environment, DefaultSaveFileTest,
    ::testing::Values(SaveFolderCase{"SaveDirFirst", "/games/saves", "/data", "/home/robin",
                                     "/games/saves/prefs.db"},
                      SaveFolderCase{"EmptySaveDirIsIgnored", "", "/data", "/home/robin",
                                     "/data/bowline/prefs.db"},
                      SaveFolderCase{"DataHome", nullptr, "/data", "/home/robin",
                                     "/data/bowline/prefs.db"},
                      SaveFolderCase{"RelativeDataHomeIsIgnored", nullptr, "data", "/home/robin",
                                     "/home/robin/.local/share/bowline/prefs.db"},
                      SaveFolderCase{"Home", nullptr, nullptr, "/home/robin",
                                     "/home/robin/.local/share/bowline/prefs.db"}),
    [](const auto& info) { return std::string(info.param.name); });

// The space in the folder name must come through unchanged, without quoting or escaping.
TEST(SaveFileInTest, PutsTheSaveInsideTheFolder) {
    EXPECT_EQ(SqlitePreferenceStore::SaveFileIn("/tmp/run 1"), fs::path("/tmp/run 1/prefs.db"));
}

} // namespace
} // namespace engine
