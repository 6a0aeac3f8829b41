#pragma once
// Streams on growable memory, the stand-in for streams on global memory: a
// stream owns one memory block, grows it as it is written, and frees it with
// its last Release. The block is reachable through a handle, and locking the
// handle gives the stream's bytes from position 0.
#include "platform/api.h"
#include "platform/storage.h"

struct GlobalMemoryBlock;
using HGLOBAL = GlobalMemoryBlock*;

// A stream's size never exceeds this: sizes and offsets stay 32-bit, as the
// callers that take a stream's size expect.
inline constexpr std::uint64_t kMaxMemoryStreamSize = 0xFFFFFFFFu;

// A new empty stream at position 0 with one reference for the caller;
// E_OUTOFMEMORY when it cannot be allocated.
ZAR_API HRESULT CreateMemoryStream(IStream** stream);

// The block behind a stream of CreateMemoryStream; E_INVALIDARG for any other stream.
ZAR_API HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* handle);

// Locks the block and returns its bytes (null for a null handle). While a
// block is locked its stream refuses to grow beyond the memory it already
// has (STG_E_MEDIUMFULL), so that the locked pointer stays valid.
ZAR_API void* GlobalLock(HGLOBAL handle);
// Ends one lock; nonzero while other locks remain.
ZAR_API BOOL GlobalUnlock(HGLOBAL handle);
