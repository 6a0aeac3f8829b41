#pragma once
// The system's message texts for error codes: HRESULT codes and the
// operating system's own error numbers, looked up as Windows' FormatMessageA
// does for FORMAT_MESSAGE_FROM_SYSTEM. Texts end in "\r\n", as the system's do.
#include "platform/api.h"
#include "platform/types.h"

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;

// Only FORMAT_MESSAGE_FROM_SYSTEM is served (source and arguments are not
// used). With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is a char** that
// receives a text to free with LocalFree; otherwise the text is copied into
// buffer, size characters with the terminator. The text's length, or 0 (and
// nothing allocated or written) when the code has no message or the buffer
// is too small.
ZAR_API DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer,
                             DWORD size, void* arguments);
// Frees a buffer that FormatMessageA allocated; answers null.
ZAR_API void* LocalFree(void* memory);
