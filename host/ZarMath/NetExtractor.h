#pragma once
// The common part of the library's extractors: reference counting, the data
// set, and the checks before an equivalent circuit is written.
#include <atomic>
#include <string>

#include "ZarMath/SampledNetwork.h"
#include "sdk/IKNetExtractor.h"

namespace zar::math {

class NetExtractor : public IKNetExtractor {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetFrequencies(int count, const double* frequencies) override;
    HRESULT SetYMatrix(int index, const KComplex* const* rows, int size) override;
    // Data that are incomplete or unusable are reported through the writer
    // (E_FAIL) and nothing is written.
    HRESULT WriteNetlist(IKNetlistWriter* writer, int level) override;

    static constexpr double kReciprocityTolerance = 1e-9;

protected:
    // Created with one reference, for the caller.
    explicit NetExtractor(std::string className) : m_className(std::move(className)) {}
    virtual ~NetExtractor() = default;

    // Writes the equivalent of a checked data set.
    virtual HRESULT Write(IKNetlistWriter& writer, const SampledNetwork& network) = 0;
    // Checks that the element is reciprocal (else Fail) and opens the
    // equivalent circuit's scope with the element's nodes as terminals 1..size.
    HRESULT BeginCircuit(IKNetlistWriter& writer, const SampledNetwork& network) const;
    // Reports "<class name>: text" through the writer; answers E_FAIL.
    HRESULT Fail(IKNetlistWriter& writer, const std::string& text) const;
    // Reports "<class name>: text" through the writer as a remark on what was written.
    void Remark(IKNetlistWriter& writer, const std::string& text) const;

private:
    std::atomic<ULONG> m_references{1};
    std::string m_className;
    SampledNetwork m_network;
};

}  // namespace zar::math
