// The data-cache key: its bytes for known values, its name, and entries
// made, read back and removed through the simulator's cache manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Simulate/KCacheKey.h"
#include "sdk/IKDataCacheManager.h"

// An empty class used only for its type identity when building a key name.
class KCacheKeyTestModel {};

namespace {

using Bytes = std::vector<std::uint8_t>;

// name becomes the test's suffix, append is applied to a fresh key, and bytes are the key bytes
// expected afterwards.
struct KeyBytesCase {
    const char* name;
    std::function<void(KCacheKey&)> append;
    Bytes bytes;
};

class CacheKeyBytesTest : public ::testing::TestWithParam<KeyBytesCase> {};

// The expected bytes do not contain the name "K", so Bytes() holds only the appended values.
TEST_P(CacheKeyBytesTest, AreLittleEndianWithoutPadding) {
    KCacheKey key("K");
    GetParam().append(key);
    EXPECT_EQ(key.Bytes(), GetParam().bytes);
    EXPECT_TRUE(key.IsValid());
}

// These four values are shared by the array cases and by the stored entries' keys.
const double kFour[4] = {1.0, -2.0, 0.5, 0.0};

// Worked values: 1.5 is the double 0x3FF8000000000000, stored low byte first so it ends F8 3F; the
// int -2 is FE FF FF FF. Text is a 32-bit count of UTF-16 code units followed by the code units,
// so U+03A9 is count 1 and then A9 03, and null text is a count of 0. An array is a count followed
// by its doubles, and an empty array adds nothing, not even its count.
INSTANTIATE_TEST_SUITE_P(
    Entries, CacheKeyBytesTest,
    ::testing::Values(
        KeyBytesCase{"Real", [](KCacheKey& k) { k.AppendReal(1.5); }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        KeyBytesCase{"Complex", [](KCacheKey& k) { k.AppendComplex({-2.0, 0.25}); },
                     {0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F}},
        KeyBytesCase{"Integer", [](KCacheKey& k) { k.AppendInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        KeyBytesCase{"Text", [](KCacheKey& k) { k.AppendText(u"abc"); }, {3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}},
        KeyBytesCase{"TextBeyondAscii", [](KCacheKey& k) { k.AppendText(u"\u03a9"); }, {1, 0, 0, 0, 0xA9, 0x03}},
        KeyBytesCase{"NullText", [](KCacheKey& k) { k.AppendText(nullptr); }, {0, 0, 0, 0}},
        KeyBytesCase{"RealArray", [](KCacheKey& k) { k.AppendRealArray(kFour, 4); },
                     {4, 0, 0, 0,                                  //
                      0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                // 1.0
                      0, 0, 0, 0, 0, 0, 0x00, 0xC0,                // -2.0
                      0, 0, 0, 0, 0, 0, 0xE0, 0x3F,                // 0.5
                      0, 0, 0, 0, 0, 0, 0x00, 0x00}},              // 0.0
        KeyBytesCase{"EmptyRealArray", [](KCacheKey& k) { k.AppendRealArray(kFour, 0); }, {}},
        KeyBytesCase{"InOrder",
                     [](KCacheKey& k) {
                         // The values appear in the order they were appended: the int 7, then the
                         // text "R" with its count.
                         k.AppendInt(7);
                         k.AppendText(u"R");
                     },
                     {7, 0, 0, 0, 1, 0, 0, 0, 'R', 0}}),
    [](const ::testing::TestParamInfo<KeyBytesCase>& info) { return std::string(info.param.name); });

// A null array with a non-zero count marks the key invalid, and every entry operation on it then
// returns -1.
TEST(CacheKey, AnArrayWithoutValuesMakesTheKeyUnusable) {
    KCacheKey key("K");
    key.AppendRealArray(nullptr, 2);
    EXPECT_FALSE(key.IsValid());
    EXPECT_EQ(key.OpenEntry(), -1);
    EXPECT_EQ(key.CreateEntry(), -1);
    EXPECT_EQ(key.RemoveEntry(), -1);
}

TEST(CacheKey, TheNameIsTheClassAndItsVersion) {
    // The name is the class name, then " VERSION", the number and a trailing space.
    EXPECT_EQ(CacheKeyName(typeid(KCacheKeyTestModel), 3), "KCacheKeyTestModel VERSION3 ");
    EXPECT_EQ(CacheKeyName(typeid(KCacheKeyTestModel), 12), "KCacheKeyTestModel VERSION12 ");
}

// Writes bytes to a new entry for key and stores it by closing the entry.
void Store(KCacheKey& key, const Bytes& data) {
    // CreateEntry returns 1 for a new entry; the entry is stored only when Close runs.
    ASSERT_EQ(key.CreateEntry(), 1);
    IKDataCacheStream* stream = key.GetData();
    ASSERT_NE(stream, nullptr);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
    EXPECT_EQ(written, data.size());
    key.Close();
}

// A model's key: its name, one parameter value and a sweep of four points.
constexpr char kKeyName[] = "KCacheKeyTestModel VERSION1 ";
void AddValues(KCacheKey& key, double value) {
    key.AppendReal(value);
    key.AppendRealArray(kFour, 4);
}
// True when an entry is stored under the key with this value.
bool IsStored(const char* name, double value) {
    // OpenEntry returns 0 when a stored entry matches both the name and the appended values.
    KCacheKey key(name);
    AddValues(key, value);
    return key.OpenEntry() == 0;
}

TEST(CacheEntry, RoundTripsItsDataUnderTheSameKeyOnly) {
    KCacheKey key(kKeyName);
    AddValues(key, 1.0);
    // Nothing is stored yet, so the open fails with -1.
    EXPECT_EQ(key.OpenEntry(), -1);
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Store(key, data);

    KCacheKey same(kKeyName);
    AddValues(same, 1.0);
    ASSERT_EQ(same.OpenEntry(), 0);
    Bytes read(data.size());
    ULONG count = 0;
    ASSERT_EQ(same.GetData()->Read(read.data(), static_cast<ULONG>(read.size()), &count), S_OK);
    EXPECT_EQ(read, data);
    EXPECT_EQ(count, data.size());

    // A different value or a different name each misses the stored entry.
    EXPECT_FALSE(IsStored(kKeyName, 2.0));
    EXPECT_FALSE(IsStored("OtherModel VERSION1 ", 1.0));

    // After Close, GetData is null. The first RemoveEntry returns 0, and once the entry is gone
    // both open and remove return -1.
    same.Close();
    EXPECT_EQ(same.GetData(), nullptr);
    EXPECT_EQ(same.RemoveEntry(), 0);
    EXPECT_EQ(same.OpenEntry(), -1);
    EXPECT_EQ(same.RemoveEntry(), -1);
}

TEST(CacheEntry, ATruncatedEntryReadsShortAndSaysSo) {
    KCacheKey key(kKeyName);
    AddValues(key, 3.0);
    // Each test uses its own value (1.0, 3.0, 4.0) with the shared name, so the entries stay
    // apart.
    Store(key, Bytes(10, 0xAB));
    ASSERT_EQ(key.OpenEntry(), 0);
    Bytes read(16, 0);
    ULONG count = 0;
    // Ten stored bytes against a 16-byte request gives S_FALSE with count 10; a further read at
    // the end is also S_FALSE.
    EXPECT_EQ(key.GetData()->Read(read.data(), 16, &count), S_FALSE);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(key.GetData()->Read(read.data(), 1, nullptr), S_FALSE);
    key.RemoveEntry();
}

TEST(CacheEntry, AnEntryNotYetClosedOrBadlyWrittenIsNotFound) {
    KCacheKey writer(kKeyName);
    AddValues(writer, 4.0);
    ASSERT_EQ(writer.CreateEntry(), 1);
    // An entry that is created but not yet closed cannot be opened.
    EXPECT_FALSE(IsStored(kKeyName, 4.0));  // still being written
    // A failed write spoils the entry: closing it stores nothing.
    EXPECT_EQ(writer.GetData()->Write(nullptr, 4, nullptr), E_POINTER);
    writer.Close();
    EXPECT_FALSE(IsStored(kKeyName, 4.0));
}

}  // namespace
