/*
 * Sweep holds a fixed list of frequencies and hands it to models through the IKSweep interface.
 * ParseFrequencies turns command text into that list, using LinearPoints for equal steps. It
 * rejects downward sweeps, repeated frequencies, a one-point span and sweeps denser than the
 * numbers allow. MarkSetUp makes IsUnchanged report 1 once the models have been set up.
 */
#include "simulator/Sweep.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "simulator/FrequencyText.h"

namespace zar::host {

std::vector<double> Sweep::ParseFrequencies(const std::string& text) {
    const auto first = text.find(':');
    // Text without a colon is a single frequency.
    if (first == std::string::npos) return {ParseFrequency(text)};
    const auto second = text.find(':', first + 1);
    // Exactly two colons are required: "1G:2G" and "1:2:3:4" are both rejected.
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        throw std::invalid_argument("a frequency sweep is START:STOP:POINTS, not '" + text + "'");
    const std::string startText = text.substr(0, first), stopText = text.substr(first + 1, second - first - 1);
    const double start = ParseFrequency(startText);
    const double stop = ParseFrequency(stopText);
    const std::string pointsText = text.substr(second + 1);
    char* end = nullptr;
    const long points = std::strtol(pointsText.c_str(), &end, 10);
    // The count must parse completely as a decimal in 1..1000000, so "", "10x" and "0" fail.
    if (pointsText.empty() || *end != '\0' || points < 1 || points > 1000000)
        throw std::invalid_argument("the number of sweep points must be 1 to 1000000, not '" + pointsText + "'");
    // Every frequency once, in increasing order, as Touchstone readers need them.
    const std::string quoted = "'" + text + "'";
    if (stop < start)
        throw std::invalid_argument("the sweep " + quoted + " runs downward; a sweep rises from START to STOP: " +
                                    "write '" + stopText + ":" + startText + ":" + pointsText + "'");
    // Together with the checks around it: STOP may equal START only with one point, and one point
    // only when they are equal. "1G:1G:1" gives {1e9}, while "1G:2G:1" fails.
    if (points > 1 && stop == start)
        throw std::invalid_argument("the sweep " + quoted + " repeats one frequency: write '" + startText +
                                    "' for that frequency alone, or a STOP above START");
    if (points == 1 && stop != start)
        throw std::invalid_argument("the sweep " + quoted + " has one point and would drop STOP: write '" +
                                    startText + "' for START alone, or '" + startText + ":" + stopText +
                                    ":2' for both ends");
    const std::vector<double> frequencies = LinearPoints(start, stop, points);
    // Too many points make neighbours round to the same double. For start 1, stop 1+2⁻⁵², three
    // points, the middle 1+2⁻⁵³ rounds to 1 and is rejected.
    for (long k = 1; k < points; ++k)
        if (!(frequencies[k] > frequencies[k - 1]))
            throw std::invalid_argument("the sweep " + quoted + " has more points than there are numbers from " +
                                        startText + " to " + stopText + ": use fewer points");
    return frequencies;
}

std::vector<double> Sweep::LinearPoints(double start, double stop, long points) {
    if (!std::isfinite(start) || !std::isfinite(stop))
        throw std::invalid_argument("a sweep runs between finite values");
    // Prefilling with start makes one point return {start}.
    std::vector<double> values(static_cast<std::size_t>(points), start);
    if (points == 1) return values;
    const double intervals = static_cast<double>(points - 1);
    // stop - start overflows for ends of opposite sign near the largest
    // number: there the sweep is formed from the halved ends, which keeps
    // the span and every partial sum finite (halving and doubling are exact
    // at that size, so the points are the same as those formed directly).
    const double scale = std::isfinite(stop - start) ? 1.0 : 0.5;
    const double step = (stop * scale - start * scale) / intervals;
    for (long k = 1; k < points - 1; ++k)
        values[static_cast<std::size_t>(k)] = (start * scale + static_cast<double>(k) * step) / scale;
    // The last value is set to stop itself, so rounding in the step cannot miss it.
    values.back() = stop;
    return values;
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
    // Only the row is checked and used; the column is ignored.
    if (point->row < 0 || static_cast<std::size_t>(point->row) >= m_frequencies.size()) return E_INVALIDARG;
    *frequency = m_frequencies[point->row];
    return S_OK;
}

}  // namespace zar::host
