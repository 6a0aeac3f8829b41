/*
 * Selects one parameter set of a parameter array by binning values. SetNumValues and SetValue fill
 * the values. SelectParameterSet scans the array for bound pairs and the set count, then picks the
 * first row whose bounds hold every value. Each failure stores its text for GetLastError and
 * answers E_FAIL, and exceptions from sizing or selection become such failures.
 */
#include "Simulate/KBinnedParameters.h"

#include <cstdio>
#include <exception>

#include "Simulate/KParamArray.h"
#include "platform/text.h"

namespace {

// One piece of a message, formatted into 128 characters at most.
template <class... Args>
std::string Piece(const char* format, Args... arguments) {
    char buffer[128];
    // snprintf cuts longer text to 127 characters and always terminates the buffer.
    std::snprintf(buffer, sizeof buffer, format, arguments...);
    return buffer;
}

std::string ItemName(KParameterData& item) {
    const char16_t* name = nullptr;
    item.GetName(&name);
    return Utf16ToUtf8(WideView(name));
}

}  // namespace

HRESULT KBinnedParameters::Fail(std::string text) {
    m_lastError = std::move(text);
    return E_FAIL;
}

HRESULT KBinnedParameters::SetNumValues(int count) {
    if (count < 0) return Fail("Binning value count out of range");
    // The same count keeps the current values; a new count resets them all to 0.
    if (static_cast<std::size_t>(count) == m_values.size()) return S_OK;
    try {
        // Built first and then swapped, so an allocation failure leaves the old values in place.
        std::vector<double>(static_cast<std::size_t>(count), 0.0).swap(m_values);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return S_OK;
}

HRESULT KBinnedParameters::SetValue(int index, double value) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_values.size())
        return Fail("Binning parameter index out of range");
    m_values[static_cast<std::size_t>(index)] = value;
    return S_OK;
}

HRESULT KBinnedParameters::GetSelectedSet(int* set) {
    if (!set) return E_POINTER;
    *set = m_selectedSet;
    return S_OK;
}

HRESULT KBinnedParameters::GetLastError(const char** text) {
    if (!text) return E_POINTER;
    *text = m_lastError.c_str();
    return S_OK;
}

HRESULT KBinnedParameters::SelectParameterSet() {
    try {
        return Select();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

HRESULT KBinnedParameters::Select() {
    const int n = static_cast<int>(m_values.size());
    // With no values nothing is selected, and the previously selected set remains.
    if (n <= 0) return S_OK;

    std::vector<KParameterData*> bounds;
    int sets = 1;
    bool setsFixed = false;
    for (int i = 0; i < m_array.Count(); ++i) {
        KParameterData* item = m_array.GetAt(i);
        if (!item) continue;
        unsigned flags = 0;
        // Any item flagged Binning is a bound, whatever its type; the set-count check below is
        // separate.
        if (SUCCEEDED(item->GetFlags(&flags)) && (flags & IKParamDef::Binning)) bounds.push_back(item);
        int type = IKParamDef::Terminator;
        int rows = 1;
        // Only real vectors with more than one row fix the set count. The first one sets it and
        // each later one must match, so 4 rows followed by 3 rows fails.
        if (FAILED(item->GetType(&type)) || type != IKParamDef::RealVector || FAILED(item->GetNumRows(&rows)) ||
            rows == 1)
            continue;
        if (!setsFixed) {
            sets = rows;
            setsFixed = true;
        } else if (rows != sets) {
            return Fail(Piece("Parameter '%s' length is %d, must be %d", ItemName(*item).c_str(), rows, sets));
        }
    }
    // Each value needs a lower and an upper bound, taken as consecutive bound items in array
    // order.
    if (static_cast<int>(bounds.size()) != 2 * n)
        return Fail(Piece("Found %d binning parameters, expected %d", static_cast<int>(bounds.size()), n));

    for (int set = 0; set < sets; ++set) {
        // Every bound is read at the candidate set's row in column 0.
        const KIndex row{set, 0};
        bool matches = true;
        for (int p = 0; p < n && matches; ++p) {
            double lower = 0.0, upper = 0.0;
            const double value = m_values[static_cast<std::size_t>(p)];
            // A bound that cannot be read as real matches nothing.
            matches = SUCCEEDED(bounds[2 * p]->GetReal(&row, &lower)) &&
                      SUCCEEDED(bounds[2 * p + 1]->GetReal(&row, &upper)) && lower <= value && value < upper;
        }
        if (matches) {
            m_selectedSet = set;
            return S_OK;
        }
    }
    // No row matched. The message lists every value, so values 1 and 2.5 give "( 1 2.5 )".
    std::string text = "No parameter sets match the constraints ( ";
    for (double value : m_values) text += Piece("%g ", value);
    return Fail(text + ")");
}
