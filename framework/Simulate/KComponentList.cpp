/*
 * Sets up the sweep for a linked list of components. WriteParams checks every element first, then
 * sizes (and optionally clears) every component's parameters, then writes each point. InitModels
 * initialises each model and stops at the first failure.
 */
#include "Simulate/KComponentList.h"

#include <stdexcept>

namespace KComponentList {

void WriteParams(KModelComponent* first, int nFreq, int nSecond, bool clearEveryPoint,
                 const std::function<void(const KIndex&)>& set) {
    // The element check runs over the whole list before any parameter is resized, so a missing
    // element is reported before any component is changed.
    ForEach(first, [](KModelComponent& c) { c.RequireElement(); });
    ForEach(first, [&](KModelComponent& c) {
        c.ResizeParams(nFreq, nSecond);
        if (!clearEveryPoint) return;
        for (int i = 0; i < nFreq; ++i)
            for (int j = 0; j < nSecond; ++j) c.ClearParamsAt(KIndex{i, j});
    });
    for (int i = 0; i < nFreq; ++i)
        for (int j = 0; j < nSecond; ++j) set(KIndex{i, j});
}

void InitModels(KModelComponent* first, IKSweep* sweep, IKElectModInterface* element, const char* failure) {
    ForEach(first, [&](KModelComponent& c) {
        if (!c.InitModel(sweep, element)) throw std::runtime_error(failure);
    });
}

}  // namespace KComponentList
