#include "simulator/Sweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zar::host {

double ParseEngineeringNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) throw std::invalid_argument("not a number: '" + text + "'");
    std::string suffix(end);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, double> kScales[] = {{"meg", 1e6}, {"f", 1e-15}, {"p", 1e-12},
                                                            {"n", 1e-9},   {"u", 1e-6},  {"m", 1e-3},
                                                            {"k", 1e3},    {"g", 1e9},   {"t", 1e12}};
    double scale = 1.0;
    for (const auto& [name, factor] : kScales) {
        const std::string prefix(name);
        if (suffix.compare(0, prefix.size(), prefix) == 0) {
            scale = factor;
            suffix.erase(0, prefix.size());
            break;
        }
    }
    // What follows may only be a unit word (letters), as in "1GHz".
    if (!std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isalpha(c); }))
        throw std::invalid_argument("not a number: '" + text + "'");
    const double result = value * scale;
    if (!std::isfinite(result)) throw std::invalid_argument("not a finite number: '" + text + "'");
    return result;
}

std::vector<double> Sweep::ParseFrequencies(const std::string& text) {
    const auto first = text.find(':');
    if (first == std::string::npos) {
        const double f = ParseEngineeringNumber(text);
        if (f < 0) throw std::invalid_argument("a frequency cannot be negative: '" + text + "'");
        return {f};
    }
    const auto second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        throw std::invalid_argument("a frequency sweep is START:STOP:POINTS, not '" + text + "'");
    const double start = ParseEngineeringNumber(text.substr(0, first));
    const double stop = ParseEngineeringNumber(text.substr(first + 1, second - first - 1));
    const std::string pointsText = text.substr(second + 1);
    char* end = nullptr;
    const long points = std::strtol(pointsText.c_str(), &end, 10);
    if (pointsText.empty() || *end != '\0' || points < 1 || points > 1000000)
        throw std::invalid_argument("the number of sweep points must be 1 to 1000000, not '" + pointsText + "'");
    if (start < 0 || stop < 0) throw std::invalid_argument("a frequency cannot be negative: '" + text + "'");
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
