// Open-or-create of cache entries, entry size and removal of the open
// entry, streams stored into entries, texts in cache streams, storage copies
// and the disk-cache model bases.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Simulate/CCacheStorage.h"
#include "Simulate/CCachedData.h"
#include "Simulate/CMemStorage.h"
#include "Simulate/KCacheKey.h"
#include "Simulate/KDiskCacheElectModel.h"
#include "platform/memory_stream.h"
#include "sdk/IKDataCacheManager.h"
#include "utility/StreamHelpers.h"

namespace {

// A fresh key name per use, so that tests do not meet each other's entries.
std::string UniqueName(const char* stem) {
    // The counter is shared by every call, so names run "OpenOrCreate1", "StoreStream2" and so on.
    static int counter = 0;
    return std::string(stem) + std::to_string(++counter);
}

ComPtr<IStream> MemoryStream() {
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateMemoryStream(stream.Put()), S_OK);
    return stream;
}

// At most 256 bytes are read, and the vector is trimmed to the count actually read.
std::vector<std::uint8_t> ReadAll(CCachedData& entry) {
    std::vector<std::uint8_t> bytes(256);
    ULONG read = 0;
    entry.GetData()->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

TEST(DiskCacheTest, OpenOrCreateOpensAStoredKeyWithoutCreating) {
    const std::string name = UniqueName("OpenOrCreate");
    const std::uint8_t key[3] = {1, 2, 3};
    CCachedData entry;
    // OpenOrCreate returns 1 when it creates the entry and 0 when it opens a stored one.
    ASSERT_EQ(entry.OpenOrCreate(name.c_str(), key, 3), 1);
    const std::uint8_t data[5] = {9, 8, 7, 6, 5};
    ASSERT_EQ(entry.GetData()->Write(data, 5, nullptr), S_OK);
    // EntryOperation2 gives the size of the open entry in bytes, and -1 when no entry is open.
    EXPECT_EQ(entry.EntryOperation2(), 5);
    entry.Close();

    ASSERT_EQ(entry.OpenOrCreate(name.c_str(), key, 3), 0);
    EXPECT_EQ(entry.EntryOperation2(), 5);  // the stored entry, not a new empty one
    EXPECT_EQ(ReadAll(entry), (std::vector<std::uint8_t>{9, 8, 7, 6, 5}));

    // Operation 8 removes the open entry by its name and key.
    EXPECT_EQ(entry.EntryOperation8(), 0);
    entry.Close();
    EXPECT_EQ(entry.Open(name.c_str(), key, 3), -1);
    EXPECT_EQ(entry.EntryOperation2(), -1);
    // Operation 8 with no entry open still returns 0.
    EXPECT_EQ(entry.EntryOperation8(), 0);
}

TEST(DiskCacheTest, StoreStreamCopiesTheWholeSource) {
    const std::string name = UniqueName("StoreStream");
    ComPtr<IStream> source = MemoryStream();
    std::vector<std::uint8_t> bytes(10000);
    // Multiplying by 7 and cutting to a byte gives a repeating, non-trivial pattern.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(source->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
    CCachedData entry;
    // StoreStream before any Create or Open returns E_UNEXPECTED.
    EXPECT_EQ(entry.StoreStream(source.Get()), E_UNEXPECTED);
    ASSERT_EQ(entry.Create(name.c_str(), nullptr, 0), 0);
    // The source's position is at its end after the write, yet all 10000 bytes are stored.
    ASSERT_EQ(entry.StoreStream(source.Get()), S_OK);
    entry.Close();
    ASSERT_EQ(entry.Open(name.c_str(), nullptr, 0), 0);
    EXPECT_EQ(entry.EntryOperation2(), 10000);
    std::vector<std::uint8_t> back(10000);
    ULONG read = 0;
    entry.GetData()->Read(back.data(), 10000, &read);
    EXPECT_EQ(back, bytes);
}

TEST(DiskCacheTest, CacheStreamTextsRoundTrip) {
    ComPtr<IStream> stream = MemoryStream();
    CCacheStorage data({}, stream);
    data.CacheStreamWriteString("line").CacheStreamWriteString(std::string()).CacheStreamWriteString(nullptr);
    // Each text is a 4-byte length followed by its bytes: 4+4 for "line", and 4 each for the empty
    // and null texts.
    EXPECT_EQ(GetStreamSize(stream.Get()), 4u + 4 + 4 + 4);
    RewindStream(stream.Get());
    std::string first = "old", second = "old", third = "old";
    data.CacheStreamReadString(first).CacheStreamReadString(second).CacheStreamReadString(third);
    EXPECT_EQ(first, "line");
    EXPECT_EQ(second, "");
    EXPECT_EQ(third, "");

    // With no stream, the write and read do nothing and the text keeps its old value.
    CCacheStorage none;
    std::string kept = "kept";
    none.CacheStreamWriteString("x").CacheStreamReadString(kept);
    EXPECT_EQ(kept, "kept");
}

TEST(DiskCacheTest, BadTextLengthsAreRefusedAndTheTextKept) {
    // A negative length, a length of 5 with only 4 bytes after it, and a huge length are each
    // refused; the text is kept and the stream goes back to position 0.
    for (const std::int32_t length : {-1, 5, 0x7FFFFFFF}) {
        SCOPED_TRACE(length);
        ComPtr<IStream> stream = MemoryStream();
        stream->Write(&length, 4, nullptr);
        stream->Write("abcd", 4, nullptr);  // one byte short of 5
        RewindStream(stream.Get());
        std::string text = "kept";
        CCacheStorage(nullptr, stream).CacheStreamReadString(text);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(GetStreamPosition(stream.Get()), 0u);
    }
}

TEST(DiskCacheTest, StorageCopiesGoBothWays) {
    ComPtr<IStorage> first, second;
    ASSERT_EQ(CreateMemStorageA("first", first.Put()), S_OK);
    ASSERT_EQ(CreateMemStorageA("second", second.Put()), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamInStorage(first.Get(), u"values", stream.Put()), S_OK);
    // The stream lives inside first, so copying the storage carries the text written to it.
    CCacheStorage data(first, stream);
    data.CacheStreamWriteString("stored");
    ASSERT_EQ(data.CopyStorageTo(second.Get()), S_OK);
    ComPtr<IStream> copied;
    ASSERT_EQ(second->OpenStream(u"values", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, copied.Put()), S_OK);
    std::string text;
    CCacheStorage(second, copied).CacheStreamReadString(text);
    EXPECT_EQ(text, "stored");

    ComPtr<IStorage> third;
    ASSERT_EQ(CreateMemStorageA("third", third.Put()), S_OK);
    ASSERT_EQ(CCacheStorage(third, {}).CopyStorageFrom(second.Get()), S_OK);
    ComPtr<IStream> again;
    EXPECT_EQ(third->OpenStream(u"values", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, again.Put()), S_OK);
    // Copying without a storage gives E_POINTER.
    EXPECT_EQ(CCacheStorage().CopyStorageTo(second.Get()), E_POINTER);
}

TEST(DiskCacheTest, AppendKeyRealNeedsAKey) {
    // A null key gives false; a real key gets the same bytes AppendReal writes.
    EXPECT_FALSE(AppendKeyReal(nullptr, 1.0));
    KCacheKey key("K");
    EXPECT_TRUE(AppendKeyReal(&key, 1.5));
    EXPECT_EQ(key.Bytes(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
}

class VersionedModel final : public KDiskCacheElectModelYPars {
public:
    VersionedModel() : KDiskCacheElectModelYPars(2) {}
    int GetDiskCacheVersion() override { return 7; }
    void ComputeYMatrix(const KIndex&, KCmplxMatrix&) override {}
    // Exposes the protected cache flags so the test can read them.
    bool DiskCache() const { return m_bCache && m_bDiskCacheYParams; }
};

class CustomModel final : public KDiskCacheElectModelCustom {
public:
    CustomModel() : KDiskCacheElectModelCustom(3, true) {}
    int GetDiskCacheVersion() override { return 2; }
    void ComputeYMatrix(const KIndex&, KCmplxMatrix&) override {}
    bool DiskCache() const { return m_bDiskCacheYParams; }
};

TEST(DiskCacheTest, ModelBasesTakeTheVersionOfTheDerivedModel) {
    VersionedModel ypars;
    KElectModel& base = ypars;
    // The base's GetCacheVersion returns the derived override, 7, which also appears in the key
    // name.
    EXPECT_EQ(base.GetCacheVersion(), 7);
    EXPECT_TRUE(ypars.DiskCache());
    EXPECT_NE(base.GetCacheKeyName().find(" VERSION7 "), std::string::npos);
    CustomModel custom;
    EXPECT_EQ(static_cast<KElectModel&>(custom).GetCacheVersion(), 2);
    EXPECT_FALSE(custom.DiskCache());
    // The terminal count matches the 3 passed to the base constructor.
    EXPECT_EQ(custom.GetNumbTerminals(), 3);
}

}  // namespace
