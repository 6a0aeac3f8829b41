/*
 * Implements the reference counting and the checks that every extractor shares. SetFrequencies and
 * SetYMatrix fill the SampledNetwork. WriteNetlist rejects the data set with its Problem text, or
 * else calls the subclass's Write, which calls BeginCircuit before writing elements. Fail and
 * Remark prefix each message with the class name.
 */
#include "ZarMath/NetExtractor.h"

#include <numeric>
#include <vector>

#include "sdk/IKNetlistWriter.h"

namespace zar::math {

HRESULT NetExtractor::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IKNetExtractor) {
        *ppvObject = static_cast<IKNetExtractor*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG NetExtractor::AddRef() { return ++m_references; }

// The count starts at 1 for the caller, and the object deletes itself at zero. `left` comes from
// the decrement itself, so a concurrent change is not read back.
ULONG NetExtractor::Release() {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
}

HRESULT NetExtractor::SetFrequencies(int count, const double* frequencies) {
    return m_network.SetFrequencies(count, frequencies);
}

HRESULT NetExtractor::SetYMatrix(int index, const KComplex* const* rows, int size) {
    return m_network.SetMatrix(index, rows, size);
}

// The extraction level is not used.
HRESULT NetExtractor::WriteNetlist(IKNetlistWriter* writer, int /*level*/) {
    if (!writer) return E_POINTER;
    const std::string problem = m_network.Problem();
    if (!problem.empty()) return Fail(*writer, problem);
    return Write(*writer, m_network);
}

HRESULT NetExtractor::BeginCircuit(IKNetlistWriter& writer, const SampledNetwork& network) const {
    const std::string reciprocity = network.ReciprocityProblem(kReciprocityTolerance);
    if (!reciprocity.empty()) return Fail(writer, reciprocity);
    // Terminals are numbered 1..size, matching the node indices from MeshBranches; ground is 0.
    std::vector<int> terminals(static_cast<std::size_t>(network.Size()));
    std::iota(terminals.begin(), terminals.end(), 1);
    return writer.SetExternalNodes(network.Size(), terminals.data());
}

HRESULT NetExtractor::Fail(IKNetlistWriter& writer, const std::string& text) const {
    Remark(writer, text);
    return E_FAIL;
}

void NetExtractor::Remark(IKNetlistWriter& writer, const std::string& text) const {
    writer.ReportError((m_className + ": " + text).c_str());
}

}  // namespace zar::math
