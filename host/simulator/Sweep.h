#pragma once
// The simulator's sweep over frequency, handed to every model's Initialize.
#include <string>
#include <vector>

#include "sdk/IKSweep.h"

namespace zar::host {

class Sweep final : public IKSweep {
public:
    explicit Sweep(std::vector<double> frequencies) : m_frequencies(std::move(frequencies)) {}

    // "START:STOP:POINTS" (linear) or a single frequency, each written as
    // FrequencyText.h reads it ("1G:2GHz:11"). A sweep rises: STOP above
    // START, or STOP equal to START with one point. Throws
    // std::invalid_argument with a message that says how to write it.
    static std::vector<double> ParseFrequencies(const std::string& text);
    // points (>= 1) values from start to stop in equal steps: start + k·step,
    // the step formed so that it stays finite for any finite ends, the last
    // value stop itself. Throws std::invalid_argument when an end is not
    // finite.
    static std::vector<double> LinearPoints(double start, double stop, long points);

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetNumbFreqs(int* count) override;
    HRESULT GetFrequency(const KIndex* point, double* frequency) override;
    // 0 from construction until MarkSetUp: the models have not seen these points yet.
    int IsUnchanged() override { return m_setUp ? 1 : 0; }
    void MarkSetUp() { m_setUp = true; }

    const std::vector<double>& Frequencies() const { return m_frequencies; }

private:
    std::vector<double> m_frequencies;
    bool m_setUp = false;
};

}  // namespace zar::host
