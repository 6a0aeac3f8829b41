/*
 * Base of the linear element models. It implements reference counting and QueryInterface, and
 * wraps host calls in RunGuarded, which turns exceptions into reported errors and HRESULTs. It
 * keeps the parameter pointers, sweep sizes, host element and settings that Initialize records. On
 * these it builds the parameter getters, the table readers, the passive noise matrix and the
 * data-cache keys. Reports go first to the host's message interface and fall back to the host
 * element's Warning and Error.
 */
#include "Simulate/KElectModel.h"

#include <algorithm>
#include <cstdarg>
#include <typeinfo>
#include <cstring>
#include <stdexcept>

#include "Simulate/KCacheKey.h"
#include "Simulate/TBaseException.h"
#include "Simulate/TabularDataImport.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/KFatalErrorExcept.h"
#include "utility/FatalError.h"
#include "utility/KPrintfBuffer.h"
#include "utility/ReportAssertion.h"
#include "utility/WideText.h"

namespace {
constexpr char kUnit[] = "model2";
// Error texts handed to the simulator are cut to this many characters.
constexpr std::size_t kMaxErrorText = 255;

// The text is converted first and cut afterwards, so the limit counts wide characters.
std::u16string CutErrorText(const char* text) {
    std::u16string wide = AnsiToWideString(text);
    if (wide.size() > kMaxErrorText) wide.resize(kMaxErrorText);
    return wide;
}

// The definition flag that lets a parameter's vector length differ from the sweep's.
constexpr unsigned kAnyVectorLength = 0x2000;
}  // namespace

const KOpPoint KElectModel::s_OpPoints[1] = {};
constinit KParamDef KElectModel::s_ParamDefs[1] = {KParamDef::Terminator()};

// m_element is only cleared, matching its assignment without AddRef in InitializeBody. The
// extension and settings interfaces are released.
KElectModel::~KElectModel() {
    if (m_hostExtension) m_hostExtension->Release();
    m_element = nullptr;
    if (m_settings) m_settings->Release();
}

HRESULT KElectModel::QueryInterface(REFIID iid, void** ppvObject) {
    return RunGuarded(" in QueryInterface", [&]() -> HRESULT {
        // A null output pointer fails the check and gives E_POINTER.
        if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", kUnit)) return E_POINTER;
        if (iid == IID_IKElectModel || iid == IID_IUnknown) {
            *ppvObject = static_cast<IKElectModel*>(this);
        } else if (iid == IID_IKExtract_Model || iid == IID_IKExtract_ModelEx) {
            *ppvObject = static_cast<IKExtract_ModelEx*>(this);
        } else {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        // The reference taken here belongs to the caller.
        AddRef();
        return S_OK;
    });
}

ULONG KElectModel::AddRef() { return ++m_refCount; }

ULONG KElectModel::Release() {
    const ULONG count = --m_refCount;
    // The object deletes itself at zero, so nothing may touch it after a Release that returns 0.
    if (count == 0) delete this;
    return count;
}

void KElectModel::ReportCaughtException(const char* phrase) noexcept {
    try {
        try {
            // Rethrows the exception in flight, so this may be called only from inside a catch
            // handler.
            throw;
        } catch (const KFatalErrorExcept& fatal) {
            // A fatal error goes, with the phrase appended, both to the fatal-error report and to
            // the host as fatal. A std::exception is reported as a plain error without the phrase.
            const std::string text = std::string(fatal.GetText()) + phrase;
            ReportFatalError(text.c_str());
            ReportFatal(CutErrorText(text.c_str()).c_str());
        } catch (const std::exception& error) {
            ReportError(CutErrorText(error.what()).c_str());
        } catch (...) {
            ReportError(AnsiToWideString((std::string("Unexpected exception") + phrase).c_str()).c_str());
        }
    } catch (...) {
        // Reporting itself failed (no memory): the operation still answers E_FAIL.
    }
}

// Either output may be null and is then skipped. The matrix keeps its data, and rows receives its
// row table.
HRESULT KElectModel::HandOut(KCmplxMatrix& matrix, KComplex*** rows, int* size) {
    KComplex** table = nullptr;
    int rowCount = 0;
    matrix.GetData(&table, &rowCount, nullptr);
    if (rows) *rows = table;
    if (size) *size = rowCount;
    return S_OK;
}

HRESULT KElectModel::Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) {
    return RunGuarded(" while initializing the model", [&] { return InitializeBody(sweep, params, element); });
}

HRESULT KElectModel::InitializeBody(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) {
    int count = 0;
    // A failed count or a negative count is treated like a missing list.
    if (!params || FAILED(params->GetCount(&count)) || count < 0) {
        ReportError(u"Unexpected error");
        return E_UNEXPECTED;
    }
    m_nParams = count;
    // The pointer table is rebuilt only when the count changes; otherwise the loop overwrites
    // every slot.
    if (static_cast<int>(m_params.size()) != count) m_params.assign(static_cast<std::size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        IKParameterData* parameter = nullptr;
        if (FAILED(params->GetParameter(i, &parameter))) {
            ReportError(u"Unexpected error");
            return E_UNEXPECTED;
        }
        m_params[i] = parameter;
    }
    // Without a sweep only the parameters are refreshed. The sweep sizes, element, version and
    // settings stay as the last full initialisation left them.
    if (!sweep) return S_OK;

    m_sweep = sweep;
    // The host extension belongs to the previous element, so it is released when the element
    // changes.
    if (element != m_element && m_hostExtension) {
        m_hostExtension->Release();
        m_hostExtension = nullptr;
    }
    m_element = element;
    int nFreq = 1;
    // nFreq starts at 1 in case GetNumbFreqs leaves it unwritten.
    sweep->GetNumbFreqs(&nFreq);
    m_nFreq = nFreq;
    // The second sweep is reset to one point before the vector-length checks compare columns
    // against it.
    m_nSecond = 1;
    // Each parameter must fit the sweep before the model is set up. The first mismatch aborts with
    // its message and E_FAIL.
    for (IKParameterData* parameter : m_params) {
        const std::string failure = CheckVectorLength(parameter);
        if (!failure.empty()) {
            ReportError(AnsiToWideString(failure.c_str()).c_str());
            return E_FAIL;
        }
    }
    IKElementAttributes* attributes = nullptr;
    if (QueryHostElementQuietly(IID_IKElementAttributes, reinterpret_cast<void**>(&attributes)) && attributes) {
        int version = 0;
        // A failed or non-positive version reads as 2147483647. Without an attributes interface,
        // m_modelVersion keeps its earlier value.
        m_modelVersion = SUCCEEDED(attributes->GetInteger("ModVersion", &version)) && version >= 1 ? version
                                                                                                   : 2147483647;
        attributes->Release();
    }
    // Settings from an earlier initialisation are released before they are asked for again.
    if (m_settings) {
        m_settings->Release();
        m_settings = nullptr;
    }
    // A failed query may have written the pointer, so it is cleared.
    if (element && FAILED(element->QueryInterface(IID_IKSimulatorSettings, reinterpret_cast<void**>(&m_settings))))
        m_settings = nullptr;
    // InitSweep runs last, after the parameters, sizes and settings are in place.
    InitSweep(0);
    return S_OK;
}

std::string KElectModel::CheckVectorLength(IKParameterData* parameter) {
    // A null parameter is flagged and passes the check.
    if (!KCHECK_TEXT(parameter, "param", "PF", kUnit)) return {};
    int type = -1;
    parameter->GetType(&type);
    // Data-model parameters are checked item by item, recursively, and the first failure anywhere
    // in the tree is returned.
    if (type == IKParamDef::DataModel) {
        IKEnumParamData* list = nullptr;
        int count = 0;
        if (FAILED(parameter->GetDataModel(&list)) || !list || FAILED(list->GetCount(&count))) return {};
        for (int i = 0; i < count; ++i) {
            IKParameterData* item = nullptr;
            if (SUCCEEDED(list->GetParameter(i, &item)) && item) {
                std::string failure = CheckVectorLength(item);
                if (!failure.empty()) return failure;
            }
        }
        return {};
    }
    // Only real, complex and integer parameters are checked against the sweep; others pass.
    if (type != IKParamDef::Real && type != IKParamDef::Complex && type != IKParamDef::Integer) return {};
    int rows = 1, cols = 1;
    parameter->GetNumRows(&rows);
    parameter->GetNumCols(&cols);
    // The flags and the name are fetched only when a length mismatches.
    const auto flags = [&] {
        unsigned value = 0;
        IKParamDef* def = nullptr;
        if (SUCCEEDED(parameter->QueryInterface(IID_IKParamDef, reinterpret_cast<void**>(&def))) && def) {
            def->GetFlags(&value);
            def->Release();
        }
        return value;
    };
    const auto name = [&] {
        const char16_t* text = nullptr;
        parameter->GetName(&text);
        return Utf16ToUtf8(WideView(text));
    };
    KPrintfBuffer<char, 256> text;
    // For example, with 101 frequencies a parameter of 50 rows fails unless its definition carries
    // kAnyVectorLength, while 1 row passes. When both rows and columns mismatch, only the row
    // message is written.
    if (rows > 1 && rows != m_nFreq && !(flags() & kAnyVectorLength))
        text.Format("The vector length of parameter %s (len=%d) must match the vector length of _FREQ (len=%d)",
                    name().c_str(), rows, m_nFreq);
    else if (cols >= 2 && cols != m_nSecond && !(flags() & kAnyVectorLength))
        text.Format(
            "The vector length of parameter %s (len=%d) must match the vector length of the second sweep (len=%d)",
            name().c_str(), cols, m_nSecond);
    // The caller treats an empty result as success.
    return text.Text();
}

HRESULT KElectModel::GetYMatrix(const KIndex*, KComplex***, int*) {
    // The base has no admittances, so it reports the fact and answers E_NOTIMPL.
    ReportError(u"GetYMatrix not implemented");
    return E_NOTIMPL;
}

HRESULT KElectModel::GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return RunGuarded(" when getting noise correlation matrix", [&] { return BaseNoiseBody(point, rows, size); });
}

HRESULT KElectModel::BaseNoiseBody(const KIndex* point, KComplex*** rows, int* size) {
    if (IsActive() && HasNoiseModel()) {
        // Reaching the base here means the model declares noise but computes
        // none: asking the model again would only come back here.
        throw std::runtime_error("Error getting noise model: the model has no noise correlation matrix");
    }
    KComplex** y = nullptr;
    int n = 0;
    // n > 0 with a null table is a failure, while n = 0 gives an empty noise matrix.
    if (GetYMatrix(point, &y, &n) != S_OK || (n > 0 && !y)) throw std::runtime_error("Error getting Y parameters");
    m_noise.Resize(n, n);
    // An active model without a noise model gets an all-zero correlation matrix.
    if (IsActive()) {
        m_noise.Fill(KComplex{});
        return HandOut(m_noise, rows, size);
    }
    double temperature = 0.0;
    const int t = GetTempParamIndex();
    // A temperature parameter of the model takes precedence over the simulator's temperature.
    if (t >= 0) {
        temperature = GetRealParam(t, *point);
    } else if (!m_settings || FAILED(m_settings->GetTemperature(&temperature))) {
        throw std::runtime_error("Cannot get temperature from simulator");
    }
    // Passive noise: C = (T / 290) (Y + Y^H) / 2.
    const double scale = temperature * 0.5 / 290.0;
    // Both the noise matrix and the Y table are indexed 1 to n here. For example, T = 290 gives
    // scale 0.5, so a 1×1 Y of 0.02 gives C = 0.5 × (0.02 + 0.02) = 0.02.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m_noise(i, j) = {scale * (y[i][j].re + y[j][i].re), scale * (y[i][j].im - y[j][i].im)};
    return HandOut(m_noise, rows, size);
}

void KElectModel::SendOrFallBack(int kind, const char16_t* text, bool fatal) {
    // Without a host element nothing is reported at all.
    if (!m_element) return;
    // The element's own Warning or Error gets the text only when the message interface is missing
    // or Send fails. A repeated warning code answers true from ReportMessage, so it is dropped
    // rather than passed on.
    if (ReportMessage(kind, 0, text)) return;
    if (kind == kWarning)
        m_element->Warning(text);
    else
        m_element->Error(text, fatal);
}

void KElectModel::ReportWarning(const char16_t* text) { SendOrFallBack(kWarning, text, false); }

void KElectModel::ReportError(const char16_t* text) { SendOrFallBack(kError, text, false); }

bool KElectModel::ReportFatal(const char16_t* text) {
    if (!m_element) return false;
    // The true result only says that a host element existed, not that delivery succeeded.
    SendOrFallBack(kError, text, true);
    return true;
}

bool KElectModel::ReportMessage(int kind, unsigned code, const char16_t* text) {
    IKElementMessages* messages = nullptr;
    if (!QueryHostElementQuietly(IID_IKElementMessages, reinterpret_cast<void**>(&messages))) return false;
    HRESULT hr = S_OK;
    // Each warning code from 0 to 31 is sent once per model. For example, code 3 sets bit 8, so a
    // second warning with code 3 sends nothing and still answers true.
    if (kind == kWarning && code < 32) {
        const std::uint32_t bit = std::uint32_t{1} << code;
        if (!(m_warnedCodes & bit)) {
            m_warnedCodes |= bit;
            hr = messages->Send(kWarning, code, text);
        }
    } else if (kind == kWarning) {
        // Codes of 32 and above cannot be tracked, so an error about the code is sent instead of
        // the warning.
        hr = messages->Send(kError, 0, u"Warning code out of range");
    } else {
        hr = messages->Send(kind, code, text);
    }
    messages->Release();
    return SUCCEEDED(hr);
}

bool KElectModel::ReportMessageF(int kind, unsigned code, const char16_t* format, ...) {
    KPrintfBuffer<char16_t, 1024> text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return ReportMessage(kind, code, text.Text());
}

// The host element's data table, or null when it has none.
ComPtr<IKTabularData> KElectModel::HostTable() {
    ComPtr<IKTabularData> table;
    // A failed query gives null, and so does a model without a host element.
    if (m_element && FAILED(m_element->QueryInterface(IID_IKTabularData, reinterpret_cast<void**>(table.Put()))))
        return {};
    return table;
}

// A table parameter's values into out, by the getter of the cell type.
template <class Matrix, class Getter>
void KElectModel::ReadParamTable(int i, Matrix& out, Getter get, const char* failure) {
    // The check only reports. GetParamByIndex then answers null for an out-of-range index, which
    // throws below.
    KCHECK_TEXT(i >= 0 && i < GetNumbParams(), "param>=0 && param < GetNumbParams()", "PF", kUnit);
    IKParameterData* parameter = GetParamByIndex(i);
    int rows = 0, cols = 0;
    if (!parameter || FAILED(parameter->GetNumRows(&rows)) || FAILED(parameter->GetNumCols(&cols)))
        throw TEvalError(failure);
    // The table is read column by column, and the 1-based matrix takes point (r, c) at out(r+1,
    // c+1).
    out.Resize(rows, cols);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const KIndex point{r, c};
            if (FAILED((parameter->*get)(&point, &out(r + 1, c + 1)))) throw TEvalError(failure);
        }
}

void KElectModel::GetRealTable(int i, KRealMatrix& out) {
    // With a host data table the table is read instead, and i is not used.
    ComPtr<IKTabularData> table = HostTable();
    if (!table) {
        ReadParamTable(i, out, &IKParameterData::GetReal, "Unable to get real values from data table parameter");
        return;
    }
    int rows = 0, cols = 0;
    table->GetNumberRows(&rows);
    table->GetNumberCols(&cols);
    out.Resize(rows, cols);
    for (int c = 0; c < cols; ++c) {
        std::vector<double> values;
        std::string error;
        // Each column is read as plain values (PU_None, factor 1.0). A short column leaves its
        // remaining rows unwritten.
        if (!ReadRealTableColumn(table.Get(), c, PU_None, 1.0, values, error)) throw TEvalError(error.c_str());
        for (int r = 0; r < rows && r < static_cast<int>(values.size()); ++r) out(r + 1, c + 1) = values[r];
    }
}

void KElectModel::GetCmplxTable(int i, KCmplxMatrix& out) {
    if (ComPtr<IKTabularData> table = HostTable()) {
        int rows = 0, cols = 0;
        table->GetNumberRows(&rows);
        table->GetNumberCols(&cols);
        // Count the complex values first: each may take one column or two.
        int nDataCol = 0;
        for (int col = 0; col < cols;) {
            int next = col;
            if (!GetNextComplexColumn(table.Get(), col, next))
                throw TEvalError("Could not determine complex column information");
            // A reader that fails to advance would loop forever, so the count stops instead.
            if (!KCHECK_TEXT(next > col, "0", "CF", kUnit)) break;
            ++nDataCol;
            col = next;
        }
        out.Resize(rows, nDataCol);
        // The reader may group the columns otherwise than the count did: a
        // value beyond the counted ones is reported and not stored.
        for (int col = 0, dataCol = 0; col < cols; ++dataCol) {
            std::vector<KComplex> values;
            std::string error;
            int next = col;
            if (!ReadComplexTableColumn(table.Get(), col, PU_None, 1.0, values, error, &next, 0))
                throw TEvalError(error.c_str());
            if (!KCHECK_TEXT(dataCol < nDataCol, "dataCol<nDataCol", "CF", kUnit)) break;
            // A short column is an error here, while GetRealTable stores whatever it gets.
            if (static_cast<int>(values.size()) < rows)
                throw TEvalError("Equation Error: Not enough data in the columns of the data file");
            for (int r = 0; r < rows; ++r) out(r + 1, dataCol + 1) = values[r];
            if (!KCHECK_TEXT(next > col, "0", "CF", kUnit)) break;
            col = next;
        }
        return;
    }
    ReadParamTable(i, out, &IKParameterData::GetComplex, "Unable to get complex values from data table parameter");
}

HRESULT KElectModel::ExtractModel(IKNetlistWriter* writer, int level, IKExtractionControl* control) {
    return RunGuarded(" in AddRef", [&] {
        // The control is stored before ExtractNetlist runs, so the extraction can consult it.
        m_extractionControl = control;
        ExtractNetlist(writer, level);
        return S_OK;
    });
}

HRESULT KElectModel::GetNumbLevels(int* count) {
    *count = 5;
    return S_OK;
}

HRESULT KElectModel::GetLevelName(int level, const char** name) {
    static const char* const kNames[] = {"Level 0: Simplest model", "Level 1: 1st order (lumped)",
                                         "Level 2: 2nd order (lump./dist.)", "Level 3: Distributed",
                                         "Level 4: Most accurate"};
    // An out-of-range level leaves name untouched and still answers S_OK.
    if (level >= 0 && level < 5) *name = kNames[level];
    return S_OK;
}

int KElectModel::MapModelParameter(int, bool*, int*) {
    // The base asserts and maps every index to 0.
    ReportAssertion("Must implement MapModelParameter", kUnit, __LINE__, nullptr);
    return 0;
}

HRESULT KElectModel::GetListParam(int index, IKEnumParamData* list, IKParameterData** parameter) {
    int count = 0;
    // count stays 0 if GetCount fails, so the upper check then reports any index.
    list->GetCount(&count);
    KCHECK_TEXT(index >= 0, "param>=0", "PF", kUnit);
    KCHECK_TEXT(index < count, "param < pCount", "PF", kUnit);
    // The checks only report; the list still receives the index.
    return list->GetParameter(index, parameter);
}

IKParameterData* KElectModel::GetParamByIndex(int i) {
    const bool inRange =
        KCHECK_TEXT(i >= 0, "param>=0", "PF", kUnit) & KCHECK_TEXT(i < m_nParams, "param<m_nParams", "PF", kUnit);
    IKParameterData* parameter = inRange && i < static_cast<int>(m_params.size()) ? m_params[i] : nullptr;
    if (!parameter) {
        // The message numbers parameters from 1, so index 0 appears as number 1.
        KPrintfBuffer<char16_t, 256> text(u"Parameter number %d not found for element %s", i + 1,
                                           GetElementName().c_str());
        ReportError(text.Text());
    }
    return parameter;
}

IKParameterData* KElectModel::GetParam(int par_index, bool map) {
    if (map && IsModelBlock()) {
        bool inModelBlock = false;
        int blockParameter = 0;
        // The mapped index replaces par_index, and the block flags are not used here.
        par_index = MapModelParameter(par_index, &inModelBlock, &blockParameter);
    }
    const bool inRange = KCHECK_TEXT(par_index >= 0 && par_index < m_nParams, "par_index>=0 && par_index<m_nParams",
                                     "PF", kUnit);
    return inRange && par_index < static_cast<int>(m_params.size()) ? m_params[par_index] : nullptr;
}

namespace {
IKParameterData* CheckedParam(const std::vector<IKParameterData*>& params, int i, bool inRange, const char* failure) {
    IKParameterData* parameter = inRange && i < static_cast<int>(params.size()) ? params[i] : nullptr;
    // A missing slot throws failure instead of handing null to the getter.
    if (!parameter) throw std::runtime_error(failure);
    return parameter;
}
}  // namespace

double KElectModel::GetRealParam(int i, const KIndex& point) {
    const bool inRange = KCHECK_TEXT(i >= 0 && i < m_nParams, "param>=0 && param < m_nParams", "PF", kUnit);
    double value = 0.0;
    // The getter's HRESULT is not checked, so a failed read returns 0.0.
    CheckedParam(m_params, i, inRange, "Parameter evaluation failed")->GetReal(&point, &value);
    return value;
}

int KElectModel::GetIntParam(int i, const KIndex& point) {
    const bool inRange = KCHECK_TEXT(i >= 0 && i < m_nParams, "param>=0 && param < m_nParams", "PF", kUnit);
    int value = 0;
    CheckedParam(m_params, i, inRange, "Parameter evaluation error")->GetInteger(&point, &value);
    return value;
}

int KElectModel::GetListIntParam(int i, IKEnumParamData* list) {
    IKParameterData* parameter = nullptr;
    if (FAILED(GetListParam(i, list, &parameter)) || !parameter)
        throw std::runtime_error("Failed accessing integer parameter");
    // List parameters are read at the first sweep point only.
    const KIndex origin{0, 0};
    int value = 0;
    parameter->GetInteger(&origin, &value);
    return value;
}

bool KElectModel::IsConstantOverSweep(IKParameterData* parameter) {
    if (!KCHECK(parameter, "PF", kUnit)) return false;
    const KIndex origin{0, 0};
    double first = 0.0;
    // Every point is compared exactly with the origin value, and the first difference ends the
    // scan.
    parameter->GetReal(&origin, &first);
    for (int col = 0; col < m_nSecond; ++col)
        for (int row = 0; row < m_nFreq; ++row) {
            const KIndex point{row, col};
            double value = 0.0;
            parameter->GetReal(&point, &value);
            if (value != first) return false;
        }
    return true;
}

std::string KElectModel::GetCacheKeyName() {
    const int version = GetCacheVersion();
    // Versions below 1 are refused, so every key name carries a version of at least 1.
    if (version <= 0) throw std::runtime_error("Cache version number must be >= 1 for model " + GetElementNameA());
    return CacheKeyName(typeid(*this), version);
}

bool KElectModel::AddParamsToKey(KCacheKey* key, bool withSweep) {
    // A model without parameters builds no key.
    if (!key || GetNumbParams() == 0) return false;
    for (int i = 0; i < m_nParams; ++i)
        if (!AddParamToKey(key, m_params[i])) return false;
    // The sweep frequencies follow all parameters, so the same parameters over another sweep give
    // different bytes.
    return !withSweep || AddSweepToKey(key);
}

namespace {
// Whether a parameter holds one value over the whole sweep, compared with
// the getter of its own type (a real read would hide changing integers and
// imaginary parts).
bool IsConstantOfType(IKParameterData* parameter, int type, int nFreq, int nSecond) {
    const auto same = [&](const KIndex& point) {
        const KIndex origin{0, 0};
        if (type == IKParamDef::Complex) {
            KComplex a, b;
            parameter->GetComplex(&origin, &a);
            parameter->GetComplex(&point, &b);
            return a == b;
        }
        if (type == IKParamDef::Integer || type == IKParamDef::Enumeration) {
            int a = 0, b = 0;
            parameter->GetInteger(&origin, &a);
            parameter->GetInteger(&point, &b);
            return a == b;
        }
        double a = 0.0, b = 0.0;
        parameter->GetReal(&origin, &a);
        parameter->GetReal(&point, &b);
        return a == b;
    };
    for (int col = 0; col < nSecond; ++col)
        for (int row = 0; row < nFreq; ++row)
            if (!same(KIndex{row, col})) return false;
    return true;
}
}  // namespace

bool KElectModel::AddParamToKey(KCacheKey* key, IKParameterData* parameter) {
    if (!key || !parameter) return false;
    int type = -1, rows = 1;
    parameter->GetType(&type);
    parameter->GetNumRows(&rows);
    // A parameter spread over more than one row is accepted only when it is constant, and is then
    // encoded by its origin value. Real vectors are kept in full.
    if (type != IKParamDef::RealVector && rows != 1 && !IsConstantOfType(parameter, type, m_nFreq, m_nSecond))
        return false;
    const KIndex origin{0, 0};
    switch (type) {
    case IKParamDef::Real: {
        double value = 0.0;
        parameter->GetReal(&origin, &value);
        key->AppendReal(value);
        return true;
    }
    case IKParamDef::Complex: {
        KComplex value;
        parameter->GetComplex(&origin, &value);
        key->AppendComplex(value);
        return true;
    }
    case IKParamDef::Integer:
    case IKParamDef::Enumeration: {
        int value = 0;
        parameter->GetInteger(&origin, &value);
        key->AppendInt(value);
        return true;
    }
    case IKParamDef::String:
    case IKParamDef::InfoString:
    case IKParamDef::FileName: {
        const char16_t* text = nullptr;
        parameter->GetString(&text);
        key->AppendText(text);
        return true;
    }
    // Element names add nothing to the key bytes.
    case IKParamDef::ElementName:
        return true;
    // A data model's items are appended in list order, recursively, and the first one that cannot
    // be encoded fails the key.
    case IKParamDef::DataModel: {
        IKEnumParamData* list = nullptr;
        int count = 0;
        if (FAILED(parameter->GetDataModel(&list)) || !list) return false;
        list->GetCount(&count);
        for (int i = 0; i < count; ++i) {
            IKParameterData* item = nullptr;
            if (FAILED(list->GetParameter(i, &item)) || !AddParamToKey(key, item)) return false;
        }
        return true;
    }
    case IKParamDef::RealVector: {
        // The vector is sized max(rows, 0), so a negative row count gives an empty array.
        std::vector<double> values(static_cast<std::size_t>(std::max(rows, 0)));
        for (int i = 0; i < rows; ++i) {
            const KIndex point{i, 0};
            parameter->GetReal(&point, &values[i]);
        }
        key->AppendRealArray(values.data(), rows);
        return true;
    }
    // An unknown type is an error, not just an uncacheable key.
    default: {
        const char16_t* name = nullptr;
        parameter->GetName(&name);
        throw std::runtime_error("Parameter " + Utf16ToUtf8(WideView(name)) +
                                 " has an unknown parameter type.  Could not add parameter to data cache key.");
    }
    }
}

bool KElectModel::AddSweepToKey(KCacheKey* key) {
    if (!key) return false;
    // For example, 3 frequencies by 2 second-sweep points give 6 values in the order (0,0), (0,1),
    // (1,0), and so on.
    const int points = m_nFreq * m_nSecond;
    std::vector<double> frequencies;
    for (int row = 0; row < m_nFreq; ++row)
        for (int col = 0; col < m_nSecond; ++col) frequencies.push_back(GetFrequency(KIndex{row, col}));
    key->AppendRealArray(frequencies.data(), points);
    return true;
}

double KElectModel::GetFrequency(const KIndex& point) {
    double frequency = 0.0;
    // Without a sweep every frequency reads as 0.
    if (m_sweep) m_sweep->GetFrequency(&point, &frequency);
    return frequency;
}

std::u16string KElectModel::GetElementName() {
    const char16_t* name = nullptr;
    if (m_element) m_element->GetName(&name);
    return std::u16string(WideView(name));
}

std::string KElectModel::GetElementNameA() {
    std::string name = Utf16ToUtf8(GetElementName());
    // Cut to 64 bytes of UTF-8.
    if (name.size() > 64) name.resize(64);
    return name;
}

bool KElectModel::QueryHostElement(REFIID iid, void** out) {
    // Unlike the quiet form, a missing host element is flagged as an assertion.
    if (!KCHECK_TEXT(m_element, "ele", "CF", kUnit)) {
        if (out) *out = nullptr;
        return false;
    }
    return QueryHostElementQuietly(iid, out);
}

bool KElectModel::QueryHostElementQuietly(REFIID iid, void** out) {
    if (!out) return false;
    *out = nullptr;
    // The output is cleared on every failure, including a success that returned null.
    if (!m_element || FAILED(m_element->QueryInterface(iid, out)) || !*out) {
        *out = nullptr;
        return false;
    }
    return true;
}

double KElectModel::GetMinValue() {
    double value = 1e-6;
    // The setting is used only when the query succeeds; otherwise the default 1e-6 is returned.
    if (m_settings && SUCCEEDED(m_settings->GetMinValue(&value))) return value;
    return 1e-6;
}

void KElectModel::SetPassiveNoise(bool passive) { SetFlag(kPassiveNoise, passive); }
