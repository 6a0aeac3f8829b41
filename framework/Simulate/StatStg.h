#pragma once
// Element records (STATSTG) whose names live in task memory.
#include "platform/storage.h"

// Copies the terminated UTF-16 text source, terminator included, into
// destination, which has room for it.
void CopyWideChars(char16_t* destination, const char16_t* source);
// A task-memory copy of a terminated text; null for null text or when memory cannot be had.
char16_t* CopyToTaskMemory(const char16_t* text);

// Frees the record's name and zeroes the record.
void ClearStatStg(STATSTG* record);
// The record with its own copy of the name; E_OUTOFMEMORY (and no name) when
// the name cannot be copied.
HRESULT CopyStatStg(STATSTG* destination, const STATSTG* source);
