#pragma once
// Positions and sizes of streams, and streams created in storages.
#include <cstdint>

#include "platform/storage.h"

// The current position; 0 when the stream cannot tell (or is null).
std::uint64_t GetStreamPosition(IStream* stream);
// Seeks to position from the start; the seek's result.
HRESULT SetStreamPosition(IStream* stream, std::uint64_t position);
inline HRESULT RewindStream(IStream* stream) { return SetStreamPosition(stream, 0); }
// Seeks to the end; the seek's result.
HRESULT SeekStreamEnd(IStream* stream);
// The size in bytes; the position is left where it was.
std::uint64_t GetStreamSize(IStream* stream);

// Creates (or replaces) the stream name in storage, exclusive and read-write;
// E_INVALIDARG without a call when storage or name is null.
HRESULT CreateStreamInStorage(IStorage* storage, const char16_t* name, IStream** stream);
