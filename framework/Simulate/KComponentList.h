#pragma once
// What both kinds of aggregate do with their list of components when the
// sweep is set up: write the parameters for every point, then initialise the
// component models.
#include <functional>

#include "Simulate/KModelComponent.h"

namespace KComponentList {

template <class F>
void ForEach(KModelComponent* first, F&& f) {
    for (KModelComponent* c = first; c; c = c->Next()) f(*c);
}

// Every component must have its element (an error naming it otherwise); its
// parameters are sized to the sweep (and with clearEveryPoint set back to
// their unset values at every point), then set writes every point, the
// first sweep outer, the second inner.
void WriteParams(KModelComponent* first, int nFreq, int nSecond, bool clearEveryPoint,
                 const std::function<void(const KIndex&)>& set);

// Initialises every component model in list order; the first that fails
// throws std::runtime_error(failure) and the rest are left.
void InitModels(KModelComponent* first, IKSweep* sweep, IKElectModInterface* element, const char* failure);

}  // namespace KComponentList
