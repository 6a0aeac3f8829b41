// The nonlinear model base as the simulator drives it: its interfaces, the
// analysis settings and DC guesses, the stubbed single-branch entries, and
// the operating-point report with the naming of branches by an element record.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Simulate/KNLElectModel.h"
#include "platform/text.h"
#include "support/HostCapture.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

// Test double that exposes the protected GetDCGuessValue. Its branch names are three: GS, DS, GD.
class KPlainNL : public KNLElectModel {
public:
    // Forwards kind 1, the branch count and the flag to the base. The tests read these back as
    // GetKind 1, GetNumberBranches n, and IsFlagClear 1 when the flag is false.
    explicit KPlainNL(int nBranches = 2, bool flag = false) : KNLElectModel(1, nBranches, flag) {}
    // The record below names operating-point branches from this table. A map entry of 3 picks GD,
    // and -1 picks GS.
    static const char16_t* const s_BranchNames[];
    using KNLElectModel::GetDCGuessValue;
};
const char16_t* const KPlainNL::s_BranchNames[] = {u"GS", u"DS", u"GD"};

class NLElectModelTest : public zar::test::HostCaptureTest {
protected:
    // Checks that the lookup succeeds and turns the UTF-16 name into UTF-8. A null name gives an
    // empty string.
    static std::string Name(KNLElectModel& model, int branch) {
        const char16_t* name = nullptr;
        EXPECT_EQ(model.GetOpPointBranchName(branch, &name), S_OK);
        return name ? Utf16ToUtf8(name) : std::string();
    }
    // Element record over KPlainNL. SetOpPointTarget takes its branch names from this record.
    KConcreteEleRecord<KPlainNL> record{2, 0, 6, u"user\\lumped\\_NL_TEST", u"nl@test.syf", u"Nonlinear",
                                        u"ZAR", 1, 0x4000, 3, 0};
};

// Each successful QueryInterface adds a reference, so the matching Release must bring the count
// back to the one taken by AddRef.
TEST_F(NLElectModelTest, AnswersTheNonlinearInterfacesOfTheObject) {
    auto* model = new KPlainNL(2);
    model->AddRef();
    struct Case {
        IID iid;
        void* expected;
    };
    for (const Case& c : {Case{IID_IUnknown, static_cast<IKElectModel*>(model)},
                          Case{IID_IKElectModel, static_cast<IKElectModel*>(model)},
                          Case{IID_IKNLElectModel, static_cast<IKNLElectModel2*>(model)},
                          Case{IID_IKNLElectModel2, static_cast<IKNLElectModel2*>(model)},
                          Case{IID_IKNLElectNoiseModel, static_cast<IKNLElectNoiseModel*>(model)},
                          Case{IID_IKReportOpPoint, static_cast<IKReportOpPoint*>(model)}}) {
        void* out = nullptr;
        ASSERT_EQ(model->QueryInterface(c.iid, &out), S_OK);
        EXPECT_EQ(out, c.expected);
        // Releases through the IUnknown base reached via IKElectModel, so the count returns to 1
        // after each query.
        EXPECT_EQ(static_cast<IUnknown*>(static_cast<IKElectModel*>(model))->Release(), 1u);
    }
    // Nonlinear models leave the extraction interfaces of the model base unanswered.
    for (const IID& iid : {IID_IKElementRecord, IID_IKExtract_Model, IID_IKExtract_ModelEx}) {
        // Starts the out pointer non-null to show that a refused interface clears it to nullptr.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(model->QueryInterface(iid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    // A null out pointer is refused with E_POINTER and records the "ppvObject" assertion.
    EXPECT_EQ(model->QueryInterface(IID_IKNLElectModel, nullptr), E_POINTER);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));
    // Dropping the last reference returns 0.
    EXPECT_EQ(model->Release(), 0u);
}

// With 3 branches, the model starts with 0 time points and analysis argument 3 equal to 1. All
// three guesses read DBL_MAX.
TEST_F(NLElectModelTest, StartsWithTheConstructorsSettingsAndNoGuesses) {
    KPlainNL model(3);
    int value = -1;
    EXPECT_EQ(model.GetKind(&value), S_OK);
    EXPECT_EQ(value, 1);
    model.GetNumberBranches(&value);
    EXPECT_EQ(value, 3);
    model.GetNumTimePoints(&value);
    EXPECT_EQ(value, 0);
    model.GetAnalysisArg3(&value);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(model.IsFlagClear(), 1);
    EXPECT_EQ(KPlainNL(1, true).IsFlagClear(), 0);
    EXPECT_EQ(model.Reserved12(), S_OK);
    double guesses[3] = {};
    EXPECT_EQ(model.GetDCGuess(guesses), S_OK);
    EXPECT_EQ(std::vector<double>(guesses, guesses + 3), std::vector<double>(3, DBL_MAX));

    // The first argument becomes the time-point count, and the third becomes analysis argument 3.
    EXPECT_EQ(model.SetAnalysis(12, 5, 7), S_OK);
    model.GetNumTimePoints(&value);
    EXPECT_EQ(value, 12);
    model.GetAnalysisArg3(&value);
    EXPECT_EQ(value, 7);
    // A negative time-point count is rejected and leaves the previous 12 in place.
    EXPECT_EQ(model.SetAnalysis(-1, 0, 0), E_INVALIDARG);
    model.GetNumTimePoints(&value);
    EXPECT_EQ(value, 12);
}

// The simulator's array holds one guess per branch, whatever was set.
TEST_F(NLElectModelTest, DCGuessesGoOutOnePerBranch) {
    KPlainNL model(2);
    struct Case {
        std::vector<double> set;
        std::vector<double> expected;
    };
    // Three values into two branches keep only 1.5 and -2.0. A single 0.7 leaves the second branch
    // at DBL_MAX.
    for (const Case& c : {Case{{1.5, -2.0, 9.0}, {1.5, -2.0}}, Case{{0.7}, {0.7, DBL_MAX}}}) {
        ASSERT_EQ(model.SetDCGuess(static_cast<int>(c.set.size()), c.set.data()), S_OK);
        // The single stored guess value is the first element that was set.
        EXPECT_EQ(model.GetDCGuessValue(), c.set[0]);
        double out[3] = {-1, -1, -1};
        ASSERT_EQ(model.GetDCGuess(out), S_OK);
        EXPECT_EQ(std::vector<double>(out, out + 2), c.expected);
        EXPECT_EQ(out[2], -1);  // nothing beyond the branch count
    }
    const double one = 4.0;
    // A count of zero is invalid even with a valid pointer.
    EXPECT_EQ(model.SetDCGuess(0, &one), E_INVALIDARG);
    EXPECT_EQ(model.SetDCGuess(1, nullptr), E_POINTER);
    EXPECT_EQ(model.GetDCGuess(nullptr), E_POINTER);
    EXPECT_EQ(model.SetDCGuessValue(3.0), S_OK);
    EXPECT_EQ(model.GetDCGuessValue(), 3.0);
}

TEST_F(NLElectModelTest, SingleBranchEntriesAreStubsAndTheNoiseIsEmpty) {
    KPlainNL model(1);
    double* V[2] = {};
    double I[2] = {};
    double* columns[2] = {};
    // Each of the six single-branch entries answers E_NOTIMPL.
    const HRESULT results[] = {model.CalcBranchCurrent(0, V, I),          model.CalcBranchCurrentDerivs(0, V, columns),
                               model.CalcBranchCharge(0, V, I),           model.CalcBranchChargeDerivs(0, V, columns),
                               model.CalcBranchCurrentDerivsN(0, 1, V, columns),
                               model.CalcBranchChargeDerivsN(0, 1, V, columns)};
    for (HRESULT hr : results) EXPECT_EQ(hr, E_NOTIMPL);
    // Every stub records one assertion, so exactly six reports are expected.
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 6u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.expression, "Non-implemeted function called");
        EXPECT_EQ(report.sourceFile, "model_nl");
        EXPECT_EQ(report.kind, "");
    }
    int count = -1;
    EXPECT_EQ(model.GetNumNoiseSources(&count), S_OK);
    EXPECT_EQ(count, 0);
    // With zero noise sources, CalcNoise still succeeds and writes nothing.
    EXPECT_EQ(model.CalcNoise(1, 0, V, 0, nullptr, nullptr, nullptr), S_OK);
}

// The report state is set by BeginOpPointReport. It is reset to 0 by SetAnalysis or by
// EndOpPointReport.
TEST_F(NLElectModelTest, TheReportStateLastsFromBeginToEndOrTheNextAnalysis) {
    KPlainNL model(1);
    EXPECT_EQ(model.BeginOpPointReport(5), S_OK);  // the top-level name "^" is set
    EXPECT_EQ(model.GetReportState(), 5);
    model.SetAnalysis(3, 0, 1);
    EXPECT_EQ(model.GetReportState(), 0);
    model.BeginOpPointReport(2);
    EXPECT_EQ(model.EndOpPointReport(), S_OK);
    EXPECT_EQ(model.GetReportState(), 0);

    model.BeginOpPointReport(2);
    // After a null report name, BeginOpPointReport answers S_FALSE and leaves the state at 0.
    // Branch lookups then answer S_FALSE as well.
    model.SetOpPointName(nullptr);
    EXPECT_EQ(model.BeginOpPointReport(5), S_FALSE);
    EXPECT_EQ(model.GetReportState(), 0);
    const char16_t* name = nullptr;
    EXPECT_EQ(model.GetOpPointBranchName(1, &name), S_FALSE);
}

TEST_F(NLElectModelTest, BranchesAreNamedByTheRecordUnderTheReportName) {
    KPlainNL model(2);
    const int map[] = {3, -1};  // record branch GD, and GS in the other direction
    ASSERT_EQ(model.SetOpPointTarget(&record, map, 2), S_OK);
    EXPECT_EQ(Name(model, 1), "GD");
    EXPECT_EQ(Name(model, 2), "GS");
    {
        std::string instance = "X1";  // the model keeps its own copy
        model.SetOpPointName(instance.c_str());
    }
    EXPECT_EQ(Name(model, 1), "X1.GD");
    // A leading caret drops the prefix, so the branch is named by the record alone.
    model.SetOpPointName("^X1");
    EXPECT_EQ(Name(model, 1), "GD");

    // A long prefix is cut so that the whole name fits 127 characters.
    const std::string longName(200, 'A');
    // Given 200 A's, the composed name is 127 A's. Neither the dot nor GS survives the cut.
    model.SetOpPointName(longName.c_str());
    const std::string composed = Name(model, 2);
    EXPECT_EQ(composed.size(), 127u);
    EXPECT_EQ(composed, std::string(127, 'A'));
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(NLElectModelTest, BranchNamesThatCannotBeHadFail) {
    const int shortMap[] = {1};
    const int beyond[] = {1, 4};  // the record has three names
    KPlainNL noTarget(2);
    const char16_t* name = nullptr;
    // Without any target, no branch can be named.
    EXPECT_EQ(noTarget.GetOpPointBranchName(1, &name), E_FAIL);

    KPlainNL model(2);
    // A map shorter than the branch count records "nBranches<=map_size". Branch 2 then has no
    // entry, and branch 3 exceeds the count.
    model.SetOpPointTarget(&record, shortMap, 1);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"nBranches<=map_size"}));
    EXPECT_EQ(model.GetOpPointBranchName(2, &name), E_FAIL);
    EXPECT_EQ(model.GetOpPointBranchName(3, &name), E_FAIL);
    // Clears the recorded assertions so the next check sees only the assertion raised by branch 0.
    zar::host::ClearRecordedAssertions();
    EXPECT_EQ(model.GetOpPointBranchName(0, &name), E_FAIL);  // no map entry is read
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"branch>0"}));

    model.SetOpPointTarget(nullptr, beyond, 2);  // a null target keeps the record
    // Map entry 1 picks GS from the record that was kept.
    EXPECT_EQ(Name(model, 1), "GS");
    // Entry 4 lies past the record's three names, so the lookup fails.
    EXPECT_EQ(model.GetOpPointBranchName(2, &name), E_FAIL);
    // A negative map size is rejected.
    EXPECT_EQ(model.SetOpPointTarget(nullptr, beyond, -1), E_INVALIDARG);
}

}  // namespace
