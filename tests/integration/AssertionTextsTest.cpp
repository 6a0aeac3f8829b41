// The assertion texts that the simulator's users know, each provoked through
// the code that reports it: the text as it stands (not as the code happens
// to spell the check), its kind and its source unit. Texts that need a
// missing host library or non-finite derivatives are checked by the tests of
// those parts; those of checks that cannot fail here are not provoked.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Math/KCmplxMatrix.h"
#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"
#include "Math/KRealMatrix.h"
#include "Schematc/Units.h"
#include "Simulate/FlickerNoise.h"
#include "Simulate/KCacheElectModel.h"
#include "Simulate/KElectModAdapter.h"
#include "Simulate/KModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KNLModelComponent.h"
#include "Simulate/KNoCacheElectModel.h"
#include "Simulate/KParamArray.h"
#include "Simulate/KParameterData.h"
#include "models/KNLBranchIModelBase.h"
#include "models/KNL_NBranchModel.h"
#include "simulator/HostElement.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "usercode/KConcreteEleRecord.h"
#include "utility/WideText.h"

namespace {

using zar::host::HostElement;
using zar::host::HostElementOptions;
using zar::host::Sweep;

// A one-siemens branch with one real parameter.
class KCheckedBranch : public KNoCacheBranchModel {
public:
    // One real parameter, P, then the terminator, so index 1 is already past the end, as the
    // out-of-range rows use.
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex&) override { return 1.0; }
};
constinit KParamDef KCheckedBranch::s_ParamDefs[] = {
    KParamDef(u"P", IKParamDef::Real, 15, 0, u"1", u"Description"),
    KParamDef::Terminator(),
};

// Two terminals; whether to cache, and whether to cache on disk, come from the row that builds it.
class KCheckedCache : public KCacheElectModel {
public:
    KCheckedCache(bool cache, bool disk) : KCacheElectModel(2, cache, disk) {}
    void ComputeYMatrix(const KIndex&, KCmplxMatrix&) override {}
};

// A nonlinear leaf of one branch per node pair.
template <int Nodes>
class KCheckedLeaf : public KNLElectModel {
public:
    static KParamDef s_ParamDefs[];
    // Branch count Nodes/2 with a minimum of 1: two and three nodes give one branch, four give
    // two.
    KCheckedLeaf() : KNLElectModel(1, Nodes < 2 ? 1 : Nodes / 2, false) {}
};
template <int Nodes>
constinit KParamDef KCheckedLeaf<Nodes>::s_ParamDefs[] = {KParamDef::Terminator()};

class KCheckedAggregate : public KNLAgregateModelEx1 {
public:
    KCheckedAggregate() : KNLAgregateModelEx1(2, 2, 0) {}
    void SetComponentParams(const KIndex&) override {}
};

class KCheckedNBranch : public KNL_NBranchModel {
public:
    // The branch count goes straight to the base, which checks it against MAX_DEP_VAR; 11 is too
    // many.
    explicit KCheckedNBranch(int branches) : KNL_NBranchModel(branches) {}
    void DeviceSetup(int) override {}
    void DeviceEval(KNLVar*, KNLVar*, KNLVar*) override {}
};

class KCheckedOneCurrent : public KNLBranchIModelBase {
public:
    KCheckedOneCurrent() : KNLBranchIModelBase(1) {}
    void DeviceSetup(int) override {}
    void DeviceEval(KNLVar&, const KNLVar*) override {}
    void DeviceEvalN(KNLVar_N&, const KNLVar_N*) override {}
};

// A parameter list that hands out a missing parameter.
class KListWithAHole final : public IKEnumParamData {
public:
    // Refuses every interface and counts one parameter, but hands out null for it.
    HRESULT QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetParameter(int, IKParameterData** parameter) override {
        *parameter = nullptr;
        return S_OK;
    }
    HRESULT GetCount(int* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT GetItem(int index, IKParameterData** parameter) override { return GetParameter(index, parameter); }
};

// A data table of two columns whose headers change after they were first
// read: counted as one complex value (RE, IM), read as two (none, SCALAR).
class KShiftingTable final : public IKTabularData {
public:
    // Answers any interface with itself, and its fixed reference counts let a stack object be
    // handed out.
    HRESULT QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetNumberRows(int* rows) override {
        *rows = 2;
        return S_OK;
    }
    HRESULT GetNumberCols(int* cols) override {
        *cols = 2;
        return S_OK;
    }
    HRESULT GetValue(int, int, double* value) override {
        *value = 1.0;
        return S_OK;
    }
    HRESULT Unused1(void*) override { return E_NOTIMPL; }
    HRESULT Unused2(void*) override { return E_NOTIMPL; }
    // The first two header reads name RE and IM, one complex column; every later read names an
    // empty keyword and SCALAR, two real columns.
    HRESULT GetColumnHeader(int col, int* reserved, const char16_t** keyword, const char16_t** multiplier,
                            const char16_t** unit) override {
        *reserved = 0;
        // Counts reads across all columns, so only reads 0 and 1 give the first spelling.
        const bool counted = m_reads++ < 2;
        *keyword = counted ? (col == 0 ? u"RE" : u"IM") : (col == 0 ? u"" : u"SCALAR");
        *multiplier = u"";
        *unit = u"";
        return S_OK;
    }

private:
    int m_reads = 0;
};

// One row of the table: the assertion text, its kind, its source unit, and the call that should
// raise it.
struct Quoted {
    const char* text;
    const char* kind;  // "" for none
    const char* unit;
    std::function<void()> provoke;
};

class AssertionTextsTest : public zar::test::HostCaptureTest {
protected:
    // Whether provoke reported text with that kind from that unit; what it
    // throws is the failure that follows the report.
    static bool Reports(const Quoted& q) {
        // Clears earlier reports so only this call's are searched.
        zar::host::ClearRecordedAssertions();
        // A check may throw after reporting; the report stays recorded, so the exception is
        // ignored.
        try {
            q.provoke();
        } catch (const std::exception&) {
        }
        // Text, kind and unit must all match one report exactly.
        for (const auto& report : zar::host::RecordedAssertions())
            if (report.expression == q.text && report.kind == q.kind && report.sourceFile == q.unit) return true;
        return false;
    }

    zar::test::FakeParameterList params;
    Sweep sweep{{1e9}};
    HostElement element{"X1", zar::test::QuietElementOptions()};
    // Records for the branch and for two- and three-node leaves, found by the last part of their
    // paths by the components built below.
    KConcreteEleRecord<KCheckedBranch> branchRecord{2, 1, 3, u"test\\CHECKED", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KCheckedLeaf<2>> leaf2{2, 0, 6, u"test\\CHECKED_LEAF2", u"s", u"d", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KCheckedLeaf<3>> leaf3{3, 0, 6, u"test\\CHECKED_LEAF3", u"s", u"d", u"ZAR", 1, 0x4000, 0, 0};
};

TEST_F(AssertionTextsTest, EachAssertionTextIsReportedAsItStands) {
    // params holds P = 1.0, so a KCheckedBranch initialised from it finds its one parameter, and a
    // list index of 1 equals the count.
    params.Add(u"P", IKParamDef::Real, {1.0});
    // Rows of three types, so each setter can be called on a row of the wrong type.
    KParamDef realRow(u"P", IKParamDef::Real, 15, 0, u"0", u"Description");
    KParamDef integerRow(u"N", IKParamDef::Integer, 15, 0, u"0", u"Description");
    KParamDef complexRow(u"C", IKParamDef::Complex, 15, 0, u"0", u"Description");
    const KIndex origin{};
    const char16_t* text = nullptr;
    void* none = nullptr;
    int number = 0;
    // Room for four DC guesses, more than the grown component has.
    double guesses[4] = {};
    const int twoNodes[] = {1, 2};
    const int fourNodes[] = {1, 2, 3, 4};
    const int branches[] = {1, 2, 3};
    // List head given to every component built in the table.
    KModelComponent* head = nullptr;
    // Owner for the adapters built in the table.
    KCheckedBranch owner;

    const std::vector<Quoted> table = {
        // Element records, parameter definitions, operating points.
        {"ppvObject", "CF", "ele_rcrd", [&] { branchRecord.QueryInterface(IID_IUnknown, nullptr); }},
        {"level>=0 && level<MAX_DEPTH", "PF", "ele_rcrd", [&] { branchRecord.GetPathLevel(6, &text); }},
        {"op>=0 && op<m_numb_op_points", "PF", "ele_rcrd", [&] { branchRecord.GetOpPointName(0, &text); }},
        {"bValidIndex", "PF", "ele_rimp", [&] { branchRecord.GetBranchName(0, &text); }},
        {"ppvObject", "CF", "paramdef", [&] { realRow.QueryInterface(IID_IUnknown, nullptr); }},
        {"cStr != NULL && CCH >= cchMaxToConvert", "CF", "wcharutl", [] { CheckCharToWideArgs(nullptr, 4, 1); }},
        // Parameter data and arrays.
        {"ppvObject", "CF", "par_data", [&] { KParameterData(&realRow).QueryInterface(IID_IUnknown, nullptr); }},
        {"ppvObject", "CF", "par_data", [&] { KParamArray().QueryInterface(IID_IUnknown, nullptr); }},
        {"!owns", "CF", "par_data", [&] { KParameterData(&realRow, new KRealParameter(), true); }},
        {"owns", "CF", "par_data", [&] { KParameterData(&realRow, nullptr, false); }},
        {"m_uRealData || (!m_uRealData && owns) || (m_uRealData && owns && !data)", "CF", "par_data",
         [&] {
             // A text block given to a real row without ownership, a combination the constructor's
             // check rejects.
             KTextParameter texts;
             KParameterData(&realRow, &texts, false);
         }},
        {"def", "CF", "par_data", [] { KParameterData::CheckParamType(nullptr, IKParamDef::Real); }},
        {"m_ParamDef", "CF", "par_data", [&] { KParameterData(nullptr).GetUnit(&number); }},
        {"m_OwnsData", "CF", "par_data",
         [&] {
             // A real block the data does not own, so SetReal trips m_OwnsData.
             KRealParameter block;
             KParameterData(&realRow, &block, false).SetReal(origin, 1.0);
         }},
        {"zar_CheckType(m_ParamDef, IKParamDef::Real) || zar_CheckType(m_ParamDef, IKParamDef::RealVector)", "CF",
         "par_data", [&] { KParameterData(&integerRow).SetReal(origin, 1.0); }},
        {"dynamic_cast<const KRealParameter*>(m_uRealData)", "CF", "par_data",
         [&] {
             // A text block under a real row: SetReal's cast to KRealParameter fails.
             KTextParameter texts;
             KParameterData(&realRow, &texts, false).SetReal(origin, 1.0);
         }},
        {"zar_CheckType(m_ParamDef, IKParamDef::Integer)||zar_CheckType(m_ParamDef, IKParamDef::Enumeration) "
         "||zar_CheckType(m_ParamDef, IKParamDef::Real)",
         "CF", "par_data", [&] { KParameterData(&complexRow).SetInteger(origin, 1); }},
        {"zar_CheckType(m_ParamDef, IKParamDef::Complex)", "CF", "par_data",
         [&] { KParameterData(&realRow).SetComplex(origin, KComplex{}); }},
        {"zar_CheckType(m_ParamDef, IKParamDef::String) || zar_CheckType(m_ParamDef, IKParamDef::ElementName) || "
         "zar_CheckType(m_ParamDef, IKParamDef::InfoString) || zar_CheckType(m_ParamDef, IKParamDef::FileName)",
         "CF", "par_data", [&] { KParameterData(&realRow).SetStringA("x"); }},
        // Units.
        {"(type>UT_Begin) && (type<UT_End)", "CF", "units", [] { GetUnitTypeName(UT_End); }},
        {"(mult>=UMT_f) && (mult<=UMT_dbw)", "CF", "units",
         [] { GetUnitMultiplierName(static_cast<UnitMultiplier>(UMT_dbw + 1)); }},
        {"type > UT_Begin && type < UT_End", "PF", "units", [] { GetUnitScale(UT_End, UMT_None); }},
        {"mult >= UMT_mil && mult <= UMT_mile", "CF", "units", [] { GetUnitScale(UT_LengthEnglish, UMT_k); }},
        {"mult >= UMT_DegC && mult <= UMT_DegF", "CF", "units", [] { GetUnitScale(UT_Temperature, UMT_k); }},
        {"mult >= UMT_Rad && mult <= UMT_Deg", "CF", "units", [] { GetUnitScale(UT_Angle, UMT_k); }},
        {"mult >= UMT_dbm && mult <= UMT_dbw", "CF", "units", [] { GetUnitScale(UT_PowerLog, UMT_k); }},
        {"mult >= UMT_f && mult <= UMT_T", "CF", "units", [] { GetUnitScale(UT_Resistance, UMT_dbm); }},
        {"Unit not recognized", "", "units", [] { ParamUnitToUnitType(-1); }},
        // The model base.
        {"ppvObject", "CF", "model2", [] { KCheckedBranch().QueryInterface(IID_IUnknown, nullptr); }},
        {"ele", "CF", "model2", [&] { KCheckedBranch().QueryHostElement(IID_IUnknown, &none); }},
        {"param", "PF", "model2",
         [&] {
             // The list counts one parameter and returns null for it, so Initialize reports the
             // missing parameter.
             KListWithAHole holed;
             KCheckedBranch().Initialize(&sweep, &holed, &element);
         }},
        {"param>=0 && param < m_nParams", "PF", "model2", [] { KCheckedBranch().GetRealParam(-1, KIndex{}); }},
        {"param>=0 && param < m_nParams", "PF", "model2", [] { KCheckedBranch().GetIntParam(-1, KIndex{}); }},
        {"param>=0 && param < m_nParams", "PF", "model2", [] { KCheckedBranch().GetIntParam(1, KIndex{}); }},
        {"par_index>=0 && par_index<m_nParams", "PF", "model2", [] { KCheckedBranch().GetParam(1, false); }},
        {"param>=0", "PF", "model2", [] { KCheckedBranch().GetParamByIndex(-1); }},
        {"param<m_nParams", "PF", "model2", [] { KCheckedBranch().GetParamByIndex(1); }},
        {"param>=0", "PF", "model2",
         [&] {
             IKParameterData* p = nullptr;
             // Index -1 into the list.
             KCheckedBranch().GetListParam(-1, &params, &p);
         }},
        {"param < pCount", "PF", "model2",
         [&] {
             IKParameterData* p = nullptr;
             // Index 1 equals the list's count of one.
             KCheckedBranch().GetListParam(1, &params, &p);
         }},
        {"param>=0 && param < GetNumbParams()", "PF", "model2",
         [] {
             KRealMatrix out;
             // Index -1 into the tables.
             KCheckedBranch().GetRealTable(-1, out);
         }},
        {"dataCol<nDataCol", "CF", "model2",
         [&] {
             KShiftingTable table;
             // A host element whose tabular data is the shifting table.
             HostElement withTable("T1", zar::test::QuietElementOptions());
             withTable.SetTabularData(ComPtr<IKTabularData>(&table));
             KCheckedBranch model;
             // Initialize reads the headers first, while they still count as one complex column.
             model.Initialize(&sweep, &params, &withTable);
             KCmplxMatrix out;
             // The table is read again with the later headers, two columns against the one
             // counted, which trips dataCol<nDataCol.
             model.GetCmplxTable(0, out);
         }},
        {"Must implement MapModelParameter", "", "model2", [] { KCheckedBranch().MapModelParameter(0, nullptr, nullptr); }},
        // The linear bases.
        {"ymtx.GetNumbRows()==2", "CF", "model2",
         [] {
             // A 3×3 matrix handed to a two-terminal branch.
             KCmplxMatrix three(3, 3);
             KCheckedBranch().ComputeYMatrix(KIndex{}, three);
         }},
        {"numbTerminals > 0", "PF", "model2", [] { KCheckedCache(true, false).SetNumbTerminals(0); }},
        {"!bDiskCacheYParams || (bDiskCacheYParams && bCache)", "CF", "model2", [] { KCheckedCache(false, true); }},
        {"!shouldCache || isDirty", "CF", "model2",
         [&] {
             // A host that asks for caching while reporting the element clean.
             HostElementOptions options = zar::test::QuietElementOptions();
             options.dirty = false;
             options.shouldCache = true;
             HostElement clean("X2", options);
             KCheckedCache(true, false).Initialize(&sweep, &params, &clean);
         }},
        // One-based matrices and port reduction.
        {"rCount==other.rCount", "PF", "cmat_com",
         [] {
             KCmplxMatrix a(2, 2);
             // Assigning a 3×2 matrix to a 2×2 one.
             const KCmplxMatrix taller(3, 2);
             a = taller;
         }},
        {"cCount==other.cCount", "PF", "cmat_com",
         [] {
             KCmplxMatrix a(2, 2);
             // Assigning a 2×3 matrix to a 2×2 one.
             const KCmplxMatrix wider(2, 3);
             a = wider;
         }},
        {"rCount==cCount", "PF", "cmat_com",
         [] {
             KCmplxMatrix result(1, 1);
             // Reducing a non-square 2×3 matrix.
             KCmplxMatrix(2, 3).ReducePorts(result);
         }},
        {"nResRows==result.GetNumbCols()", "PF", "cmat_com",
         [] {
             // A 1×2 result is not square.
             KCmplxMatrix result(1, 2);
             KCmplxMatrix(2, 2).ReducePorts(result);
         }},
        {"nResRows<=rCount", "PF", "cmat_com",
         [] {
             // A 3×3 result is larger than the 2×2 source.
             KCmplxMatrix result(3, 3);
             KCmplxMatrix(2, 2).ReducePorts(result);
         }},
        {"rCount==globalN.GetNumbRows()", "PF", "cmat_com",
         [] {
             KCmplxMatrix reduced(1, 1);
             // A 3×2 noise matrix against a 2×2 admittance.
             KCmplxMatrix(2, 2).ReduceNoise(KCmplxMatrix(3, 2), reduced);
         }},
        {"nResRows==reducedN.GetNumbCols()", "PF", "cmat_com",
         [] {
             // A 1×2 reduced noise result is not square.
             KCmplxMatrix reduced(1, 2);
             KCmplxMatrix(2, 2).ReduceNoise(KCmplxMatrix(2, 2), reduced);
         }},
        // Aggregates and their components.
        {"type>=0", "CF", "ag_model", [&] { KElectModAdapter(&owner).Notify(-1, nullptr, nullptr); }},
        {"type<3", "CF", "ag_model", [&] { KElectModAdapter(&owner).Notify(3, nullptr, nullptr); }},
        {"a.GetSize()>0", "CF", "ag_model", [] { ModFuncMeanAbs(KRealVector()); }},
        {"node>=0 && node<nNodes", "PF", "ag_model",
         [&] { KModelComponent(u"CHECKED", &head, 1, 2).GetNode(2, &number); }},
        {"data", "PF", "ag_model", [&] { KModelComponent(u"CHECKED", &head, 1, 2).GetParamData(5); }},
        {"ppvObject", "CF", "ag_model",
         [&] { KModelComponent(u"CHECKED", &head, 1, 2).QueryInterface(IID_IUnknown, nullptr); }},
        // Nonlinear aggregates and their components.
        {"ppvObject", "CF", "ag_nlmod", [] { KCheckedAggregate().QueryInterface(IID_IUnknown, nullptr); }},
        {"nNodes>=2", "CF", "ag_nlmod", [&] { KNLModelComponent(u"NO_SUCH_LEAF", &head, twoNodes, branches); }},
        {"nNodes%2==0", "CF", "ag_nlmod", [&] { KNLModelComponent(u"CHECKED_LEAF3", &head, fourNodes, branches); }},
        {"index>0 && index<=MAX_CONTROL_BRANCHES", "PF", "ag_nlmod",
         [&] { KNLModelComponent(u"CHECKED_LEAF2", &head, 1, 2, 1).GetControlBranch(21, &number); }},
        {"k>=0 && k< numbBranches", "CF", "ag_nlmod",
         [&] { KNLModelComponent(u"CHECKED_LEAF2", &head, 1, 2, 1).SetDCGuess(1, 0.5); }},
        {"init_dc_guess.size() == numbBranches", "CF", "ag_nlmod",
         [&] {
             KNLModelComponent grown(u"CHECKED_LEAF2", &head, 1, 2, 1);
             // Widens the component after construction, so its single DC guess no longer matches
             // the branch count.
             grown.SetNodesAndBranches(6, fourNodes, branches);
             grown.SetDCGuess(0, 0.5);
         }},
        {"init_dc_guess.size() >= numbBranches", "CF", "ag_nlmod",
         [&] {
             KNLModelComponent grown(u"CHECKED_LEAF2", &head, 1, 2, 1);
             grown.SetNodesAndBranches(6, fourNodes, branches);
             // Reading the guesses needs at least one per branch, which the widened component
             // lacks.
             grown.GetDCGuess(guesses);
         }},
        // Nonlinear models.
        {"ppvObject", "CF", "model_nl", [] { KCheckedLeaf<2>().QueryInterface(IID_IUnknown, nullptr); }},
        {"Non-implemeted function called", "", "model_nl",
         [] { KCheckedLeaf<2>().CalcBranchCurrent(0, nullptr, nullptr); }},
        {"nBranches<=map_size", "PF", "model_nl",
         [] {
             const int map[] = {1};
             // A one-entry map for a four-node leaf with two branches.
             KCheckedLeaf<4>().SetOpPointTarget(nullptr, map, 1);
         }},
        {"branch>0", "PF", "model_nl", [&] { KCheckedLeaf<2>().GetOpPointBranchName(0, &text); }},
        {"nBranches <= MAX_DEP_VAR", "CF", "nl_nb_mod", [] { KCheckedNBranch(11); }},
        {"maxDiff>=0 && maxDiff<=3", "PF", "nl_nb_mod",
         [] { KCheckedNBranch(1).CalcIQDerivsN(0, 4, nullptr, nullptr, nullptr); }},
        {"maxDiff>=0 && maxDiff<=3", "PF", "nl_b_mod",
         [] { KCheckedOneCurrent().CalcBranchCurrentDerivsN(0, 4, nullptr, nullptr); }},
        // Automatic differentiation values.
        {"n>0 && n<=MAX_DEP_VAR", "PF", "voltdiff_1", [] { KNLVar(1.0, 0, 1).SetMaxDepVar(0); }},
        {"n>=0 && n<maxDepVar", "PF", "voltdiff_1", [] { KNLVar(1.0, 0, 1).MarkDepVar(1); }},
        {"depVar>=0 && depVar<maxDepVar", "PF", "voltdiff_1", [] { KNLVar(1.0, 0, 1).AddToDeriv(-1, 1.0); }},
        {"v>=0 && v<MAX_DEP_VAR", "PF", "voltdiff_1",
         [] {
             KNLVar x(1.0, 0, 1);
             // Variable index 10 is out of range; 11 branches already exceed MAX_DEP_VAR in the
             // row above.
             SetIndependentVar(x, 10, 1, 1);
         }},
        {"v>=0 && v<MAX_DEP_VAR", "PF", "voltdiff",
         [] {
             // The same check in the KNLVar_N overload, reported from another unit.
             KNLVar_N x(1.0, 0, 1);
             SetIndependentVar(x, 10, 1, 1);
         }},
    };
    // A failing row prints its text, kind and unit so it can be found in the table.
    for (const Quoted& q : table) EXPECT_TRUE(Reports(q)) << q.text << " (" << q.kind << ", " << q.unit << ")";
}

}  // namespace
