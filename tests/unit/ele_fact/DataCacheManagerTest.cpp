// The host's data-cache manager on its own: handles, streams, replacement
// and removal of entries, and bad arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/IKDataCacheManager.h"

// The fixture gets its manager from this function; each test uses its own entry names, so entries
// left by one test never match another test's lookups.
extern "C" IKDataCacheManager* GetDataCacheManager();

namespace {

using Bytes = std::vector<std::uint8_t>;

// Store and Load wrap the create-write-close and open-read-close sequences, so the tests can
// compare whole entry contents as byte vectors.
class DataCacheManagerTest : public ::testing::Test {
protected:
    // Stores data under name and key through a created entry.
    void Store(const char16_t* name, const Bytes& key, const Bytes& data) {
        const int handle = manager->Create(name, key.data(), static_cast<int>(key.size()));
        // ASSERT inside a void helper only leaves the helper, so the test goes on and fails later
        // on the missing data.
        ASSERT_NE(handle, 0);
        ASSERT_EQ(manager->GetDataStream(handle)->Write(data.data(), static_cast<ULONG>(data.size()), nullptr), S_OK);
        // The written data is visible to Open only after this Close returns 0, as the replacement
        // test shows.
        ASSERT_EQ(manager->Close(handle), 0);
    }
    // The whole data of the entry under name and key; empty when there is none.
    Bytes Load(const char16_t* name, const Bytes& key) {
        const int handle = manager->Open(name, key.data(), static_cast<int>(key.size()));
        if (handle == 0) return {};
        // A single Read of at most 64 bytes is enough, because no test stores more than three
        // bytes.
        Bytes data(64);
        ULONG count = 0;
        // The result is not checked because a short read returns S_FALSE, as shown at 241.
        manager->GetDataStream(handle)->Read(data.data(), static_cast<ULONG>(data.size()), &count);
        // Trimming to the count read turns a stored {10} into exactly Bytes{10}.
        data.resize(count);
        manager->Close(handle);
        return data;
    }

    IKDataCacheManager* manager = GetDataCacheManager();
};

TEST_F(DataCacheManagerTest, EntriesAreFoundByNameAndExactKeyBytes) {
    Store(u"model A", {1, 2}, {10});
    // Keys match by exact length and bytes, so a trailing zero gives a separate entry and the
    // prefix {1} at 222 finds nothing.
    Store(u"model A", {1, 2, 0}, {20});
    Store(u"model B", {1, 2}, {30});
    Store(u"model C", {}, {40});
    EXPECT_EQ(Load(u"model A", {1, 2}), Bytes{10});
    EXPECT_EQ(Load(u"model A", {1, 2, 0}), Bytes{20});
    EXPECT_EQ(Load(u"model B", {1, 2}), Bytes{30});
    EXPECT_EQ(Load(u"model C", {}), Bytes{40});
    EXPECT_TRUE(Load(u"model A", {1}).empty());
}

TEST_F(DataCacheManagerTest, ANewEntryReplacesTheOldOneOnlyWhenClosed) {
    const Bytes key = {5};
    Store(u"replaced", key, {1, 1});
    const int reader = manager->Open(u"replaced", key.data(), 1);
    const int creator = manager->Create(u"replaced", key.data(), 1);
    ASSERT_NE(reader, 0);
    ASSERT_NE(creator, 0);
    EXPECT_NE(reader, creator);
    const Bytes fresh = {2, 2, 2};
    ASSERT_EQ(manager->GetDataStream(creator)->Write(fresh.data(), 3, nullptr), S_OK);
    // Before the creator is closed, lookups still find the old {1, 1}.
    EXPECT_EQ(Load(u"replaced", key), (Bytes{1, 1}));
    ASSERT_EQ(manager->Close(creator), 0);
    EXPECT_EQ(Load(u"replaced", key), fresh);
    // The reader opened before keeps the data it found.
    Bytes data(8);
    ULONG count = 0;
    // Asking for 8 bytes when only 2 remain returns S_FALSE with the count set to 2.
    EXPECT_EQ(manager->GetDataStream(reader)->Read(data.data(), 8, &count), S_FALSE);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(manager->Close(reader), 0);
}

TEST_F(DataCacheManagerTest, RemovalLeavesOpenHandlesTheirData) {
    const Bytes key = {9, 9};
    Store(u"removed", key, {7});
    const int reader = manager->Open(u"removed", key.data(), 2);
    ASSERT_NE(reader, 0);
    EXPECT_EQ(manager->Remove(u"removed", key.data(), 2), 0);
    // A second removal of the same entry returns -1, because the entry is already gone.
    EXPECT_EQ(manager->Remove(u"removed", key.data(), 2), -1);
    EXPECT_EQ(manager->Open(u"removed", key.data(), 2), 0);
    std::uint8_t byte = 0;
    // Passing a null count pointer is accepted, and a full one-byte read returns S_OK.
    EXPECT_EQ(manager->GetDataStream(reader)->Read(&byte, 1, nullptr), S_OK);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(manager->Close(reader), 0);
}

TEST_F(DataCacheManagerTest, StreamsGoOneWayAndHandlesCloseOnce) {
    const Bytes key = {3};
    Store(u"one way", key, {1});
    const int reader = manager->Open(u"one way", key.data(), 1);
    const std::uint8_t byte = 0;
    EXPECT_EQ(manager->GetDataStream(reader)->Write(&byte, 1, nullptr), E_FAIL);
    const int creator = manager->Create(u"one way", key.data(), 1);
    std::uint8_t into = 0;
    ULONG count = 99;
    EXPECT_EQ(manager->GetDataStream(creator)->Read(&into, 1, &count), E_FAIL);
    // The count was set to 99 beforehand, which shows that a failed Read still writes 0 to it.
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(manager->Close(creator), 0);
    EXPECT_EQ(manager->Close(creator), -1);
    // A closed handle no longer has a stream, and handle 0 is never valid.
    EXPECT_EQ(manager->GetDataStream(creator), nullptr);
    EXPECT_EQ(manager->Close(reader), 0);
    EXPECT_EQ(manager->Close(0), -1);
    // The created entry had no data and no failed write: it is stored, empty.
    EXPECT_NE(manager->Open(u"one way", key.data(), 1), 0);
}

TEST_F(DataCacheManagerTest, BadArgumentsOpenNothing) {
    const std::uint8_t key = 1;
    EXPECT_EQ(manager->Open(nullptr, &key, 1), 0);
    EXPECT_EQ(manager->Create(nullptr, &key, 1), 0);
    // A negative key length or a null key with a nonzero length fails in the same way as a null
    // name.
    EXPECT_EQ(manager->Create(u"x", &key, -1), 0);
    EXPECT_EQ(manager->Create(u"x", nullptr, 1), 0);
    EXPECT_EQ(manager->Remove(nullptr, &key, 1), -1);
    EXPECT_EQ(manager->Remove(u"x", nullptr, 1), -1);
}

}  // namespace
