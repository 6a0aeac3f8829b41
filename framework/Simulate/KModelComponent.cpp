/*
 * Represents one part of an aggregate model. It resolves an element by name, given as
 * "instance^element" or a plain name, creates that element's electrical model from its record and
 * holds the part's node numbers and parameter objects. Each constructor prepends the component to
 * a caller's singly linked list through head. The parameter array is either owned or shared with
 * the caller. Once parameters are set and the model is initialised, StampY and StampNoise add the
 * model's matrices, scaled by m_multiplier, into an aggregate accumulator at the component's node
 * positions, with node 0 skipped as ground.
 */
#include "Simulate/KModelComponent.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "Simulate/KAgParameterData.h"
#include "platform/text.h"
#include "Math/NumericFunctions.h"
#include "simframe/FrameworkProfile.h"
#include "simframe/HostBinding.h"
#include "utility/HostMessage.h"
#include "utility/KPrintfBuffer.h"
#include "utility/ReportAssertion.h"

namespace {

constexpr char kUnit[] = "ag_model";
constexpr char kCaption[] = "Error Creating Component in Aggregate Model";
constexpr char kSetCaption[] = "Error Setting Component Parameter in Aggregate Model";
// Passed as the host message box style for every error shown here.
constexpr UINT kErrorIcon = 0x10;
// Bound applied to each real and imaginary part of a Y stamp. For example, 3e25 becomes 1e20.
constexpr double kStampLimit = 1e20;

// format: narrow, with %S for the UTF-16 element name.
void ShowComponentError(const char* format, const std::u16string& elementName) {
    const KPrintfBuffer<char, 256> text(format, elementName.c_str());
    ShowHostMessageBox(text.Text(), kCaption, kErrorIcon);
}

// Each part limited to -limit..limit; a part that is not a number passes.
double ClampPart(double value, double limit) {
    if (value > limit) return limit;
    if (value < -limit) return -limit;
    return value;
}

}  // namespace

// Nodes passed as -1 are left unplaced; for a model whose node count is set per instance, the
// first -1 also ends the list.
KModelComponent::KModelComponent(const char16_t* reference, KModelComponent** head, int n1, int n2, int n3, int n4,
                                 int n5, int n6, int n7, int n8, bool parse)
    : m_ownParams(std::make_unique<KParamArray>()), m_params(m_ownParams.get()) {
    ParseName(reference, parse);
    Link(head);
    if (!FindRecord()) return;
    PlaceEightNodes({n1, n2, n3, n4, n5, n6, n7, n8});
}

KModelComponent::KModelComponent(const char16_t* reference, KModelComponent** head, const int* nodes, bool parse)
    : m_ownParams(std::make_unique<KParamArray>()), m_params(m_ownParams.get()) {
    ParseName(reference, parse);
    Link(head);
    if (!FindRecord()) return;
    const bool perInstance = IsPerInstanceNodeCount();
    // A plain array gives no node count, so a per-instance model is reported. Construction still
    // continues with the node count unchanged from construction.
    if (perInstance) ShowComponentError("Invalid constructor for dynamic model '%S'", m_elementName);
    CreateModel(perInstance);
    PlaceNodes(nodes);
}

KModelComponent::KModelComponent(const char16_t* reference, KModelComponent** head, const int* nodes, int count,
                                 bool parse)
    : m_ownParams(std::make_unique<KParamArray>()), m_params(m_ownParams.get()) {
    ParseName(reference, parse);
    Link(head);
    if (!FindRecord()) return;
    const bool perInstance = IsPerInstanceNodeCount();
    // Here the caller's count sizes a per-instance model, so PlaceNodes reads exactly count
    // entries.
    if (perInstance) ResizeNodes(count);
    CreateModel(perInstance);
    PlaceNodes(nodes);
}

KModelComponent::KModelComponent(IKElementRecord* record, KModelComponent** head, int n1, int n2, int n3, int n4,
                                 int n5, int n6, int n7, int n8, KParamArray* params) {
    StartFromRecord(record, head, params,
                    "Unable to create a component in the aggregate model, null element record passed to component");
    if (!m_record) return;
    PlaceEightNodes({n1, n2, n3, n4, n5, n6, n7, n8});
}

KModelComponent::KModelComponent(IKElementRecord* record, KModelComponent** head, const int* nodes,
                                 KParamArray* params) {
    StartFromRecord(record, head, params, "Unable to create a component in the aggregate model, null element record");
    if (!m_record) return;
    const bool perInstance = IsPerInstanceNodeCount();
    if (perInstance) {
        const char16_t* name = nullptr;
        if (SUCCEEDED(m_record->GetName(&name)) && name) m_elementName = name;
        ShowComponentError("Invalid constructor for dynamic model '%S'", m_elementName);
    }
    CreateModel(perInstance);
    PlaceNodes(nodes);
}

void KModelComponent::StartFromRecord(IKElementRecord* record, KModelComponent** head, KParamArray* params,
                                      const char* noRecord) {
    if (!params) m_ownParams = std::make_unique<KParamArray>();
    m_params = params ? params : m_ownParams.get();
    Link(head);
    m_record = record;
    if (!record) ShowHostMessageBox(noRecord, kCaption, kErrorIcon);
}

// For a per-instance model, {1, 2, 0, -1, ...} gives 3 nodes. For a fixed model the record sets
// the count, and a non-negative entry past it is refused by IsNodeIndex with a report.
void KModelComponent::PlaceEightNodes(const int (&list)[kMaxListNodes]) {
    const bool perInstance = IsPerInstanceNodeCount();
    if (perInstance) {
        int count = 0;
        while (count < kMaxListNodes && list[count] != -1) ++count;
        ResizeNodes(count);
    }
    CreateModel(perInstance);
    // Resets every slot to -1 at the final size before the listed nodes are written.
    ResizeNodes(NumbNodes());
    for (int k = 0; k < kMaxListNodes; ++k)
        if (list[k] >= 0) SetNode(k, list[k]);
}

void KModelComponent::PlaceNodes(const int* nodes) {
    // nodes must hold NumbNodes() entries; a null array places -1 everywhere.
    for (int k = 0; k < NumbNodes(); ++k) SetNode(k, nodes ? nodes[k] : -1);
}

KModelComponent::~KModelComponent() {
    if (m_model) m_model->Release();
    m_model = nullptr;
    // Only an owned array is cleared; a shared one belongs to the caller.
    if (m_ownParams) m_ownParams->Clear();
}

// Prepends, so after building A then B the head is B and B's next is A.
void KModelComponent::Link(KModelComponent** head) {
    if (!head) return;
    m_next = *head;
    *head = this;
}

// Without parsing, the whole reference is the element name and the instance is "^". With parsing,
// "Q1^BJT" gives element "BJT" and instance "Q1", and "^BJT" gives instance "^". Text without a
// caret leaves the instance name unset.
void KModelComponent::ParseName(const char16_t* reference, bool parse) {
    const std::u16string_view text = WideView(reference);
    m_elementName = std::u16string(text);
    if (!parse) {
        m_instanceName.emplace(1, '^');
        return;
    }
    const std::size_t caret = text.find(u'^');
    if (caret == std::u16string_view::npos) return;
    m_elementName = std::u16string(text.substr(caret + 1));
    m_instanceName.emplace(caret == 0 ? std::string(1, '^') : Utf16ToUtf8(text.substr(0, caret)));
}

bool KModelComponent::FindRecord() {
    IKElementRecord* record = nullptr;
    if (ZAR_GetEleRecord(m_elementName.c_str(), &record) != S_OK || !record) {
        ShowComponentError(ActiveFrameworkProfile().componentNotFoundFormat, m_elementName);
        return false;
    }
    m_record = record;
    return true;
}

bool KModelComponent::IsPerInstanceNodeCount() const {
    unsigned flags = 0;
    return m_record && SUCCEEDED(m_record->GetFlags(&flags)) && (flags & IKElementRecord::PerInstanceNodeCount);
}

// The record's own name replaces the parsed one. Unless the node count is per instance, the
// record's count sizes the nodes, with a failure or negative count giving 0.
void KModelComponent::CreateModel(bool perInstanceNodes) {
    const char16_t* name = nullptr;
    if (SUCCEEDED(m_record->GetName(&name)) && name) m_elementName = name;
    void* created = nullptr;
    const HRESULT hr = m_record->CreateInstance(nullptr, IID_IKElectModel, &created);
    // A null model (S_FALSE) is an element without a model; any other failure
    // leaves the aggregate without one of its parts.
    m_model = hr == S_OK ? static_cast<IKElectModel*>(created) : nullptr;
    m_modelFailed = hr != S_OK && hr != S_FALSE;
    if (!perInstanceNodes) {
        int count = 0;
        if (FAILED(m_record->GetNumbNodes(&count)) || count < 0) count = 0;
        ResizeNodes(count);
    }
    // Appends rather than replaces, so on a shared array this component's parameters follow
    // whatever the array already holds.
    AppendParamObjects();
}

void KModelComponent::AppendParamObjects() {
    int numbParams = 0;
    if (FAILED(m_record->GetNumbParams(&numbParams))) numbParams = 0;
    for (int i = 0; i < numbParams; ++i) {
        IKParamDef* def = nullptr;
        if (FAILED(m_record->GetParamDef(i, &def))) def = nullptr;
        // A failed definition lookup still appends an entry, built from a null definition, so the
        // indices stay aligned with the record's parameter numbers.
        m_params->Append(new KAgParameterData(def));
    }
}

// Throws when there is no record, or when model creation failed with something other than S_FALSE;
// the message says which of the two happened.
void KModelComponent::RequireElement() const {
    if (m_record && !m_modelFailed) return;
    const std::string name = Utf16ToUtf8(m_elementName);
    throw std::runtime_error(m_record ? "Unable to create the model of the component named '" + name + "'"
                                      : "Unable to locate the component named '" + name + "'");
}

bool KModelComponent::IsNodeIndex(int node) const {
    return KCHECK_TEXT(node >= 0 && node < NumbNodes(), "node>=0 && node<nNodes", "PF", kUnit);
}

// Writes both the working node and the placed copy; MapNodes and SetNodeNumbers later overwrite
// only the working one.
void KModelComponent::SetNode(int index, int node) {
    if (!IsNodeIndex(index)) return;
    m_nodes[static_cast<std::size_t>(index)] = node;
    m_placedNodes[static_cast<std::size_t>(index)] = node;
}

void KModelComponent::ResizeNodes(int count) {
    m_nodes.assign(static_cast<std::size_t>(std::max(count, 0)), -1);
    m_placedNodes = m_nodes;
}

void KModelComponent::SetNodes(int count, const int* nodes) {
    ResizeNodes(count);
    for (int k = 0; k < NumbNodes(); ++k) SetNode(k, nodes[k]);
}

// Reads exactly m_nodes.size() entries from nodes.
void KModelComponent::CopyNodes(const int* nodes) {
    if (!nodes) return;
    std::copy(nodes, nodes + m_nodes.size(), m_nodes.begin());
}

// A missing entry is reported, but null is still returned to the caller.
KParameterData* KModelComponent::GetParamData(int index) const {
    KParameterData* data = m_params->GetAt(index);
    KCHECK_TEXT(data, "data", "PF", kUnit);
    return data;
}

void KModelComponent::SetRealParam(int index, const KIndex& point, double value) {
    if (KParameterData* data = m_params->GetAt(index)) data->SetReal(point, value);
}

void KModelComponent::SetIntParam(int index, const KIndex& point, double value) {
    KParameterData* data = m_params->GetAt(index);
    int integer = 0;
    if (data && ToIntegerValue(*data, value, integer)) data->SetInteger(point, integer);
}

// An unset real is the unset integer; any other value is truncated toward
// zero. A value with no int (not a number, or outside the int range) is
// reported with the parameter's name and refused.
bool KModelComponent::ToIntegerValue(KParameterData& data, double value, int& integer) const {
    if (value == DBL_MAX) {
        integer = INT_MAX;
        return true;
    }
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. A value such as 3e9 fails the range
    // test and is refused, and so does NaN because both comparisons are false.
    const double whole = std::trunc(value);
    if (whole >= -2147483648.0 && whole <= 2147483647.0) {
        integer = static_cast<int>(whole);
        return true;
    }
    const char16_t* name = nullptr;
    if (FAILED(data.GetName(&name)) || !name) name = u"";
    const KPrintfBuffer<char, 256> text("Integer parameter %S of component %S cannot take the value %g", name,
                                        m_elementName.c_str(), value);
    ShowHostMessageBox(text.Text(), kSetCaption, kErrorIcon);
    return false;
}

void KModelComponent::SetComplexParam(int index, const KIndex& point, const KComplex& value) {
    if (KParameterData* data = m_params->GetAt(index)) data->SetComplex(point, value);
}

template <class Value, class Set>
void KModelComponent::SetVector(int index, const KIndex& point, const Value* values, int count, const Value& zero,
                                Set&& set) {
    KParameterData* data = m_params->GetAt(index);
    if (!data) return;
    // No values resets the block to one cell holding zero.
    if (count <= 0 || !values) {
        data->Resize(1, 1);
        set(*data, KIndex{0, 0}, zero);
        return;
    }
    // Each sweep point has its own column: later points widen the block
    // and keep what the earlier ones wrote.
    if (point.row == 0 && point.col == 0)
        data->Resize(count, 1);
    else
        data->Widen(count, point.row + 1);
    for (int i = 0; i < count; ++i) set(*data, KIndex{i, point.row}, values[i]);
}

void KModelComponent::SetRealVectorParam(int index, const KIndex& point, const double* values, int count) {
    SetVector(index, point, values, count, 0.0,
              [](KParameterData& d, const KIndex& at, double v) { d.SetReal(at, v); });
}

void KModelComponent::SetIntVectorParam(int index, const KIndex& point, const double* values, int count) {
    // A value ToIntegerValue refuses is skipped, leaving that cell as the resize left it.
    SetVector(index, point, values, count, 0.0, [this](KParameterData& d, const KIndex& at, double v) {
        int integer = 0;
        if (ToIntegerValue(d, v, integer)) d.SetInteger(at, integer);
    });
}

void KModelComponent::SetComplexVectorParam(int index, const KIndex& point, const KComplex* values, int count) {
    SetVector(index, point, values, count, KComplex{},
              [](KParameterData& d, const KIndex& at, const KComplex& v) { d.SetComplex(at, v); });
}

void KModelComponent::SetStringParam(int index, const char16_t* text) {
    if (KParameterData* data = m_params->GetAt(index)) data->SetString(text);
}

void KModelComponent::SetDataModelParam(int index, IKParameterData* hostParameter) {
    KParameterData* data = m_params->GetAt(index);
    if (!data || !hostParameter) return;
    IKEnumParamData* list = nullptr;
    // Anything but S_OK from the host throws, so a false result does not silently leave the old
    // model in place.
    if (hostParameter->GetDataModel(&list) != S_OK)
        throw std::runtime_error("Aggregate model failed to set data model parameter of component");
    data->SetDataModel(list);
}

HRESULT KModelComponent::GetMultiplier(double* multiplier) {
    if (!multiplier) return E_POINTER;
    *multiplier = m_multiplier;
    return S_OK;
}

// The name is copied: the caller's text may not outlive the component.
bool KModelComponent::ChangeElement(const char16_t* name) {
    m_elementName = std::u16string(WideView(name));
    m_params->Clear();
    if (m_model) m_model->Release();
    m_model = nullptr;
    m_record = nullptr;
    IKElementRecord* record = nullptr;
    if (ZAR_GetEleRecord(m_elementName.c_str(), &record) != S_OK || !record) {
        ShowComponentError("Unable to locate the component named '%S'", m_elementName);
        return false;
    }
    m_record = record;
    void* created = nullptr;
    const HRESULT hr = m_record->CreateInstance(nullptr, IID_IKElectModel, &created);
    m_model = hr == S_OK ? static_cast<IKElectModel*>(created) : nullptr;
    m_modelFailed = hr != S_OK && hr != S_FALSE;
    int count = 0;
    // A failed count becomes -1 so it can never match and is reported as a node-count mismatch.
    if (FAILED(m_record->GetNumbNodes(&count))) count = -1;
    if (count != NumbNodes()) {
        ShowHostMessageBox("The number of nodes in the new model does not match the existing model",
                           "Error Changing Component in Aggregate Model", kErrorIcon);
        return false;
    }
    AppendParamObjects();
    return true;
}

void KModelComponent::AssignNodes(const int* nodes) {
    const char16_t* name = nullptr;
    if (m_record && SUCCEEDED(m_record->GetName(&name)) && name) m_elementName = name;
    PlaceNodes(nodes);
}

// Runs f on each non-null parameter in index order; null entries are reported and skipped.
template <class F>
void KModelComponent::ForEachParam(F&& f) {
    for (int i = 0; i < m_params->Count(); ++i) {
        KParameterData* data = m_params->GetAt(i);
        if (!data) {
            ReportAssertion("Null KParameterData pointer", kUnit, __LINE__, nullptr);
            continue;
        }
        f(*data);
    }
}

void KModelComponent::ResizeParams(int nFreq, int nSecond) {
    ForEachParam([&](KParameterData& data) { data.Resize(nFreq, nSecond); });
}

// Writes the unset markers at one point: DBL_MAX for reals and each complex part, INT_MAX for
// integers and enumerations, and an empty string for text. Other types are left untouched.
void KModelComponent::ClearParamsAt(const KIndex& point) {
    ForEachParam([&](KParameterData& data) {
        int type = IKParamDef::Terminator;
        data.GetType(&type);
        switch (type) {
            case IKParamDef::Real:
            case IKParamDef::RealVector:
                data.SetReal(point, DBL_MAX);
                break;
            case IKParamDef::Complex:
                data.SetComplex(point, KComplex{DBL_MAX, DBL_MAX});
                break;
            case IKParamDef::Integer:
            case IKParamDef::Enumeration:
                data.SetInteger(point, INT_MAX);
                break;
            case IKParamDef::String:
            case IKParamDef::FileName:
                data.SetString(u"");
                break;
            default:
                break;
        }
    });
}

void KModelComponent::ResetParamsChanged() {
    ForEachParam([](KParameterData& data) { data.ResetChanged(); });
}

// A component without a model has nothing to initialise and counts as success.
bool KModelComponent::InitModel(IKSweep* sweep, IKElectModInterface* element) {
    if (!m_model) return true;
    return m_model->Initialize(sweep, m_params, element) == S_OK;
}

KCmplxMatrix& KModelComponent::GetYMatrix(const KIndex& point) {
    if (!m_model) return m_y;
    KComplex** rows = nullptr;
    int size = 0;
    // Throws on any failure or inconsistent answer, such as a negative size, or a positive size
    // with no rows.
    if (m_model->GetYMatrix(&point, &rows, &size) != S_OK || size < 0 || (size > 0 && !rows))
        throw std::runtime_error("KEEP_ERROR");
    m_y.Attach(rows, size, size);
    return Scaled(m_y);
}

// A caching model hands out the matrix it keeps: the multiplier scales a copy.
KCmplxMatrix& KModelComponent::Scaled(KCmplxMatrix& matrix) {
    if (ApproxEqual(m_multiplier, 1.0, 0)) return matrix;
    const KCmplxMatrix model(matrix);
    const int n = model.GetNumbRows();
    matrix.Resize(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) matrix(i, j) = {model(i, j).re * m_multiplier, model(i, j).im * m_multiplier};
    return matrix;
}

KCmplxMatrix& KModelComponent::GetNoiseMatrix(const KIndex& point) {
    if (!m_model) return m_noise;
    // A passive model's noise is derived from its already scaled Y as the Hermitian part (Y +
    // Y^H)/2. For example, y(1,2)=(2,1) and y(2,1)=(4,3) give noise(1,2)=(3,-1).
    if (m_model->IsActive() == 0) {
        const KCmplxMatrix& y = GetYMatrix(point);
        const int n = y.GetNumbRows();
        m_noise.Resize(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                m_noise(i, j) = {0.5 * (y(i, j).re + y(j, i).re), 0.5 * (y(i, j).im - y(j, i).im)};
    } else if (m_model->HasNoiseModel()) {
        KComplex** rows = nullptr;
        int size = 0;
        if (m_model->GetNCorMatrix(&point, &rows, &size) != S_OK || size < 0 || (size > 0 && !rows))
            throw std::runtime_error("KEEP_ERROR");
        m_noise.Attach(rows, size, size);
        Scaled(m_noise);
    } else {
        // An active model without a noise model contributes a zero matrix sized to the nodes.
        m_noise.Resize(NumbNodes(), NumbNodes());
        m_noise.Fill(KComplex{});
    }
    return m_noise;
}

// Only the rows and columns that both the component's nodes and the model's
// matrix have are added, so that a model answering a matrix of another size
// never makes the stamp read past it.
void KModelComponent::Stamp(KCmplxMatrix& accumulator, const KCmplxMatrix& m, bool clamp) const {
    // Both matrices are read with 1-based indices. For nodes {3, 0}, only model cell (1,1) lands
    // in acc[3][3], since node 0 is ground. Nodes outside 1..accSize are reported and skipped.
    KComplex** acc = nullptr;
    int accSize = 0;
    accumulator.GetData(&acc, &accSize, nullptr);
    KComplex** cells = nullptr;
    int size = 0;
    m.GetData(&cells, &size, nullptr);
    if (!acc || !cells) return;
    const int n = std::min(NumbNodes(), size);
    for (int i = 1; i <= n; ++i) {
        const int a = m_nodes[static_cast<std::size_t>(i - 1)];
        if (a == 0) continue;
        if (!KCHECK(a > 0 && a <= accSize, "PF", kUnit)) continue;
        for (int j = 1; j <= n; ++j) {
            const int b = m_nodes[static_cast<std::size_t>(j - 1)];
            if (b == 0) continue;
            if (!KCHECK(b > 0 && b <= accSize, "PF", kUnit)) continue;
            const KComplex v = cells[i][j];
            KComplex& target = acc[a][b];
            // Only Y stamps are clamped, because StampNoise passes false.
            target.re += clamp ? ClampPart(v.re, kStampLimit) : v.re;
            target.im += clamp ? ClampPart(v.im, kStampLimit) : v.im;
        }
    }
}

void KModelComponent::StampY(KCmplxMatrix& accumulator, const KIndex& point) {
    Stamp(accumulator, GetYMatrix(point), true);
}

void KModelComponent::StampNoise(KCmplxMatrix& accumulator, const KIndex& point) {
    Stamp(accumulator, GetNoiseMatrix(point), false);
}

HRESULT KModelComponent::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", kUnit)) return E_POINTER;
    *ppvObject = nullptr;
    // The multiplier interface is offered only when the active framework profile enables it.
    // Requests for the record or the parameter array return those objects directly.
    if (iid == IID_IKModelComponent || iid == IID_IUnknown || iid == IID_IKModelComponentEx ||
        (iid == IID_IKModelComponentEx2 && ActiveFrameworkProfile().componentMultiplierInterface)) {
        *ppvObject = static_cast<IKModelComponentEx2*>(this);
    } else if (iid == IID_IKElementRecord && m_record) {
        *ppvObject = m_record;
    } else if (iid == IID_IKEnumParamData && m_params) {
        // The values the component's model reads, for the host's reports.
        *ppvObject = static_cast<IKEnumParamData*>(m_params);
    } else {
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT KModelComponent::GetNode(int index, int* node) {
    if (!node) return E_POINTER;
    // An out-of-range index is reported and yields node -1 with E_INVALIDARG.
    if (!IsNodeIndex(index)) {
        *node = -1;
        return E_INVALIDARG;
    }
    *node = m_nodes[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT KModelComponent::GetNumbNodes(int* count) {
    if (!count) return E_POINTER;
    *count = NumbNodes();
    return S_OK;
}

HRESULT KModelComponent::GetElementName(const char16_t** name) {
    if (!name) return E_POINTER;
    *name = m_elementName.c_str();
    return S_OK;
}

HRESULT KModelComponent::GetModel(IKElectModel** model) {
    if (!model) return E_POINTER;
    *model = m_model;
    return S_OK;
}

HRESULT KModelComponent::GetModelType(int* type) {
    if (!type) return E_POINTER;
    *type = 0;
    if (!m_record) return E_FAIL;
    return m_record->GetModelType(type);
}

HRESULT KModelComponent::ApplyDCGuess(IKNLElectModel** model) {
    if (model) *model = nullptr;
    return S_FALSE;
}

HRESULT KModelComponent::GetNumbBranches(int* count) {
    if (count) *count = 0;
    return S_FALSE;
}

HRESULT KModelComponent::GetControlBranch(int, int*) { return E_NOTIMPL; }

HRESULT KModelComponent::GetDCGuess(double*) { return E_NOTIMPL; }

// S_FALSE marks the last component in the linked list, and next is then null.
HRESULT KModelComponent::GetNext(IKModelComponent** next) {
    if (!next) return E_POINTER;
    *next = m_next;
    return m_next ? S_OK : S_FALSE;
}

HRESULT KModelComponent::GetNLAgregateModel(IKNLAgregateModel** aggregate) {
    if (aggregate) *aggregate = nullptr;
    return S_FALSE;
}

// Records that mapping has happened, which IsNodeMapped reports; the two output arguments are
// ignored.
HRESULT KModelComponent::MapNodes(const int* nodes, int*, int*) {
    CopyNodes(nodes);
    m_mapped = true;
    return S_OK;
}

HRESULT KModelComponent::SetNodeNumbers(const int* nodes, bool) {
    CopyNodes(nodes);
    return S_OK;
}

HRESULT KModelComponent::IsNodeMapped(bool* mapped) {
    if (!mapped) return E_POINTER;
    *mapped = m_mapped;
    return S_OK;
}

HRESULT KModelComponent::MapNestedNodes(const int*, const int*, int*, int*) { return S_OK; }

HRESULT KModelComponent::GetParamArray(KParamArray** params) {
    if (!params) return E_POINTER;
    *params = m_params;
    return S_OK;
}

// Writes one tab-separated line: the element name cut to 63 bytes of UTF-8, then each working node
// number.
void KModelComponent::Print(std::ostream& out) const {
    std::string name = Utf16ToUtf8(m_elementName);
    if (name.size() > 63) name.resize(63);
    out << name << '\t';
    for (int node : m_nodes) out << node << '\t';
    out << '\n';
}
