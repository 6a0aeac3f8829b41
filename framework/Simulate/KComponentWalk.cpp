/*
 * Walks components one call at a time. NextInList follows a single list through the framework's
 * extended component interface. Next descends into nested aggregates and pushes each entered
 * aggregate on m_entered. Advance pops back out once a nested list ends, so Next hands back leaves
 * only.
 */
#include "Simulate/KComponentWalk.h"

HRESULT KComponentWalk::NextInList(IKModelComponent* first, IKModelComponent** component) {
    if (!component) return E_POINTER;
    if (!*component) {
        *component = first;
        return S_OK;
    }
    IKModelComponentEx* current = nullptr;
    // A component without the extended interface cannot name its successor, so the walk ends with
    // null and E_FAIL.
    if (FAILED((*component)->QueryInterface(IID_IKModelComponentEx, reinterpret_cast<void**>(&current))) ||
        !current) {
        *component = nullptr;
        return E_FAIL;
    }
    IKModelComponent* next = nullptr;
    current->GetNext(&next);
    current->Release();
    *component = next;
    return next ? S_OK : S_FALSE;
}

HRESULT KComponentWalk::Advance(IKModelComponent* c, IKModelComponent** next, Rules& rules) {
    *next = nullptr;
    if (const HRESULT hr = rules.NextOf(c, next); FAILED(hr)) return hr;
    // When c was the last of a nested list, the search resumes after the aggregate that held it,
    // one level per loop. For example, the last leaf of a list nested two deep climbs twice before
    // it finds a sibling or ends with null.
    while (!*next && !m_entered.empty()) {
        IKModelComponent* parent = m_entered.back();
        m_entered.pop_back();
        if (const HRESULT hr = rules.NextOf(parent, next); FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT KComponentWalk::Next(IKModelComponent* first, IKModelComponent** component, Rules& rules) {
    if (!component) return E_POINTER;
    IKModelComponent* candidate = nullptr;
    if (!*component) {
        m_entered.clear();
        candidate = first;
    } else if (const HRESULT hr = Advance(*component, &candidate, rules); FAILED(hr)) {
        *component = nullptr;
        return hr;
    }
    IKModelComponent* nestedFirst = nullptr;
    // Enter can lead into a chain of nested aggregates, so the loop keeps descending until it
    // lands on a leaf or the walk is over.
    while (candidate && rules.Enter(candidate, &nestedFirst)) {
        if (nestedFirst) {
            m_entered.push_back(candidate);
            candidate = nestedFirst;
            continue;
        }
        // A nested aggregate without components has no leaves: go past it.
        if (const HRESULT hr = Advance(candidate, &candidate, rules); FAILED(hr)) {
            *component = nullptr;
            return hr;
        }
    }
    *component = candidate;
    return candidate ? S_OK : S_FALSE;
}
