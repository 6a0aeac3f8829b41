/*
 * Exercises the in-memory IStream made by CreateMemoryStream: reads, writes and seeks, size limits
 * and bad arguments, copying, Stat, interface queries, and the HGLOBAL exposed through
 * GetHGlobalFromStream. Small helpers wrap the COM calls, check their HRESULTs and return plain
 * values, so each test reads as a run of positions and strings. One current position is shared by
 * Read, Write, Seek and CopyTo, while SetSize changes the length without moving it. While the
 * global memory is locked, the stream may not grow beyond it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/memory_stream.h"
#include "support/UnseekableStream.h"

namespace {

ComPtr<IStream> NewStream() {
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateMemoryStream(stream.Put()), S_OK);
    return stream;
}

std::uint64_t Seek(IStream* stream, std::int64_t move, DWORD origin) {
    // Seeded with 12345 so a Seek that fails to write the new position shows up as a wrong result.
    std::uint64_t position = 12345;
    EXPECT_EQ(stream->Seek(move, origin, &position), S_OK);
    return position;
}

void WriteText(IStream* stream, const std::string& text) {
    ULONG written = 0;
    ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
    ASSERT_EQ(written, text.size());
}

std::string ReadText(IStream* stream, ULONG bytes) {
    // Reads into a buffer of the requested size and shrinks it to the bytes actually read, so a
    // short read near the end gives a shorter string.
    std::string text(bytes, '\0');
    ULONG read = 0;
    EXPECT_EQ(stream->Read(text.data(), bytes, &read), S_OK);
    text.resize(read);
    return text;
}

TEST(MemoryStream, WritesReadsAndSeeks) {
    auto stream = NewStream();
    WriteText(stream.Get(), "hello world");
    EXPECT_EQ(Seek(stream.Get(), 0, STREAM_SEEK_CUR), 11u);
    EXPECT_EQ(Seek(stream.Get(), 6, STREAM_SEEK_SET), 6u);
    EXPECT_EQ(ReadText(stream.Get(), 100), "world");  // a read stops at the end
    EXPECT_EQ(ReadText(stream.Get(), 10), "");
    // From the 11-byte end, -5 lands on 6, where world starts.
    EXPECT_EQ(Seek(stream.Get(), -5, STREAM_SEEK_END), 6u);
    WriteText(stream.Get(), "there!");  // overwrites and grows
    EXPECT_EQ(Seek(stream.Get(), -6, STREAM_SEEK_CUR), 6u);
    EXPECT_EQ(ReadText(stream.Get(), 20), "there!");
    // Writing past the end fills the gap with zeros.
    EXPECT_EQ(Seek(stream.Get(), 14, STREAM_SEEK_SET), 14u);
    WriteText(stream.Get(), "x");
    EXPECT_EQ(Seek(stream.Get(), 12, STREAM_SEEK_SET), 12u);
    // After there! the length is 12, so bytes 12 and 13 were never written and read back as zeros
    // ahead of the x at 14.
    EXPECT_EQ(ReadText(stream.Get(), 3), std::string("\0\0x", 3));
}

TEST(MemoryStream, RefusesBadSeeksAndSizes) {
    auto stream = NewStream();
    WriteText(stream.Get(), "abc");
    std::uint64_t position = 7;
    // Seeking before the start, by INT64_MIN from the current position, to INT64_MAX, or with the
    // unknown origin 3 is refused without writing position or moving the stream.
    EXPECT_EQ(stream->Seek(-4, STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(INT64_MIN, STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(INT64_MAX, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(0, 3, &position), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(Seek(stream.Get(), 0, STREAM_SEEK_CUR), 3u);  // unmoved
    // kMaxMemoryStreamSize is the limit: SetSize one past it is refused, and seeking exactly to it
    // is allowed, but a one-byte write there would pass it.
    EXPECT_EQ(stream->SetSize(kMaxMemoryStreamSize + 1), STG_E_MEDIUMFULL);
    ASSERT_EQ(stream->Seek(static_cast<std::int64_t>(kMaxMemoryStreamSize), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_MEDIUMFULL);
    EXPECT_EQ(stream->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream->Write(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
}

TEST(MemoryStream, SetSizeTruncatesAndExtendsWithoutMoving) {
    auto stream = NewStream();
    WriteText(stream.Get(), "abcdef");
    ASSERT_EQ(stream->SetSize(2), S_OK);
    // Truncating to 2 leaves the position at 6, beyond the new end.
    EXPECT_EQ(Seek(stream.Get(), 0, STREAM_SEEK_CUR), 6u);
    EXPECT_EQ(Seek(stream.Get(), 0, STREAM_SEEK_END), 2u);
    ASSERT_EQ(stream->SetSize(4), S_OK);
    EXPECT_EQ(Seek(stream.Get(), 0, STREAM_SEEK_SET), 0u);
    // Growing from 2 to 4 adds zero bytes, not the old c and d.
    EXPECT_EQ(ReadText(stream.Get(), 10), std::string("ab\0\0", 4));
}

TEST(MemoryStream, CopiesToAnotherStreamAndToItself) {
    auto source = NewStream();
    auto target = NewStream();
    WriteText(source.Get(), "0123456789");
    Seek(source.Get(), 2, STREAM_SEEK_SET);
    std::uint64_t read = 0, written = 0;
    // The copy starts at source position 2, so 5 bytes take 23456 and leave the source at 7.
    ASSERT_EQ(source->CopyTo(target.Get(), 5, &read, &written), S_OK);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(Seek(source.Get(), 0, STREAM_SEEK_CUR), 7u);
    Seek(target.Get(), 0, STREAM_SEEK_SET);
    EXPECT_EQ(ReadText(target.Get(), 20), "23456");
    // Onto itself: the bytes read are written at the advanced position.
    Seek(source.Get(), 0, STREAM_SEEK_SET);
    // UINT64_MAX stops at the end of the data: 10 bytes are read from 0, and because the shared
    // position is then 10 they are appended, doubling the content.
    ASSERT_EQ(source->CopyTo(source.Get(), UINT64_MAX, &read, &written), S_OK);
    EXPECT_EQ(read, 10u);
    Seek(source.Get(), 0, STREAM_SEEK_SET);
    EXPECT_EQ(ReadText(source.Get(), 30), "01234567890123456789");
    EXPECT_EQ(source->CopyTo(nullptr, 1, nullptr, nullptr), STG_E_INVALIDPOINTER);
}

TEST(MemoryStream, StatNamesTheTypeAndSize) {
    auto stream = NewStream();
    WriteText(stream.Get(), "12345");
    STATSTG record;
    // Fills the record with 0xAB so any field that Stat leaves unset fails the checks.
    std::memset(&record, 0xAB, sizeof record);
    ASSERT_EQ(stream->Stat(&record, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(record.type, STGTY_STREAM);
    EXPECT_EQ(record.cbSize, 5u);
    EXPECT_EQ(record.pwcsName, nullptr);
    EXPECT_EQ(stream->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
    IStream* clone = stream.Get();
    // Clone is not implemented and clears the output pointer rather than leaving its preset value.
    EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
}

TEST(MemoryStream, AnswersItsInterfacesAndCountsReferences) {
    auto stream = NewStream();
    for (const IID& iid : {IID_IUnknown, IID_ISequentialStream, IID_IStream}) {
        void* p = nullptr;
        ASSERT_EQ(stream->QueryInterface(iid, &p), S_OK);
        EXPECT_EQ(p, static_cast<void*>(stream.Get()));
        // Each successful query adds a reference; releasing it returns the count to the one held
        // by the ComPtr.
        EXPECT_EQ(stream->Release(), 1u);
    }
    void* p = stream.Get();
    EXPECT_EQ(stream->QueryInterface(IID_IStorage, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(CreateMemoryStream(nullptr), E_POINTER);
}

TEST(MemoryStream, LockedMemoryShowsTheBytesAndStaysPut) {
    auto stream = NewStream();
    WriteText(stream.Get(), "abc");
    HGLOBAL handle = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream.Get(), &handle), S_OK);
    ASSERT_NE(handle, nullptr);
    // The pointer stays valid while locked, so the writes that follow can be seen through it.
    const auto* bytes = static_cast<const char*>(GlobalLock(handle));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    // While locked, writes that fit the memory go through and show; growth beyond it is refused.
    Seek(stream.Get(), 0, STREAM_SEEK_SET);
    WriteText(stream.Get(), "xy");
    EXPECT_EQ(std::string(bytes, 3), "xyc");
    const std::vector<char> big(1 << 16, 'z');
    // A 64 KiB write would outgrow the locked memory, so it is refused, as is SetSize to that
    // length.
    EXPECT_EQ(stream->Write(big.data(), static_cast<ULONG>(big.size()), nullptr), STG_E_MEDIUMFULL);
    EXPECT_EQ(stream->SetSize(1 << 16), STG_E_MEDIUMFULL);
    EXPECT_EQ(GlobalLock(handle), bytes);  // a second lock
    EXPECT_NE(GlobalUnlock(handle), 0);   // one lock remains
    EXPECT_EQ(GlobalUnlock(handle), 0);
    EXPECT_EQ(GlobalUnlock(handle), 0);   // unbalanced unlocks change nothing
    // With every lock released the stream can grow again.
    EXPECT_EQ(stream->Write(big.data(), static_cast<ULONG>(big.size()), nullptr), S_OK);
}

TEST(MemoryStream, EmptyStreamLocksToValidMemory) {
    auto stream = NewStream();
    HGLOBAL handle = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream.Get(), &handle), S_OK);
    // Even an empty stream locks to a non-null pointer; a null handle locks to null.
    EXPECT_NE(GlobalLock(handle), nullptr);
    GlobalUnlock(handle);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(MemoryStream, OtherStreamsHaveNoHandle) {
    zar::test::UnseekableStream other;
    // Preset to a non-null value to show that a refusal still clears the handle.
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(&other);
    EXPECT_EQ(GetHGlobalFromStream(&other, &handle), E_INVALIDARG);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(GetHGlobalFromStream(nullptr, &handle), E_INVALIDARG);
}

}  // namespace
