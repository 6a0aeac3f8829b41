// The typed, first-point, vector and list reads of KElectModel, its display
// name and what it passes on from the host's element and sweep.
#include <cfloat>
#include <climits>
#include <stdexcept>

#include "Math/NumericFunctions.h"
#include "Simulate/KElectModel.h"
#include "utility/KPrintfBuffer.h"
#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "model2";
constexpr KIndex kFirstPoint{0, 0};
}  // namespace

// Fetches entry i of the list through GetListParam and turns either a negative result or a null
// parameter into a std::runtime_error carrying the caller's text, so the four list readers below
// never dereference null.
IKParameterData* KElectModel::ListParamOrThrow(int i, IKEnumParamData* list, const char* failure) {
    IKParameterData* parameter = nullptr;
    if (GetListParam(i, list, &parameter) < 0 || !parameter) throw std::runtime_error(failure);
    return parameter;
}

// Reads only the value at the first point (0,0); if GetReal fails to write, 0.0 is returned as
// initialised.
double KElectModel::GetListRealParam(int i, IKEnumParamData* list) {
    double value = 0.0;
    ListParamOrThrow(i, list, "Failed accessing double parameter")->GetReal(&kFirstPoint, &value);
    return value;
}

KComplex KElectModel::GetListCmplxParam(int i, IKEnumParamData* list) {
    KComplex value;
    ListParamOrThrow(i, list, "Failed accessing complex parameter")->GetComplex(&kFirstPoint, &value);
    return value;
}

// The returned pointer is whatever GetString hands out, not a copy; it stays null if the parameter
// writes nothing.
const char16_t* KElectModel::GetListStringParam(int i, IKEnumParamData* list) {
    const char16_t* text = nullptr;
    ListParamOrThrow(i, list, "Failed accessing string parameter")->GetString(&text);
    return text;
}

IKEnumParamData* KElectModel::GetListDataModel(int i, IKEnumParamData* list) {
    IKEnumParamData* model = nullptr;
    ListParamOrThrow(i, list, "Failed accessing ModelData parameter")->GetDataModel(&model);
    return model;
}

// Shared guard for the indexed readers. With splitRange each bound is reported separately. A range
// failure is only reported, so the lookup below still guards against an index outside m_params. A
// non-null refusal text makes model blocks report it and get null back. Any other missing
// parameter throws, so null reaches a caller only through the refusal path.
IKParameterData* KElectModel::IndexedParam(int i, bool splitRange, const char* refusal) {
    if (splitRange) {
        if (i < 0) ReportAssertion("param>=0", kUnit, __LINE__, "PF");
        if (i >= m_nParams) ReportAssertion("param < m_nParams", kUnit, __LINE__, "PF");
    } else if (i < 0 || i >= m_nParams) {
        ReportAssertion("param>=0 && param < m_nParams", kUnit, __LINE__, "PF");
    }
    if (refusal && IsModelBlock()) {
        ReportAssertion(refusal, kUnit, __LINE__, nullptr);
        return nullptr;
    }
    IKParameterData* parameter = i >= 0 && i < static_cast<int>(m_params.size()) ? m_params[i] : nullptr;
    if (!parameter) throw std::runtime_error("Parameter evaluation error");
    return parameter;
}

// Returns a zero complex both when a model block refuses and when GetComplex fails, so callers
// cannot tell those apart from a real zero.
KComplex KElectModel::GetCmplxParam(int i, const KIndex& point) {
    IKParameterData* parameter = IndexedParam(i, true, "GetCmplxParam not yet implemented for model block");
    KComplex value;
    if (parameter && FAILED(parameter->GetComplex(&point, &value))) value = KComplex{};
    return value;
}

// Resizes out to the parameter's row count and fills entry k from row k of the point's column
// (KIndex{k, point.row}). This matches how SetVector stores one column per sweep point. Rows whose
// read fails stay T{}, and a failed or negative row count gives an empty vector.
template <class T, class Read>
void KElectModel::ReadVector(int i, const KIndex& point, std::vector<T>& out, const char* refusal, Read read) {
    IKParameterData* parameter = IndexedParam(i, true, refusal);
    if (!parameter) return;
    int rows = 0;
    if (FAILED(parameter->GetNumRows(&rows)) || rows < 0) rows = 0;
    out.assign(static_cast<std::size_t>(rows), T{});
    for (int k = 0; k < rows; ++k) {
        const KIndex at{k, point.row};
        if (FAILED(read(parameter, at, out[static_cast<std::size_t>(k)]))) out[static_cast<std::size_t>(k)] = T{};
    }
}

void KElectModel::GetRealParamVector(int i, const KIndex& point, std::vector<double>& out) {
    ReadVector(i, point, out, "GetRealParam for vector parameters not yet implemented for model blocks",
               [](IKParameterData* p, const KIndex& at, double& v) { return p->GetReal(&at, &v); });
}

void KElectModel::GetIntParamVector(int i, const KIndex& point, std::vector<int>& out) {
    ReadVector(i, point, out, "GetIntParam not yet implemented for model block",
               [](IKParameterData* p, const KIndex& at, int& v) { return p->GetInteger(&at, &v); });
}

void KElectModel::GetCmplxParamVector(int i, const KIndex& point, std::vector<KComplex>& out) {
    ReadVector(i, point, out, "GetCmplxParam not yet implemented for model block",
               [](IKParameterData* p, const KIndex& at, KComplex& v) { return p->GetComplex(&at, &v); });
}

// Tests the parameter against the markers ClearParamsAt writes for an unset value: an unset real,
// INT_MAX for integers, and no rows for real vectors. Any other type counts as set. A model block
// reports the refusal and gets false.
bool KElectModel::IsDefaultParam(int i, const KIndex& point) {
    IKParameterData* parameter = IndexedParam(i, false, "IsDefaultParam not yet implemented for model block.");
    if (!parameter) return false;
    int type = -1;
    parameter->GetType(&type);
    switch (type) {
    case IKParamDef::Real: {
        double value = 0.0;
        parameter->GetReal(&point, &value);
        return IsUnsetReal(value);
    }
    case IKParamDef::Integer: {
        int value = 0;
        parameter->GetInteger(&point, &value);
        return value == INT_MAX;
    }
    case IKParamDef::RealVector: {
        int rows = 0;
        parameter->GetNumRows(&rows);
        return rows == 0;
    }
    default:
        return false;
    }
}

// Passes no refusal text, so IndexedParam either returns a parameter or throws; true means
// IsUnchanged reported zero.
bool KElectModel::IsParamChanged(int i) { return IndexedParam(i, true, nullptr)->IsUnchanged() == 0; }

// The text lives in one static buffer, so each call overwrites the previous result; a caller must
// copy it before calling again.
const char* KElectModel::GetDisplayName() {
    static KPrintfBuffer<char, 128> name;
    const std::u16string instance = GetElementName();
    // Instances whose name begins with "PORT" are named by integer parameter 0. For example, a
    // value of 3 gives "PORT_3".
    if (instance.compare(0, 4, u"PORT") == 0) {
        name.Format("PORT_%d", GetIntParam(0));
    } else if (GetNumbParams() > 0) {
        IKParameterData* first = GetParam(0, true);
        const char16_t* text = nullptr;
        // Otherwise the first parameter's string, when it has one, is appended after a dot to the
        // instance name; non-string or empty first parameters leave just the instance name.
        if (first && SUCCEEDED(first->GetString(&text)) && text)
            name.Format("%S.%S", instance.c_str(), text);
        else
            name.Format("%S", instance.c_str());
    } else {
        name.Format("%S", instance.c_str());
    }
    return name.Text();
}

// Without a sweep it reports and answers false; otherwise true means the sweep's IsUnchanged
// returned zero.
bool KElectModel::TestSweepFlag() {
    if (!m_sweep) {
        ReportAssertion("par", kUnit, __LINE__, "CF");
        return false;
    }
    return m_sweep->IsUnchanged() == 0;
}

double KElectModel::GetHostValue() {
    if (!m_element) {
        ReportAssertion("m_iElement", kUnit, __LINE__, "CF");
        return 0.0;
    }
    // The host's operation 7 (the first of its one-argument operations)
    // reports the value through its argument.
    double value = 0.0;
    m_element->ForwardA(&value);
    return value;
}

// Queries the host once and keeps the result in m_hostExtension; later calls return the stored
// pointer, and a failed query is retried on the next call.
IKElementExtension* KElectModel::GetHostExtension() {
    if (!m_hostExtension) QueryHostElementQuietly(IID_IKElementExtension, reinterpret_cast<void**>(&m_hostExtension));
    return m_hostExtension;
}

// Unlike GetHostExtension, nothing is cached here: each call queries again and the caller receives
// the result directly, null if the host lacks the interface.
IKElementExtension2* KElectModel::QueryHostExtension() {
    IKElementExtension2* extension = nullptr;
    QueryHostElementQuietly(IID_IKElementExtension2, reinterpret_cast<void**>(&extension));
    return extension;
}
