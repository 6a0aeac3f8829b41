/*
 * Keeps a nonlinear component's branch count, its control-branch numbers and its per-branch DC
 * guesses, and hands them to the model the component wraps. The constructors fill m_ownBranches
 * and m_controlBranches and give m_initDCGuess one DBL_MAX per branch. MapNodes rewrites
 * m_controlBranches from m_ownBranches for the branch space the aggregate is placed in. SetDCGuess
 * and SetFirstDCGuess update m_initDCGuess and m_firstDCGuess. ApplyDCGuess pushes the whole list
 * through IKNLElectModel2 when the model offers it, and otherwise only the first guess through
 * IKNLElectModel. SetOpPointTarget passes the mapped control branches to the model's
 * operating-point report.
 */
#include "Simulate/KNLModelComponent.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "sdk/IKNLElectModel.h"
#include "sdk/IKReportOpPoint.h"
#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "ag_nlmod";
}

KNLModelComponent::KNLModelComponent(const char16_t* element, KModelComponent** head, int node1, int node2, int b1,
                                     int b2, int b3, int b4, int b5)
    : KModelComponent(element, head, node1, node2) {
    const int branches[] = {b1, b2, b3, b4, b5};
    // b1 always counts, and counting stops at the first zero among b2..b5. Example: 3, 4, 0, 7, 0
    // gives a count of 2, and the 7 is stored but not counted.
    int count = 1;
    while (count < 5 && branches[count] != 0) ++count;
    // All five are kept, the ones after the count included.
    std::copy(std::begin(branches), std::end(branches), m_ownBranches);
    // The control branches equal the built branches until MapNodes shifts them.
    std::copy(std::begin(branches), std::end(branches), m_controlBranches);
    m_numbBranches = count;
    // This runs after m_numbBranches is set, so the guess list gets exactly one DBL_MAX per
    // branch.
    ResetDCGuess();
}

KNLModelComponent::KNLModelComponent(const char16_t* element, KModelComponent** head, const int* nodes,
                                     const int* branches)
    : KModelComponent(element, head, nodes, false) {
    int nNodes = 0;
    // The node count comes from the base class, which has already taken the nodes. Each branch
    // uses a node pair, so 6 nodes give 3 branches. The checks only report, and SetBranches still
    // runs with nNodes / 2.
    const HRESULT r = GetNumbNodes(&nNodes);
    KCHECK_TEXT(r == S_OK, "r==S_OK", "CF", kUnit);
    KCHECK_TEXT(nNodes >= 2, "nNodes>=2", "CF", kUnit);
    KCHECK_TEXT(nNodes % 2 == 0, "nNodes%2==0", "CF", kUnit);
    SetBranches(nNodes / 2, branches);
    ResetDCGuess();
}

// More branches than the control-branch storage holds are reported and cut.
void KNLModelComponent::SetBranches(int count, const int* branches) {
    // A negative count is treated as zero branches.
    const int numbBranches = std::max(count, 0);
    KCHECK(numbBranches<=MAX_CONTROL_BRANCHES, "CF", kUnit);
    m_numbBranches = std::min(numbBranches, MAX_CONTROL_BRANCHES);
    // The arrays are zero-filled first, so the entries past the count stay zero, and so do all
    // entries when branches is null.
    std::fill(std::begin(m_ownBranches), std::end(m_ownBranches), 0);
    if (branches) std::copy(branches, branches + m_numbBranches, m_ownBranches);
    // Any earlier mapping is discarded, so control branches are back in the aggregate's own space
    // until MapNodes runs again.
    std::copy(std::begin(m_ownBranches), std::end(m_ownBranches), m_controlBranches);
}

void KNLModelComponent::SetNodesAndBranches(int count, const int* nodes, const int* branches) {
    SetNodes(count, nodes);
    // An odd node count loses its last node from the branch count: 5 nodes give 2 branches. The
    // guess list is not resized here; Guesses pads missing entries with DBL_MAX, and ApplyDCGuess
    // resizes its own copy.
    SetBranches(count / 2, branches);
}

// Earlier guesses are discarded, and DBL_MAX marks a branch as having no guess.
void KNLModelComponent::ResetDCGuess() { m_initDCGuess.assign(static_cast<std::size_t>(m_numbBranches), DBL_MAX); }

std::vector<double> KNLModelComponent::Guesses() const {
    std::vector<double> guesses(static_cast<std::size_t>(m_numbBranches), DBL_MAX);
    // A single-branch component answers m_firstDCGuess, not the list entry. SetDCGuess(0, v) and
    // SetFirstDCGuess write both, so the two normally agree.
    if (m_numbBranches == 1) {
        guesses[0] = m_firstDCGuess;
        return guesses;
    }
    KCHECK_TEXT(m_initDCGuess.size() >= guesses.size(), "init_dc_guess.size() >= numbBranches", "CF", kUnit);
    // Only the shorter length is copied. With 3 branches and 2 stored guesses the result is g0,
    // g1, DBL_MAX.
    std::copy_n(m_initDCGuess.begin(), std::min(m_initDCGuess.size(), guesses.size()), guesses.begin());
    return guesses;
}

HRESULT KNLModelComponent::ApplyDCGuess(IKNLElectModel** out) {
    // The out pointer is cleared first, so every failure path leaves it null.
    if (out) *out = nullptr;
    IKElectModel* model = Model();
    if (!model) return S_FALSE;
    IKNLElectModel2* second = nullptr;
    // The second interface is preferred because it takes a guess for every branch.
    if (SUCCEEDED(model->QueryInterface(IID_IKNLElectModel2, reinterpret_cast<void**>(&second))) && second) {
        std::vector<double> guesses(m_initDCGuess);
        // The copy is padded or cut to the branch count, with at least one entry, so data() has an
        // element to point at even for zero branches.
        guesses.resize(static_cast<std::size_t>(std::max(m_numbBranches, 1)), DBL_MAX);
        second->SetDCGuess(m_numbBranches, guesses.data());
        if (out) *out = second;
        // The reference from QueryInterface is released here, so out receives the pointer without
        // a reference of its own.
        second->Release();
        return S_OK;
    }
    IKNLElectModel* first = nullptr;
    if (SUCCEEDED(model->QueryInterface(IID_IKNLElectModel, reinterpret_cast<void**>(&first))) && first) {
        // The older interface takes one value, so only m_firstDCGuess reaches it.
        first->SetDCGuessValue(m_firstDCGuess);
        if (out) *out = first;
        first->Release();
        return S_OK;
    }
    // S_FALSE means there is no model, or the model offers neither guess interface.
    return S_FALSE;
}

HRESULT KNLModelComponent::GetNumbBranches(int* count) {
    if (!count) return E_POINTER;
    *count = m_numbBranches;
    return S_OK;
}

HRESULT KNLModelComponent::GetControlBranch(int index, int* branch) {
    if (!branch) return E_POINTER;
    // The index is 1-based and is checked against the storage size (20), not against the branch
    // count. An index past the count returns what is stored there: zero, or a trailing value kept
    // by the five-branch constructor.
    if (!KCHECK_TEXT(index > 0 && index <= MAX_CONTROL_BRANCHES, "index>0 && index<=MAX_CONTROL_BRANCHES", "PF", kUnit))
        return E_INVALIDARG;
    *branch = m_controlBranches[index - 1];
    return S_OK;
}

HRESULT KNLModelComponent::GetDCGuess(double* guesses) {
    // Writes m_numbBranches doubles, so the caller's buffer must hold that many.
    if (!guesses) return E_POINTER;
    const std::vector<double> all = Guesses();
    std::copy(all.begin(), all.end(), guesses);
    return S_OK;
}

HRESULT KNLModelComponent::MapNodes(const int* nodes, int* nextNode, int* nextBranch) {
    KModelComponent::MapNodes(nodes, nextNode, nextBranch);
    // This is read after the base call, so it is whatever *nextBranch holds once the base has
    // mapped the nodes, or 1 when no pointer is given. This method does not advance nextBranch
    // itself.
    const int first = nextBranch ? *nextBranch : 1;
    for (int b = 0; b < m_numbBranches; ++b) {
        const int c = m_ownBranches[b];
        // Example: a built branch of -3 with first = 10 maps to 12 and is stored as -12.
        const int mapped = std::abs(c) + first - 1;
        m_controlBranches[b] = c < 0 ? -mapped : mapped;
    }
    return S_OK;
}

void KNLModelComponent::SetOpPointTarget(IKElementRecord* target) {
    IKElectModel* model = Model();
    IKReportOpPoint* report = nullptr;
    // A model without an operating-point report is skipped silently.
    if (!model || FAILED(model->QueryInterface(IID_IKReportOpPoint, reinterpret_cast<void**>(&report))) || !report)
        return;
    report->SetOpPointTarget(target, m_controlBranches, m_numbBranches);
    report->Release();
}

std::optional<std::string> KNLModelComponent::AddNamePrefix(const std::optional<std::string>& prefix) {
    // Without a prefix nothing changes and no name is returned.
    if (!prefix) return std::nullopt;
    // A "^" prefix leaves the name alone and returns the current name, or the prefix itself when
    // no name is set.
    if (prefix->starts_with('^')) return InstanceName() ? InstanceName() : prefix;
    const std::optional<std::string>& own = InstanceName();
    // An instance name beginning with "^" counts as unnamed and is replaced by the prefix.
    // Example: "R1" with prefix "X2" becomes "X2.R1", and a later prefix "X1" gives "X1.X2.R1".
    if (!own || own->starts_with('^'))
        SetInstanceName(prefix);
    else
        SetInstanceName(*prefix + "." + *own);
    return InstanceName();
}

HRESULT KNLModelComponent::SetDCGuess(int k, double value) {
    // The checks only report. k = 0 still sets m_firstDCGuess, an out-of-range k leaves the list
    // unchanged, and the model is updated either way.
    const bool inRange = KCHECK_TEXT(k >= 0 && k < m_numbBranches, "k>=0 && k< numbBranches", "CF", kUnit);
    KCHECK_TEXT(m_initDCGuess.size() == static_cast<std::size_t>(m_numbBranches),
                "init_dc_guess.size() == numbBranches", "CF", kUnit);
    if (k == 0) m_firstDCGuess = value;
    if (inRange && static_cast<std::size_t>(k) < m_initDCGuess.size())
        m_initDCGuess[static_cast<std::size_t>(k)] = value;
    // The result is S_FALSE when the model cannot take guesses.
    return ApplyDCGuess(nullptr);
}

void KNLModelComponent::SetFirstDCGuess(double value) {
    const std::vector<double>& init_dc_guess = m_initDCGuess;
    // With an empty list, only m_firstDCGuess changes.
    const bool hasGuesses = KCHECK(init_dc_guess.size() >=1, "CF", kUnit);
    m_firstDCGuess = value;
    if (hasGuesses) m_initDCGuess[0] = value;
}
