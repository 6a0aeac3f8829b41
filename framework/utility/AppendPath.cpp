/*
 * Builds folder/name in a bounded buffer: folder is copied in unless destination already is
 * folder, a '/' follows a non-empty folder lacking one, and name fills the remaining room.
 */
#include "utility/AppendPath.h"

#include <cstring>

void AppendPath(char* destination, int size, const char* folder, const char* name) {
    if (!destination || size < 1) return;
    const std::size_t last = static_cast<std::size_t>(size) - 1;
    if (destination != folder) {
        const std::size_t n = folder ? strnlen(folder, last) : 0;
        if (n > 0) std::memmove(destination, folder, n);
        destination[n] = '\0';
    }
    // Terminating the last slot first keeps strlen inside the buffer even when destination is
    // folder itself.
    destination[last] = '\0';
    std::size_t length = std::strlen(destination);
    if (length >= last) return;
    if (length > 0 && destination[length - 1] != '\\' && destination[length - 1] != '/') {
        destination[length++] = '/';
        destination[length] = '\0';
    }
    const std::size_t room = last - length;
    const std::size_t n = name ? strnlen(name, room) : 0;
    if (n > 0) std::memcpy(destination + length, name, n);
    destination[length + n] = '\0';
}
