/*
 * Copies UTF-16 names into COM task memory so each STATSTG record owns its own name, and frees
 * that name when a record is cleared.
 */
#include "Simulate/StatStg.h"

#include "platform/task_memory.h"
#include "platform/text.h"

void CopyWideChars(char16_t* destination, const char16_t* source) {
    while ((*destination++ = *source++) != u'\0') {
    }
}

char16_t* CopyToTaskMemory(const char16_t* text) {
    if (!text) return nullptr;
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((WideLength(text) + 1) * sizeof(char16_t)));
    if (copy) CopyWideChars(copy, text);
    return copy;
}

void ClearStatStg(STATSTG* record) {
    CoTaskMemFree(record->pwcsName);
    *record = STATSTG{};
}

HRESULT CopyStatStg(STATSTG* destination, const STATSTG* source) {
    *destination = *source;
    // A nameless record is copied as it is. Otherwise the name pointer copied from source is
    // replaced at once, so the two records never share a name.
    if (!source->pwcsName) return S_OK;
    destination->pwcsName = CopyToTaskMemory(source->pwcsName);
    return destination->pwcsName ? S_OK : E_OUTOFMEMORY;
}
