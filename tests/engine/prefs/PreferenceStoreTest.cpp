/*
 * Holds the memory store and the SQLite store to the same expectations, so code can be given
 * either one. A fixture opens the store named by the test parameter, the test writes through the
 * common interface, and most tests then reopen before reading again. With SQLite the reads after a
 * reopen can only come from the file. The value table runs through one round trip of set, reopen
 * and delete, while the other tests cover replaced types, near-identical keys, deletion and
 * grouped writes. Both fixtures also fail a test that leaves an error in the captured log.
 */
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

enum class Backend { Memory, Sqlite };

// Also used to build test names, so the text must stay within letters, digits and underscores,
// which is what GoogleTest accepts there.
std::string BackendName(Backend backend) {
    return backend == Backend::Memory ? "Memory" : "Sqlite";
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of a bare number.
void PrintTo(Backend backend, std::ostream* out) {
    *out << BackendName(backend);
}

// Runs the same behaviour against each backend; ReopenStore() closes and opens the save file again
// (a memory store has nothing to reopen and keeps its values).
class StoreFixture {
protected:
    void OpenStore(Backend backend) {
        backend_ = backend;
        if (backend_ == Backend::Memory) {
            store_ = std::make_unique<MemoryPreferenceStore>();
            return;
        }
        ReopenStore();
    }

    // A failed open returns from this function only and leaves store_ null, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop before Store() dereferences it.
    void ReopenStore() {
        if (backend_ == Backend::Memory)
            return;
        // The old store goes first; otherwise two stores would be open on the same file, and the
        // new one might not see what closing leaves behind.
        store_.reset();
        auto opened =
            SqlitePreferenceStore::Open(SqlitePreferenceStore::SaveFileIn(folder_.Path()));
        ASSERT_TRUE(opened) << opened.error;
        store_ = std::move(opened.store);
    }

    PreferenceStore& Store() { return *store_; }

    // Members are destroyed in reverse order, so the store goes before the log capture and the
    // folder its file lies in. Keep store_ last.
    TempFolder folder_;
    LogCapture log_;
    Backend backend_ = Backend::Memory;
    std::unique_ptr<PreferenceStore> store_;
};

class PreferenceStoreTest : public StoreFixture, public ::testing::TestWithParam<Backend> {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // store.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenStore(GetParam())); }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    void TearDown() override { EXPECT_FALSE(log_.HasErrors()) << log_.Errors().front(); }
};

// Distinct from every stored value, so a fallback is never mistaken for a stored value.
constexpr int kIntFallback = -777;
// A quarter is exact in binary, so this value can be compared bit for bit.
constexpr float kFloatFallback = -7.25f;
const std::string kStringFallback = "fallback";

// The name becomes part of the test name, so it must be unique in the table. The key is a
// std::string because some keys hold NUL bytes.
struct ValueCase {
    const char* name;
    std::string key;
    PreferenceValue value;
};

void PrintTo(const ValueCase& value, std::ostream* out) {
    *out << value.name;
}

// The type of each initializer picks the kind of value stored: 5 is an int, 0.3f a float. Text
// with a NUL byte needs its length spelled out, or the string would end at the NUL: "wave", the
// NUL and "three" make 4 + 1 + 5 = 10 bytes.
const ValueCase kValueCases[] = {
    {"IntLevel", "Level", 12},
    {"IntZero", "ArcherCount", 0},
    {"IntMinimum", "Currency0", INT_MIN},
    {"IntMaximum", "Currency1", INT_MAX},
    {"FloatFraction", "MusicVolume", 0.3f},
    {"FloatNegativeZero", "AimOffset", -0.0f},
    {"FloatInfinity", "BestTime", std::numeric_limits<float>::infinity()},
    {"FloatSmallest", "Drift", std::numeric_limits<float>::denorm_min()},
    {"FloatLargest", "Score", std::numeric_limits<float>::max()},
    {"FloatNotANumber", "Unset", std::numeric_limits<float>::quiet_NaN()},
    {"StringEmpty", "PlayerName", std::string()},
    {"StringUnicode", "PlayerName", std::string("Bogenschütze 弓兵 🏹")},
    {"StringWithNulByte", "Replay", std::string("wave\0three", 10)},
    {"StringLong", "Journal", std::string(20000, 'w') + "end"},
    {"KeyEmpty", "", 5},
    {"KeyUnicode", "Währung 💰", 9},
    {"KeyWithNulByte", std::string("Level\0Hidden", 12), 3},
    {"KeyWithQuotes", "it's \"quoted\"", std::string("value with 'quotes' and \"more\"")},
    {"KeyWithSqlText", "x'); DROP TABLE preferences; --",
     std::string("'); DELETE FROM preferences; --")},
};

// Floats compare bit for bit (so -0 stays -0), except that any NaN matches any NaN.
void ExpectSameFloat(float expected, float actual) {
    // NaN is unequal even to itself, and its bits may differ between two NaNs, so only its being
    // NaN is checked.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
        return;
    }
    // Plain == would accept 0.0f for -0.0f, though their bits are 0x00000000 and 0x80000000.
    std::uint32_t expectedBits = 0;
    std::uint32_t actualBits = 0;
    std::memcpy(&expectedBits, &expected, sizeof expected);
    std::memcpy(&actualBits, &actual, sizeof actual);
    EXPECT_EQ(expectedBits, actualBits) << expected << " became " << actual;
}

// The value reads back through its own type and every other type gives the fallback.
void ExpectHolds(const PreferenceStore& store, const ValueCase& value) {
    // For the stored int 12, GetInt must give 12, GetFloat -7.25 and GetString "fallback": a value
    // is not converted to the type asked for.
    EXPECT_TRUE(store.HasKey(value.key));
    if (const int* number = std::get_if<int>(&value.value))
        EXPECT_EQ(store.GetInt(value.key, kIntFallback), *number);
    else
        EXPECT_EQ(store.GetInt(value.key, kIntFallback), kIntFallback);
    if (const float* fraction = std::get_if<float>(&value.value))
        ExpectSameFloat(*fraction, store.GetFloat(value.key, kFloatFallback));
    else
        ExpectSameFloat(kFloatFallback, store.GetFloat(value.key, kFloatFallback));
    if (const std::string* text = std::get_if<std::string>(&value.value))
        EXPECT_EQ(store.GetString(value.key, kStringFallback), *text);
    else
        EXPECT_EQ(store.GetString(value.key, kStringFallback), kStringFallback);
}

// All three getters are asked because a leftover value would show only through the getter of its
// own type.
void ExpectMissing(const PreferenceStore& store, const std::string& key) {
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, kIntFallback), kIntFallback);
    ExpectSameFloat(kFloatFallback, store.GetFloat(key, kFloatFallback));
    EXPECT_EQ(store.GetString(key, kStringFallback), kStringFallback);
}

void Set(PreferenceStore& store, const ValueCase& value) {
    if (const int* number = std::get_if<int>(&value.value))
        store.SetInt(value.key, *number);
    else if (const float* fraction = std::get_if<float>(&value.value))
        store.SetFloat(value.key, *fraction);
    else
        store.SetString(value.key, std::get<std::string>(value.value));
}

class PreferenceValueTest : public StoreFixture,
                            public ::testing::TestWithParam<std::tuple<Backend, ValueCase>> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenStore(std::get<0>(GetParam()))); }
    void TearDown() override { EXPECT_FALSE(log_.HasErrors()) << log_.Errors().front(); }
};

TEST_P(PreferenceValueTest, StoresReopensAndDeletes) {
    const ValueCase& value = std::get<1>(GetParam());
    ExpectMissing(Store(), value.key);

    Set(Store(), value);
    ExpectHolds(Store(), value);
    // The checks above could be met from memory; those after the reopen show that the value, and
    // later its removal, reached the file.
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    ExpectHolds(Store(), value);

    Store().DeleteKey(value.key);
    ExpectMissing(Store(), value.key);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    ExpectMissing(Store(), value.key);
}

INSTANTIATE_TEST_SUITE_P(Values, PreferenceValueTest,
                         ::testing::Combine(::testing::Values(Backend::Memory, Backend::Sqlite),
                                            ::testing::ValuesIn(kValueCases)),
                         [](const auto& info) {
                             // Gives names such as Sqlite_IntLevel, so a failure tells both the
                             // backend and the case.
                             return BackendName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST_P(PreferenceStoreTest, MissingKeysGiveTheFallbackOrZero) {
    EXPECT_EQ(Store().GetInt("Level"), 0);
    EXPECT_EQ(Store().GetFloat("Level"), 0.0f);
    EXPECT_EQ(Store().GetString("Level"), "");
    EXPECT_EQ(Store().GetInt("Level", 4), 4);
    EXPECT_EQ(Store().GetFloat("Level", 1.5f), 1.5f);
    EXPECT_EQ(Store().GetString("Level", "none"), "none");
    // Deleting a key that was never set must pass quietly; a logged error would fail the test in
    // TearDown.
    Store().DeleteKey("Level");
    EXPECT_FALSE(Store().HasKey("Level"));
}

TEST_P(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    Store().SetInt("Level", 3);
    Store().SetInt("Level", 4);
    EXPECT_EQ(Store().GetInt("Level"), 4);

    Store().SetString("Level", "four");
    EXPECT_EQ(Store().GetInt("Level", kIntFallback), kIntFallback);
    EXPECT_EQ(Store().GetString("Level"), "four");

    Store().SetFloat("Level", 4.5f);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    EXPECT_EQ(Store().GetString("Level", kStringFallback), kStringFallback);
    EXPECT_EQ(Store().GetInt("Level", kIntFallback), kIntFallback);
    EXPECT_EQ(Store().GetFloat("Level"), 4.5f);
}

TEST_P(PreferenceStoreTest, KeysDifferInEveryByte) {
    // The keys differ only in case, a trailing space, a trailing NUL or what follows the NUL. Each
    // holds its own index, so keys taken as one would show the later number: if case were ignored,
    // "Level" would read 1 instead of 0.
    const std::string keys[] = {"Level", "level", "Level ", std::string("Level\0", 6),
                                std::string("Level\0x", 7)};
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        Store().SetInt(keys[i], i);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        EXPECT_EQ(Store().GetInt(keys[i], kIntFallback), i) << "key " << i;
}

TEST_P(PreferenceStoreTest, EmptyViewsAreEmptyKeysAndValues) {
    // A default string_view has a null data pointer, which SQLite would bind as NULL if handed on
    // as it is. Reading "" rather than the fallback proves that empty text was stored.
    Store().SetString(std::string_view(), std::string_view());
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    EXPECT_TRUE(Store().HasKey(""));
    EXPECT_EQ(Store().GetString("", kStringFallback), "");
}

TEST_P(PreferenceStoreTest, ReopenKeepsEveryKey) {
    for (int wave = 0; wave < 100; ++wave) {
        Store().SetInt("Wave" + std::to_string(wave), wave);
        // Quarters are exact in a float (99 / 4 = 24.75), so plain equality is enough below.
        Store().SetFloat("Accuracy" + std::to_string(wave), wave / 4.0f);
        Store().SetString("Note" + std::to_string(wave), "wave " + std::to_string(wave));
    }
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    for (int wave = 0; wave < 100; ++wave) {
        EXPECT_EQ(Store().GetInt("Wave" + std::to_string(wave), kIntFallback), wave);
        EXPECT_EQ(Store().GetFloat("Accuracy" + std::to_string(wave), kFloatFallback), wave / 4.0f);
        EXPECT_EQ(Store().GetString("Note" + std::to_string(wave)), "wave " + std::to_string(wave));
    }
}

TEST_P(PreferenceStoreTest, DeleteAllRemovesEveryKeyAndLaterWritesStay) {
    Store().SetInt("Level", 7);
    Store().SetFloat("MusicVolume", 0.5f);
    Store().SetString("PlayerName", "Robin");
    Store().DeleteAll();
    for (const char* key : {"Level", "MusicVolume", "PlayerName"})
        ExpectMissing(Store(), key);

    // Written after the deletion and before the reopen: the old keys must stay gone from the file
    // without taking this one along.
    Store().SetInt("Currency0", 40);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    for (const char* key : {"Level", "MusicVolume", "PlayerName"})
        ExpectMissing(Store(), key);
    EXPECT_EQ(Store().GetInt("Currency0"), 40);
}

TEST_P(PreferenceStoreTest, AGroupIsReadAsItGoesAndSavedWhole) {
    Store().SetInt("Currency0", 300);
    Store().SetString("Note", "old");
    const bool saved = Store().WriteTogether([&] {
        Store().SetInt("Currency0", 200);
        EXPECT_EQ(Store().GetInt("Currency0"), 200) << "a group reads its own writes";
        Store().DeleteKey("Note");
        // A group inside the group joins it.
        EXPECT_TRUE(Store().WriteTogether([&] {
            // The inner call must report true while the outer group is still open, and its writes
            // are checked with the outer ones after the reopen.
            Store().SetInt("Damagelvl", 1);
            Store().SetFloat("DamagePrice", 125.0f);
        }));
    });
    EXPECT_TRUE(saved);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    EXPECT_EQ(Store().GetInt("Currency0"), 200);
    EXPECT_FALSE(Store().HasKey("Note"));
    EXPECT_EQ(Store().GetInt("Damagelvl"), 1);
    EXPECT_EQ(Store().GetFloat("DamagePrice"), 125.0f);

    // Writes after the group are each saved on their own again.
    Store().SetInt("Level", 3);
    // A store still treating writes as part of the finished group could lose Level here.
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    EXPECT_EQ(Store().GetInt("Level"), 3);
}

TEST_P(PreferenceStoreTest, AGroupLeftByAnExceptionIsTakenBack) {
    Store().SetInt("Level", 3);
    // The exception must pass through WriteTogether to the caller, after both the overwrite and
    // the deletion have been undone.
    EXPECT_THROW(Store().WriteTogether([&] {
        Store().SetInt("Level", 4);
        Store().DeleteAll();
        throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    // Read before reopening, this shows that the running store itself went back to 3, not just the
    // file.
    EXPECT_EQ(Store().GetInt("Level"), 3);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    EXPECT_EQ(Store().GetInt("Level"), 3);
    // A new write must be saved as usual, which shows that the abandoned group did not stay open.
    Store().SetInt("Level", 5);
    ASSERT_NO_FATAL_FAILURE(ReopenStore());
    EXPECT_EQ(Store().GetInt("Level"), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) { return BackendName(info.param); });

} // namespace
} // namespace engine
