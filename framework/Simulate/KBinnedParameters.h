#pragma once
// The binned-set selection of a parameter array. Binning parameters are the
// items whose definition carries IKParamDef::Binning; in array order they
// pair up as (lower, upper) bounds of one binning value each. A real vector
// of S rows describes S parameter sets, one per row; a single value holds for
// every set. The selected set is the first whose bounds hold all values:
// lower <= value < upper.
#include <string>
#include <vector>

#include "sdk/IKBinnedParameters.h"

class KParamArray;

// The part of a KParamArray that answers IKBinnedParameters; its IUnknown
// operations are the array's.
class KBinnedParameters : public IKBinnedParameters {
public:
    explicit KBinnedParameters(KParamArray& array) : m_array(array) {}
    KBinnedParameters(const KBinnedParameters&) = delete;
    KBinnedParameters& operator=(const KBinnedParameters&) = delete;

    // Starts every value at 0.
    HRESULT SetNumValues(int count) override;
    HRESULT SetValue(int index, double value) override;
    HRESULT SelectParameterSet() override;
    HRESULT GetSelectedSet(int* set) override;
    HRESULT GetLastError(const char** text) override;

protected:
    ~KBinnedParameters() = default;

private:
    HRESULT Fail(std::string text);
    HRESULT Select();

    std::vector<double> m_values;
    int m_selectedSet = 0;
    std::string m_lastError;
    KParamArray& m_array;
};
