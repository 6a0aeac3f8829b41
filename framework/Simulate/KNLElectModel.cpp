/*
 * Implements the state shared by nonlinear leaf models. The constructor sizes the DC guesses to
 * the branch count, filled with DBL_MAX. SetAnalysis stores the number of time samples and clears
 * the report state. Each evaluation entry reports an assertion and answers E_NOTIMPL unless a
 * derived model overrides it. For operating-point reports, SetOpPointName and SetOpPointTarget
 * store a name, a record and a branch map; GetOpPointBranchName then maps a branch through them to
 * the record's branch name, prefixed with the report name unless that name starts with '^'.
 */
#include "Simulate/KNLElectModel.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <stdexcept>

#include "Math/MaxDepVar.h"
#include "Simulate/TBaseException.h"
#include "utility/ReportAssertion.h"
#include "utility/WideText.h"

namespace {
constexpr char kUnit[] = "model_nl";

HRESULT NotImplemented(int line) {
    // The caller passes its own line, so the report points at the entry that was called.
    ReportAssertion("Non-implemeted function called", kUnit, line, nullptr);
    return E_NOTIMPL;
}

template <class T, class V>
HRESULT Answer(T* out, V value) {
    // A null out pointer is reported by KCHECK and answered with E_POINTER; nothing is written.
    if (!KCHECK(out, "CF", kUnit)) return E_POINTER;
    *out = value;
    return S_OK;
}
}  // namespace

KNLElectModel::KNLElectModel(int kind, int nBranches, bool flag)
    : m_kind(kind),
      m_nBranches(nBranches),
      m_flag(flag),
      m_dcGuesses(static_cast<std::size_t>(std::max(nBranches, 0)), DBL_MAX) {}

KNLElectModel::~KNLElectModel() {
    if (m_reportTarget) m_reportTarget->Release();
}

HRESULT KNLElectModel::QueryInterface(REFIID iid, void** ppvObject) {
    return RunGuarded(" in QueryInterface", [&]() -> HRESULT {
        if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", kUnit)) return E_POINTER;
        if (iid == IID_IKElectModel || iid == IID_IUnknown) {
            *ppvObject = static_cast<IKElectModel*>(this);
        } else if (iid == IID_IKNLElectModel || iid == IID_IKNLElectModel2) {
            *ppvObject = static_cast<IKNLElectModel2*>(this);
        } else if (iid == IID_IKNLElectNoiseModel) {
            *ppvObject = static_cast<IKNLElectNoiseModel*>(this);
        } else if (iid == IID_IKReportOpPoint) {
            *ppvObject = static_cast<IKReportOpPoint*>(this);
        } else {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    });
}

void KNLElectModel::CheckBranchCapacity() const {
    // Only a count above MAX_DEP_VAR throws. A count equal to it is accepted.
    if (m_nBranches > MAX_DEP_VAR)
        throw TEvalError(("The model has " + std::to_string(m_nBranches) +
                          " branches; derivatives can be taken with respect to at most " +
                          std::to_string(MAX_DEP_VAR) + " branch voltages")
                             .c_str());
}

bool KNLElectModel::HasArray(const void* array) const {
    // A null array passes only when there are no time samples (m_nTime of zero or less).
    const bool arrayGiven = array || m_nTime <= 0;
    return KCHECK(arrayGiven, "CF", kUnit);
}

void KNLElectModel::ThrowNoHigherOrder() { throw std::runtime_error("Model can't extract higher order than linear"); }

HRESULT KNLElectModel::SetAnalysis(int nTime, int second, int third) {
    // A negative count is rejected and the previous settings stay; zero is accepted.
    if (nTime < 0) return E_INVALIDARG;
    m_nTime = nTime;
    m_analysisSecond = second;
    m_analysisThird = third;
    // A new analysis starts outside any operating-point report.
    m_reportState = 0;
    return S_OK;
}

HRESULT KNLElectModel::CalcBranchCurrent(int, double**, double*) { return NotImplemented(__LINE__); }
HRESULT KNLElectModel::CalcBranchCurrentDerivs(int, double**, double**) { return NotImplemented(__LINE__); }
HRESULT KNLElectModel::CalcBranchCharge(int, double**, double*) { return NotImplemented(__LINE__); }
HRESULT KNLElectModel::CalcBranchChargeDerivs(int, double**, double**) { return NotImplemented(__LINE__); }
HRESULT KNLElectModel::CalcBranchCurrentDerivsN(int, int, double**, double**) { return NotImplemented(__LINE__); }
HRESULT KNLElectModel::CalcBranchChargeDerivsN(int, int, double**, double**) { return NotImplemented(__LINE__); }

HRESULT KNLElectModel::GetKind(int* kind) { return Answer(kind, m_kind); }
HRESULT KNLElectModel::GetNumberBranches(int* count) { return Answer(count, m_nBranches); }
HRESULT KNLElectModel::GetNumTimePoints(int* count) { return Answer(count, m_nTime); }
HRESULT KNLElectModel::GetAnalysisArg3(int* value) { return Answer(value, m_analysisThird); }

// The simulator sizes its array by the branch count, whatever number of
// guesses was last set: exactly that many values go out, DBL_MAX (no guess)
// where none was set.
HRESULT KNLElectModel::GetDCGuess(double* guesses) {
    if (!KCHECK(guesses, "CF", kUnit)) return E_POINTER;
    for (int b = 0; b < m_nBranches; ++b)
        guesses[b] = b < static_cast<int>(m_dcGuesses.size()) ? m_dcGuesses[b] : DBL_MAX;
    return S_OK;
}

HRESULT KNLElectModel::SetDCGuessValue(double guess) {
    m_dcGuessValue = guess;
    return S_OK;
}

HRESULT KNLElectModel::SetScaleFactor(double factor) {
    m_scaleFactor = factor;
    return S_OK;
}

HRESULT KNLElectModel::SetDCGuess(int count, const double* values) {
    return RunGuarded(" while setting the DC guesses", [&]() -> HRESULT {
        if (count < 1) return E_INVALIDARG;
        if (!KCHECK(values, "CF", kUnit)) return E_POINTER;
        // The whole list is replaced, so its length may differ from the branch count. The first
        // value also becomes the single guess value.
        m_dcGuesses.assign(values, values + count);
        m_dcGuessValue = values[0];
        return S_OK;
    });
}

HRESULT KNLElectModel::GetNumNoiseSources(int* count) { return Answer(count, 0); }

HRESULT KNLElectModel::CalcNoise(int, int, double**, int, double*, double*, double*) { return S_OK; }

HRESULT KNLElectModel::BeginOpPointReport(int state) {
    // Without a report name, the state stays 0 and S_FALSE is returned.
    m_reportState = m_hasReportName ? state : 0;
    return m_hasReportName ? S_OK : S_FALSE;
}

HRESULT KNLElectModel::EndOpPointReport() {
    m_reportState = 0;
    return S_OK;
}

HRESULT KNLElectModel::SetOpPointName(const char* name) {
    return RunGuarded(" in the operating point report", [&]() -> HRESULT {
        // A null name means "no name", and GetOpPointBranchName then answers S_FALSE. An empty
        // string still counts as a name.
        m_hasReportName = name != nullptr;
        m_reportName = name ? name : "";
        return S_OK;
    });
}

HRESULT KNLElectModel::SetOpPointTarget(IKElementRecord* target, const int* map, int mapSize) {
    return RunGuarded(" in the operating point report", [&]() -> HRESULT {
        // A null map keeps the previous map. A map shorter than the branch count is reported but
        // still stored.
        if (map) {
            if (mapSize < 0) return E_INVALIDARG;
            if (mapSize < m_nBranches) ReportAssertion("nBranches<=map_size", kUnit, __LINE__, "PF");
            m_branchMap.assign(map, map + mapSize);
        }
        if (target) {
            // The new target gets its reference before the old one is released, so passing the
            // same target again does not free it. A null target keeps the previous one.
            target->AddRef();
            if (m_reportTarget) m_reportTarget->Release();
            m_reportTarget = target;
        }
        return S_OK;
    });
}

HRESULT KNLElectModel::GetOpPointBranchName(int branch, const char16_t** name) {
    return RunGuarded(" in the operating point report", [&]() -> HRESULT {
        if (!KCHECK(name, "CF", kUnit)) return E_POINTER;
        // A branch below 1 has no map entry to read.
        if (!KCHECK_TEXT(branch > 0, "branch>0", "PF", kUnit)) return E_FAIL;
        if (!m_hasReportName) return S_FALSE;
        // Fails without a map or target, or when the branch is past the branch count or the map's
        // length.
        if (m_branchMap.empty() || !m_reportTarget || branch > m_nBranches ||
            branch > static_cast<int>(m_branchMap.size()))
            return E_FAIL;
        // Branches count from 1; the map entry is the record's branch-name index, which must not
        // exceed the record's name count.
        const int r = m_branchMap[branch - 1];
        int count = 0;
        if (FAILED(m_reportTarget->GetNumbBranchNames(&count)) || r > count) return E_FAIL;
        const char16_t* recordName = nullptr;
        if (FAILED(m_reportTarget->GetBranchName(r, &recordName)) || !recordName) return E_FAIL;
        // A top-level name, one starting with '^', gives the record's name alone.
        if (m_reportName.starts_with('^')) {
            *name = recordName;
            return S_OK;
        }
        // Prefix, point and the record's name, cut to the buffer.
        constexpr std::size_t kCapacity = kComposedNameSize - 1;
        std::u16string composed = AnsiToWideString(m_reportName.c_str());
        if (composed.size() > kCapacity) composed.resize(kCapacity);
        composed += u'.';
        composed += recordName;
        const std::size_t length = std::min(composed.size(), kCapacity);
        std::copy_n(composed.begin(), length, m_composedName);
        m_composedName[length] = u'\0';
        *name = m_composedName;
        return S_OK;
    });
}
