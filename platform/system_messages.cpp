/*
 * Serves FormatMessageA-style lookups from a fixed table of system message texts. A call scans
 * kMessages for the requested code and either copies the text into the caller's buffer or copies
 * it into a new malloc'd block whose pointer is written through buffer. LocalFree releases such a
 * block with free, so a block from ALLOCATE_BUFFER mode must go back through LocalFree and no
 * other allocator.
 */
#include "platform/system_messages.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// One table row; the view's size leaves out any terminator, so each copy adds its own '\0'.
struct Message {
    DWORD code;
    std::string_view text;
};

// The codes this platform's components answer, with the system's texts.
constexpr Message kMessages[] = {
    {0x00000000u, "The operation completed successfully.\r\n"},
    {0x00000001u, "Incorrect function.\r\n"},
    {0x00000002u, "The system cannot find the file specified.\r\n"},
    {0x00000003u, "The system cannot find the path specified.\r\n"},
    {0x00000005u, "Access is denied.\r\n"},
    {0x00000008u, "Not enough memory resources are available to process this command.\r\n"},
    {0x0000000Eu, "Not enough memory resources are available to complete this operation.\r\n"},
    {0x00000057u, "The parameter is incorrect.\r\n"},
    {0x0000007Eu, "The specified module could not be found.\r\n"},
    {0x0000007Fu, "The specified procedure could not be found.\r\n"},
    {0x80004001u, "Not implemented\r\n"},
    {0x80004002u, "No such interface supported\r\n"},
    {0x80004003u, "Invalid pointer\r\n"},
    {0x80004005u, "Unspecified error\r\n"},
    {0x8000FFFFu, "Catastrophic failure\r\n"},
    {0x80040110u, "Class does not support aggregation (or class object is remote)\r\n"},
    {0x8007000Eu, "Not enough memory resources are available to complete this operation.\r\n"},
    {0x80070057u, "The parameter is incorrect.\r\n"},
};

}  // namespace

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
    // Without FROM_SYSTEM, or with a null buffer, the call answers 0 before any lookup.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) return 0;
    for (const Message& message : kMessages) {
        if (message.code != messageId) continue;
        const std::size_t length = message.text.size();
        if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
            // One extra byte for the terminator, which the returned length does not count: "Access
            // is denied.\r\n" allocates 20 bytes and returns 19.
            char* text = static_cast<char*>(std::malloc(length + 1));
            if (!text) return 0;
            std::memcpy(text, message.text.data(), length);
            text[length] = '\0';
            *reinterpret_cast<char**>(buffer) = text;
        } else {
            // size must count the terminator, so a 19-character text fails with size 19 and fits
            // with size 20; on failure nothing is written.
            if (size <= length) return 0;
            std::memcpy(buffer, message.text.data(), length);
            buffer[length] = '\0';
        }
        return static_cast<DWORD>(length);
    }
    // A code missing from the table writes nothing and answers 0.
    return 0;
}

// Always answers null; free does nothing with a null pointer.
void* LocalFree(void* memory) {
    std::free(memory);
    return nullptr;
}
