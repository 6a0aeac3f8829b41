#pragma once
// The nonlinear model interfaces of the simulator: analysis settings, branch
// count, DC guesses and the single-branch evaluation entries.
//
// Array layouts (every index from 1; element 0 of every level is unused):
//   V[b][t]        voltage of branch b at time sample t
//   I[t]           the branch current at sample t
//   dI[b][t]       its derivative with respect to the voltage of branch b
//   columns[c][t]  c = 1: the current; c = 1 + (k - 1) * nb + b: its k-th
//                  pure derivative with respect to the voltage of branch b
// nb is GetNumberBranches and nTime the count given to SetAnalysis.
#include "platform/unknown.h"

struct IKNLElectModel : IUnknown {
    // Starts an analysis of nTime time samples; the other two values are the
    // simulator's analysis settings, which models may keep.
    virtual HRESULT SetAnalysis(int nTime, int second, int third) = 0;
    virtual HRESULT CalcBranchCurrent(int opIndex, double** V, double* I) = 0;
    virtual HRESULT CalcBranchCurrentDerivs(int opIndex, double** V, double** dI) = 0;
    virtual HRESULT CalcBranchCharge(int opIndex, double** V, double* Q) = 0;
    virtual HRESULT CalcBranchChargeDerivs(int opIndex, double** V, double** dQ) = 0;
    // maxDiff 0..3: columns 1 .. 1 + maxDiff * nb are written.
    virtual HRESULT CalcBranchCurrentDerivsN(int opIndex, int maxDiff, double** V, double** columns) = 0;
    virtual HRESULT CalcBranchChargeDerivsN(int opIndex, int maxDiff, double** V, double** columns) = 0;
    virtual int IsFlagClear() = 0;
    virtual HRESULT GetKind(int* kind) = 0;
    virtual HRESULT Reserved12() = 0;
    virtual HRESULT GetNumberBranches(int* count) = 0;
    virtual HRESULT GetNumTimePoints(int* count) = 0;
    virtual HRESULT GetAnalysisArg3(int* value) = 0;
    // Writes GetNumberBranches values; DBL_MAX means no guess for that branch.
    virtual HRESULT GetDCGuess(double* guesses) = 0;
    virtual HRESULT SetDCGuessValue(double guess) = 0;
    virtual HRESULT SetScaleFactor(double factor) = 0;

protected:
    ~IKNLElectModel() = default;
};
inline constexpr IID IID_IKNLElectModel = MakeGuid("74EF2378-EF88-11D1-9CA1-00A0C982B3B6");

// The second version adds the DC guesses of every branch at once.
struct IKNLElectModel2 : IKNLElectModel {
    // count >= 1 values, one per branch.
    virtual HRESULT SetDCGuess(int count, const double* values) = 0;

protected:
    ~IKNLElectModel2() = default;
};
inline constexpr IID IID_IKNLElectModel2 = MakeGuid("1B459C7D-D6B7-4CB5-8377-BF2481977444");
