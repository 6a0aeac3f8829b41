/*
 * Windows scalar aliases with fixed widths, and HRESULT codes. HRESULT is a signed 32-bit value,
 * so any code with the high bit set is negative. That sign is all that SUCCEEDED and FAILED test.
 */
#pragma once
// The Windows scalar types and result codes that the simulator's interfaces use.
#include <cstddef>
#include <cstdint>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using BYTE = std::uint8_t;
using HMODULE = void*;
using HWND = void*;
using FARPROC = void (*)();

// Converts the unsigned hex form to the signed type; 0x80004005u becomes -2147467259.
constexpr HRESULT MakeHresult(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003u);
constexpr HRESULT E_ABORT = MakeHresult(0x80004004u);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110u);
constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002u);

// S_FALSE (1) also counts as success, so a SUCCEEDED test treats it like S_OK; callers that need
// the difference must compare with S_OK.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr std::size_t MAX_PATH = 260;
