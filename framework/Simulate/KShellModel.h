#pragma once
// The model of an element that another engine evaluates from its netlist
// text: a linear model without admittance of its own that tells the
// simulator it is a shell. The shell element's class adds only its
// constructor and destructor.
#include "Simulate/KNoCacheElectModel.h"
#include "sdk/IKQuerryShell.h"

class KShellModel : public KNoCacheElectModel, public IKQuerryShell {
public:
    explicit KShellModel(int nTerminals) : KNoCacheElectModel(nTerminals) {}

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return KElectModel::AddRef(); }
    ULONG Release() override { return KElectModel::Release(); }
    // Stamps nothing: the matrix handed out stays the zeros it was made with.
    void ComputeYMatrix(const KIndex&, KCmplxMatrix&) override {}

    HRESULT IsShell() override { return S_OK; }
};
