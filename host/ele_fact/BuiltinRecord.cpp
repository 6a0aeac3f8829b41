/*
 * Describes one built-in element type to the simulator. BuiltinRecord serves as both class factory
 * and catalog entry: it answers name, library path, symbol, parameters, branch names and operating
 * points from its BuiltinDefinition, and builds models through the definition's create callback.
 * BuiltinParamDef describes one parameter; the record lists an ID parameter first, then one per
 * definition parameter. Construction attaches the record to ElementRegistry and destruction
 * removes it. Strings and parameter descriptions are handed out as pointers into the record's own
 * storage.
 */
#include "ele_fact/BuiltinRecord.h"

#include <cstdio>

#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"

namespace zar::host {
namespace {

constexpr int kUnitString = 16;
const char16_t kEmpty[] = u"";
const char16_t kPathRoot[] = u"Lumped Element";
const char16_t kVendor[] = u"ZAR";
constexpr int kRecordCode = 2;
// SetUserText keeps at most this many UTF-16 units.
constexpr std::size_t kUserTextLength = 20;

// %g gives six significant digits: 50 gives "50", 1e-12 gives "1e-12", 1234567 gives
// "1.23457e+06".
std::u16string DefaultText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return Utf8ToUtf16(text);
}

// Null out-pointers give E_POINTER; otherwise the value is written and S_OK returned.
template <class T>
HRESULT Answer(T* out, T value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

}  // namespace

BuiltinParamDef::BuiltinParamDef(std::u16string name, int type, int unit, std::u16string defaultText,
                                 double defaultValue, std::u16string description)
    : m_name(std::move(name)),
      m_defaultText(std::move(defaultText)),
      m_description(std::move(description)),
      m_unit(unit),
      m_type(type),
      m_defaultValue(defaultValue) {}

HRESULT BuiltinParamDef::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = iid == IID_IUnknown || iid == IID_IKParamDef ? static_cast<IKParamDef*>(this) : nullptr;
    return *ppvObject ? S_OK : E_NOINTERFACE;
}

HRESULT BuiltinParamDef::GetName(const char16_t** name) { return Answer(name, m_name.c_str()); }
HRESULT BuiltinParamDef::GetDefault(const char16_t** text) { return Answer(text, m_defaultText.c_str()); }
HRESULT BuiltinParamDef::GetDescription(const char16_t** text) { return Answer(text, m_description.c_str()); }
HRESULT BuiltinParamDef::GetUnit(int* unit) { return Answer(unit, m_unit); }
HRESULT BuiltinParamDef::GetType(int* type) { return Answer(type, m_type); }
HRESULT BuiltinParamDef::GetFlags(unsigned* flags) { return Answer(flags, m_flags); }
// The stored flags are what GetFlags returns afterwards.
HRESULT BuiltinParamDef::SetFlags(unsigned flags) {
    m_flags = flags;
    return S_OK;
}
// No enumerated choices: the count is 0 and every index is refused.
HRESULT BuiltinParamDef::GetNumbEnums(int* count) { return Answer(count, 0); }
HRESULT BuiltinParamDef::GetEnumValue(int, std::int32_t*) { return E_INVALIDARG; }

// The path is the fixed root followed by the element name, so GetPathDepth answers 1. The symbol
// name is derived from the definition's name at construction.
BuiltinRecord::BuiltinRecord(BuiltinDefinition definition)
    : m_definition(std::move(definition)),
      m_name(m_definition.name),
      m_levels{kPathRoot, m_definition.name},
      m_symbol(m_name + u"@builtin.syf") {
    // The ID entry comes first, so a definition parameter at position p sits at index p+1 in the
    // list the models read.
    m_paramDefs.emplace_back(u"ID", IKParamDef::ElementName, kUnitString, m_definition.idPrefix, 0.0, u"Element ID");
    // File-name parameters get empty default text; all others get their default value formatted by
    // DefaultText.
    for (const BuiltinParam& p : m_definition.params)
        m_paramDefs.emplace_back(p.name, p.type, p.unit,
                                 p.type == IKParamDef::FileName ? std::u16string() : DefaultText(p.defaultValue),
                                 p.defaultValue, p.description);
    ElementRegistry::Instance().Attach(this);
}

BuiltinRecord::~BuiltinRecord() { ElementRegistry::Instance().Remove(this); }

HRESULT BuiltinRecord::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory || iid == IID_IKElementRecord ||
        iid == IID_IKElementRecord2 || iid == IID_IKElementRecord3) {
        *ppvObject = static_cast<IKElementRecord3*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// Aggregation is refused, and only IKElectModel or IUnknown can be requested; a null result from
// the create callback is reported as E_OUTOFMEMORY.
HRESULT BuiltinRecord::CreateInstance(IUnknown* outer, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (iid != IID_IKElectModel && iid != IID_IUnknown) return E_NOINTERFACE;
    IKElectModel* model = m_definition.create(*this);
    if (!model) return E_OUTOFMEMORY;
    *ppv = model;
    return S_OK;
}

HRESULT BuiltinRecord::GetModelType(int* type) { return Answer(type, m_definition.modelType); }
HRESULT BuiltinRecord::GetNumbNodes(int* nodes) { return Answer(nodes, m_definition.numbNodes); }
HRESULT BuiltinRecord::GetName(const char16_t** name) { return Answer(name, m_name.c_str()); }

// Levels past the stored ones answer empty text. Levels 0..5 succeed, while any other level still
// sets empty text but returns E_INVALIDARG; e.g. level 1 gives the element name and level 3 gives
// empty text with S_OK.
HRESULT BuiltinRecord::GetPathLevel(int level, const char16_t** text) {
    if (!text) return E_POINTER;
    const bool inPath = level >= 0 && level < static_cast<int>(m_levels.size());
    *text = inPath ? m_levels[static_cast<std::size_t>(level)].c_str() : kEmpty;
    return level >= 0 && level < 6 ? S_OK : E_INVALIDARG;
}

HRESULT BuiltinRecord::GetSymbolName(const char16_t** name) { return Answer(name, m_symbol.c_str()); }
HRESULT BuiltinRecord::GetDescription(const char16_t** text) { return Answer(text, m_definition.description); }

HRESULT BuiltinRecord::GetModelStatics(int* first, int* second) {
    if (!first || !second) return E_POINTER;
    *first = *second = 0;
    return S_OK;
}

HRESULT BuiltinRecord::GetNumbParams(int* count) { return Answer(count, static_cast<int>(m_paramDefs.size())); }

HRESULT BuiltinRecord::GetParamDef(int index, IKParamDef** def) {
    if (!def) return E_POINTER;
    if (index < 0 || index >= static_cast<int>(m_paramDefs.size())) return E_INVALIDARG;
    *def = &m_paramDefs[static_cast<std::size_t>(index)];
    return S_OK;
}

HRESULT BuiltinRecord::GetPathDepth(int* depth) { return Answer(depth, static_cast<int>(m_levels.size()) - 1); }

// Compares the two paths level by level over six levels; the first difference decides, and a
// missing level reads as empty text, so it sorts before any named one.
int BuiltinRecord::ComparePaths(IKElementRecord* other) {
    for (int level = 0; level < 6; ++level) {
        const char16_t* mine = nullptr;
        const char16_t* theirs = nullptr;
        GetPathLevel(level, &mine);
        other->GetPathLevel(level, &theirs);
        if (const int order = WideView(mine).compare(WideView(theirs))) return order;
    }
    return 0;
}

HRESULT BuiltinRecord::IsSamePath(IKElementRecord* other) {
    if (!other) return E_POINTER;
    return ComparePaths(other) == 0 ? S_OK : S_FALSE;
}

HRESULT BuiltinRecord::IsPathLess(IKElementRecord* other) {
    if (!other) return E_POINTER;
    return ComparePaths(other) < 0 ? S_OK : S_FALSE;
}

HRESULT BuiltinRecord::GetNumbBranchNames(int* count) {
    return Answer(count, static_cast<int>(m_definition.branchNames.size()));
}

// The sign of the index is ignored, so 2 and -2 name the same branch; 0 and indices past the list
// are refused.
HRESULT BuiltinRecord::GetBranchName(int index, const char16_t** name) {
    if (!name) return E_POINTER;
    const int branch = index < 0 ? -index : index;
    if (branch < 1 || branch > static_cast<int>(m_definition.branchNames.size())) return E_INVALIDARG;
    *name = m_definition.branchNames[static_cast<std::size_t>(branch - 1)];
    return S_OK;
}

HRESULT BuiltinRecord::GetDeviceFlag(int* flag) { return Answer(flag, 0); }
HRESULT BuiltinRecord::GetRecordCode(int* code) { return Answer(code, kRecordCode); }
HRESULT BuiltinRecord::GetVendor(const char16_t** vendor) { return Answer(vendor, kVendor); }
HRESULT BuiltinRecord::GetFlags(unsigned* flags) { return Answer(flags, m_definition.flags); }

// Changes only the reported name; the path levels and the symbol keep the definition's name.
HRESULT BuiltinRecord::SetName(const char16_t* name) {
    if (!name) return E_POINTER;
    m_name = name;
    return S_OK;
}

// The pointer addresses the record's buffer and stays valid until the next SetUserText.
HRESULT BuiltinRecord::GetUserText(char16_t** text) { return Answer(text, m_userText.data()); }

// Longer text is cut to its first 20 units; e.g. 25 characters keep the first 20.
HRESULT BuiltinRecord::SetUserText(const char16_t* text) {
    m_userText = std::u16string(WideView(text).substr(0, kUserTextLength));
    return S_OK;
}

HRESULT BuiltinRecord::GetExtensionInfo(int* info) { return Answer(info, 0); }
HRESULT BuiltinRecord::GetShortCode(const char16_t** code) { return Answer(code, kEmpty); }

HRESULT BuiltinRecord::GetNumbOpPoints(int* count) {
    return Answer(count, static_cast<int>(m_definition.opPoints.size()));
}

HRESULT BuiltinRecord::GetOpPointName(int op, const char16_t** name) {
    if (!name) return E_POINTER;
    if (op < 0 || op >= static_cast<int>(m_definition.opPoints.size())) return E_INVALIDARG;
    *name = m_definition.opPoints[static_cast<std::size_t>(op)];
    return S_OK;
}

// Each listed operating point answers 0, after the same range check as its name.
HRESULT BuiltinRecord::GetOpPointValue(int op, int* value) {
    if (op < 0 || op >= static_cast<int>(m_definition.opPoints.size())) return E_INVALIDARG;
    return Answer(value, 0);
}

HRESULT BuiltinRecord::GetOpPointFlags(int op, int* flags) {
    if (op < 0 || op >= static_cast<int>(m_definition.opPoints.size())) return E_INVALIDARG;
    return Answer(flags, 0);
}

}  // namespace zar::host
