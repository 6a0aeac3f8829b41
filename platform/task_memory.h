#pragma once
// COM task memory: blocks that one module allocates and another frees.
#include <cstddef>

#include "platform/api.h"

ZAR_API void* CoTaskMemAlloc(std::size_t bytes);
ZAR_API void* CoTaskMemRealloc(void* block, std::size_t bytes);
ZAR_API void CoTaskMemFree(void* block);
