/*
 * Tests the stream helpers on memory streams, a stream whose seeks fail, null streams and memory
 * storages. Size and position queries return 0 when seeking fails, while setters pass the failure
 * code back, or return E_POINTER for a null stream. Creating a stream checks the storage and name
 * before touching the output pointer, and creating an existing name again empties it.
 */
#include <gtest/gtest.h>

#include "Simulate/CMemStorage.h"
#include "platform/com_ptr.h"
#include "platform/memory_stream.h"
#include "support/UnseekableStream.h"
#include "utility/StreamHelpers.h"

namespace {

TEST(StreamHelpers, SizeLeavesThePositionAlone) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateMemoryStream(stream.Put()), S_OK);
    EXPECT_EQ(GetStreamSize(stream.Get()), 0u);
    ASSERT_EQ(stream->Write("0123456789", 10, nullptr), S_OK);
    ASSERT_EQ(SetStreamPosition(stream.Get(), 5), S_OK);
    // Size is found without moving the current position, which stays at 5.
    EXPECT_EQ(GetStreamSize(stream.Get()), 10u);
    EXPECT_EQ(GetStreamPosition(stream.Get()), 5u);
    ASSERT_EQ(SeekStreamEnd(stream.Get()), S_OK);
    EXPECT_EQ(GetStreamPosition(stream.Get()), 10u);
    ASSERT_EQ(RewindStream(stream.Get()), S_OK);
    EXPECT_EQ(GetStreamPosition(stream.Get()), 0u);
    // A position this large fails, and the failure code is passed back unchanged.
    EXPECT_EQ(SetStreamPosition(stream.Get(), UINT64_MAX), STG_E_INVALIDFUNCTION);
}

TEST(StreamHelpers, FailedSeeksGiveZero) {
    zar::test::UnseekableStream broken;
    EXPECT_EQ(GetStreamPosition(&broken), 0u);
    EXPECT_EQ(GetStreamSize(&broken), 0u);
    EXPECT_EQ(SetStreamPosition(&broken, 3), E_FAIL);
    EXPECT_EQ(SeekStreamEnd(&broken), E_FAIL);
    // The getters cannot report an error, so a null stream also gives 0.
    EXPECT_EQ(GetStreamPosition(nullptr), 0u);
    EXPECT_EQ(SetStreamPosition(nullptr, 0), E_POINTER);
    EXPECT_EQ(SeekStreamEnd(nullptr), E_POINTER);
}

TEST(StreamHelpers, CreatesStreamsInStorages) {
    ComPtr<IStorage> storage;
    ASSERT_EQ(CreateMemStorage(u"root", storage.Put()), S_OK);
    // A marker value that is only compared and never dereferenced. It shows that the rejected
    // calls leave the output as it was.
    IStream* untouched = reinterpret_cast<IStream*>(0x1);
    EXPECT_EQ(CreateStreamInStorage(storage.Get(), nullptr, &untouched), E_INVALIDARG);
    EXPECT_EQ(CreateStreamInStorage(nullptr, u"s", &untouched), E_INVALIDARG);
    EXPECT_EQ(untouched, reinterpret_cast<IStream*>(0x1));

    ComPtr<IStream> first;
    ASSERT_EQ(CreateStreamInStorage(storage.Get(), u"s", first.Put()), S_OK);
    ASSERT_EQ(first->Write("abc", 3, nullptr), S_OK);
    // Creating it again replaces its contents.
    ComPtr<IStream> second;
    ASSERT_EQ(CreateStreamInStorage(storage.Get(), u"s", second.Put()), S_OK);
    // Creating an existing stream name again truncates the stream to zero bytes.
    EXPECT_EQ(GetStreamSize(second.Get()), 0u);
}

}  // namespace
