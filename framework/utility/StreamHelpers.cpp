/*
 * Wraps IStream::Seek and IStorage::CreateStream, giving null streams fixed answers. GetStreamSize
 * combines the others: it saves the position, seeks to the end, reads that position as the size
 * and seeks back.
 */
#include "utility/StreamHelpers.h"

std::uint64_t GetStreamPosition(IStream* stream) {
    std::uint64_t position = 0;
    // A failed seek reads as position 0, which cannot be told from a real start.
    if (!stream || FAILED(stream->Seek(0, STREAM_SEEK_CUR, &position))) return 0;
    return position;
}

HRESULT SetStreamPosition(IStream* stream, std::uint64_t position) {
    if (!stream) return E_POINTER;
    // Positions beyond the signed range cannot be sought to.
    if (position > static_cast<std::uint64_t>(INT64_MAX)) return STG_E_INVALIDFUNCTION;
    return stream->Seek(static_cast<std::int64_t>(position), STREAM_SEEK_SET, nullptr);
}

HRESULT SeekStreamEnd(IStream* stream) {
    if (!stream) return E_POINTER;
    return stream->Seek(0, STREAM_SEEK_END, nullptr);
}

std::uint64_t GetStreamSize(IStream* stream) {
    const std::uint64_t position = GetStreamPosition(stream);
    // Results are ignored; with a null stream every step yields 0 or E_POINTER, so the size is 0.
    SeekStreamEnd(stream);
    const std::uint64_t size = GetStreamPosition(stream);
    SetStreamPosition(stream, position);
    return size;
}

HRESULT CreateStreamInStorage(IStorage* storage, const char16_t* name, IStream** stream) {
    if (!storage || !name) return E_INVALIDARG;
    return storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream);
}
