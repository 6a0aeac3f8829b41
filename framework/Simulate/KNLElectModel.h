#pragma once
// The base of every nonlinear leaf model: the model object of KElectModel
// with the nonlinear interfaces the simulator drives it through. It keeps
// what every nonlinear model shares: the branch count, the analysis settings
// (number of time samples), the sample under evaluation, the DC guesses and
// the operating-point report state with the naming of branches by an element
// record. The evaluation entries are stubs here; the N-branch and one-current
// bases implement those they serve.
#include <string>
#include <vector>

#include "Simulate/KElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKNLElectModel.h"
#include "sdk/IKNLElectNoiseModel.h"
#include "sdk/IKReportOpPoint.h"

class KNLElectModel : public KElectModel,
                      public IKNLElectModel2,
                      public IKNLElectNoiseModel,
                      public IKReportOpPoint {
public:
    KNLElectModel(int kind, int nBranches, bool flag);
    ~KNLElectModel() override;

    // IUnknown, shared by every interface of the object.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return KElectModel::AddRef(); }
    ULONG Release() override { return KElectModel::Release(); }

    // IKNLElectModel2.
    HRESULT SetAnalysis(int nTime, int second, int third) override;
    HRESULT CalcBranchCurrent(int opIndex, double** V, double* I) override;
    HRESULT CalcBranchCurrentDerivs(int opIndex, double** V, double** dI) override;
    HRESULT CalcBranchCharge(int opIndex, double** V, double* Q) override;
    HRESULT CalcBranchChargeDerivs(int opIndex, double** V, double** dQ) override;
    HRESULT CalcBranchCurrentDerivsN(int opIndex, int maxDiff, double** V, double** columns) override;
    HRESULT CalcBranchChargeDerivsN(int opIndex, int maxDiff, double** V, double** columns) override;
    int IsFlagClear() override { return m_flag ? 0 : 1; }
    HRESULT GetKind(int* kind) override;
    HRESULT Reserved12() override { return S_OK; }
    HRESULT GetNumberBranches(int* count) override;
    HRESULT GetNumTimePoints(int* count) override;
    HRESULT GetAnalysisArg3(int* value) override;
    HRESULT GetDCGuess(double* guesses) override;
    HRESULT SetDCGuessValue(double guess) override;
    HRESULT SetScaleFactor(double factor) override;
    HRESULT SetDCGuess(int count, const double* values) override;

    // IKNLElectNoiseModel: no noise sources here.
    HRESULT GetNumNoiseSources(int* count) override;
    HRESULT CalcNoise(int source, int opIndex, double** V, int nFreq, double* frequencies, double* perFrequency,
                      double* perSample) override;

    // IKReportOpPoint.
    HRESULT BeginOpPointReport(int state) override;
    HRESULT EndOpPointReport() override;
    HRESULT SetOpPointName(const char* name) override;
    HRESULT SetOpPointTarget(IKElementRecord* target, const int* map, int mapSize) override;
    HRESULT GetOpPointBranchName(int branch, const char16_t** name) override;

    // Nonzero while the current evaluation belongs to an operating-point report.
    int GetReportState() const { return m_reportState; }
    // The time sample under evaluation, from 1.
    int GetSampleIndex() const { return m_sampleIndex; }

protected:
    // The sweep point whose parameter values an evaluation at operating-point
    // index opIndex uses. How the simulator numbers its operating points is
    // not published; we take the plain reading: the index is the row of the
    // first (frequency) sweep, in the first column of the second sweep.
    static KIndex SweepPointOf(int opIndex) { return KIndex{opIndex, 0}; }

    int BranchCount() const { return m_nBranches; }
    int TimePointCount() const { return m_nTime; }
    void SetSampleIndex(int t) { m_sampleIndex = t; }
    // The drivers seed one dependent variable per branch: a model with more
    // branches than the derivative values hold cannot be evaluated (throws).
    void CheckBranchCapacity() const;
    // Whether the simulator gave an array that the current analysis reads or
    // writes (none is touched without time samples); reported when not.
    bool HasArray(const void* array) const;
    // The answer of a model that computes no derivatives of higher order.
    [[noreturn]] static void ThrowNoHigherOrder();

    // Analysis settings and guesses that derived models may use.
    int GetAnalysisArg2() const { return m_analysisSecond; }
    double GetDCGuessValue() const { return m_dcGuessValue; }
    double GetScaleFactor() const { return m_scaleFactor; }

private:
    int m_kind;
    int m_nBranches;
    bool m_flag;
    int m_nTime = 0;
    int m_analysisThird = 1;
    double m_dcGuessValue = 0.0;
    int m_analysisSecond = 0;
    double m_scaleFactor = 1.0;
    int m_reportState = 0;
    int m_sampleIndex = 0;
    // The report name, copied so that it cannot dangle; "^" marks the top level.
    bool m_hasReportName = true;
    std::string m_reportName = "^";
    IKElementRecord* m_reportTarget = nullptr;  // one reference held
    std::vector<int> m_branchMap;
    std::vector<double> m_dcGuesses;
    // The composed name GetOpPointBranchName hands out, valid until the next call.
    static constexpr int kComposedNameSize = 128;
    char16_t m_composedName[kComposedNameSize] = {};
};
