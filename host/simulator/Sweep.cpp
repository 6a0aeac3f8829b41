#include "simulator/Sweep.h"

#include "simulator/ParameterValueParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace zar::host {

namespace {
// A frequency: an engineering number, optionally followed by "Hz".
double ParseFrequency(std::string text) {
    if (text.size() > 2) {
        std::string unit = text.substr(text.size() - 2);
        std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
        if (unit == "hz") text.resize(text.size() - 2);
    }
    const std::optional<double> value = ParseEngineeringNumber(text);
    if (!value) throw std::invalid_argument("not a frequency: '" + text + "'");
    if (*value < 0) throw std::invalid_argument("a frequency cannot be negative: '" + text + "'");
    return *value;
}
}  // namespace

std::vector<double> Sweep::ParseFrequencies(const std::string& text) {
    const auto first = text.find(':');
    if (first == std::string::npos) {
        return {ParseFrequency(text)};
    }
    const auto second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        throw std::invalid_argument("a frequency sweep is START:STOP:POINTS, not '" + text + "'");
    const double start = ParseFrequency(text.substr(0, first));
    const double stop = ParseFrequency(text.substr(first + 1, second - first - 1));
    const std::string pointsText = text.substr(second + 1);
    char* end = nullptr;
    const long points = std::strtol(pointsText.c_str(), &end, 10);
    if (pointsText.empty() || *end != '\0' || points < 1 || points > 1000000)
        throw std::invalid_argument("the number of sweep points must be 1 to 1000000, not '" + pointsText + "'");
    std::vector<double> frequencies(static_cast<std::size_t>(points));
    for (long k = 0; k < points; ++k)
        frequencies[k] = points == 1 ? start : start + (stop - start) * static_cast<double>(k) / (points - 1);
    return frequencies;
}

HRESULT Sweep::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IKSweep || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKSweep*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT Sweep::GetNumbFreqs(int* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int>(m_frequencies.size());
    return S_OK;
}

HRESULT Sweep::GetFrequency(const KIndex* point, double* frequency) {
    if (!point || !frequency) return E_POINTER;
    if (point->row < 0 || static_cast<std::size_t>(point->row) >= m_frequencies.size()) return E_INVALIDARG;
    *frequency = m_frequencies[point->row];
    return S_OK;
}

}  // namespace zar::host
