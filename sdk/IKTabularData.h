#pragma once
// A data table that the simulator read from a file: rows of numbers under
// column headers. Rows and columns count from 0; every operation answers
// S_OK on success.
#include "platform/unknown.h"

struct IKTabularData : IUnknown {
    virtual HRESULT GetNumberRows(int* rows) = 0;
    virtual HRESULT GetNumberCols(int* cols) = 0;
    virtual HRESULT GetValue(int row, int col, double* value) = 0;
    // Slots that the plug-ins do not call.
    virtual HRESULT Unused1(void* argument) = 0;
    virtual HRESULT Unused2(void* argument) = 0;
    // The texts of a column's header, owned by the table: the keyword (such
    // as "RE" or "MAG"), the unit multiplier (such as "k" or "dBm") and the
    // unit (such as "Ohm"), each possibly empty. reserved is set to 0.
    virtual HRESULT GetColumnHeader(int col, int* reserved, const char16_t** keyword, const char16_t** multiplier,
                                    const char16_t** unit) = 0;

protected:
    ~IKTabularData() = default;
};
inline constexpr IID IID_IKTabularData = MakeGuid("EE4D05C1-7BED-11D2-9CDA-00A0C982B3B6");
