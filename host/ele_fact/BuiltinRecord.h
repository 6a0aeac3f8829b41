#pragma once
// The element record of one of the simulator's built-in elements: a static
// object of "ele_fact.dll" that the library registers while it loads, with
// its parameter table and operating-point names, and whose CreateInstance
// makes the element's model.
#include <string>
#include <vector>

#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"

namespace zar::host {

// One row of a built-in element's parameter table.
class BuiltinParamDef final : public IKParamDef {
public:
    BuiltinParamDef(std::u16string name, int type, int unit, std::u16string defaultText, double defaultValue,
                    std::u16string description);

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetName(const char16_t** name) override;
    HRESULT GetDefault(const char16_t** text) override;
    HRESULT GetDescription(const char16_t** text) override;
    HRESULT GetUnit(int* unit) override;
    HRESULT GetType(int* type) override;
    HRESULT GetFlags(unsigned* flags) override;
    HRESULT SetFlags(unsigned flags) override;
    HRESULT Reserved(void*) override { return E_NOTIMPL; }
    HRESULT GetNumbEnums(int* count) override;
    HRESULT GetEnumValue(int index, std::int32_t* value) override;

    const std::u16string& Name() const { return m_name; }
    // The value a model takes where the parameter is missing or unset.
    double DefaultValue() const { return m_defaultValue; }

private:
    std::u16string m_name;
    std::u16string m_defaultText;
    std::u16string m_description;
    int m_unit;
    int m_type;
    unsigned m_flags = 0;
    double m_defaultValue;
};

struct BuiltinParam {
    const char16_t* name;
    int unit;
    double defaultValue;
    const char16_t* description;
    // IKParamDef::Real, Integer or FileName (whose default is the empty text).
    int type = IKParamDef::Real;
};

class BuiltinRecord;
using BuiltinModelFactory = IKElectModel* (*)(const BuiltinRecord& record);

struct BuiltinDefinition {
    const char16_t* name;
    int numbNodes;
    int modelType;
    unsigned flags;
    const char16_t* description;
    // The default of the "ID" row, to which the simulator appends a number.
    const char16_t* idPrefix;
    // The parameters after the "ID" row, from index 1 on.
    std::vector<BuiltinParam> params;
    std::vector<const char16_t*> branchNames;
    std::vector<const char16_t*> opPoints;
    BuiltinModelFactory create;
};

class BuiltinRecord final : public IKElementRecord3 {
public:
    // Registers the record with the element factory; the destructor removes it.
    explicit BuiltinRecord(BuiltinDefinition definition);
    ~BuiltinRecord();
    BuiltinRecord(const BuiltinRecord&) = delete;
    BuiltinRecord& operator=(const BuiltinRecord&) = delete;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override;
    HRESULT LockServer(BOOL) override { return S_OK; }
    HRESULT GetModelType(int* type) override;
    HRESULT GetNumbNodes(int* nodes) override;
    HRESULT GetName(const char16_t** name) override;
    HRESULT GetPathLevel(int level, const char16_t** text) override;
    HRESULT GetSymbolName(const char16_t** name) override;
    HRESULT GetDescription(const char16_t** text) override;
    HRESULT GetModelStatics(int* first, int* second) override;
    HRESULT GetNumbParams(int* count) override;
    HRESULT GetParamDef(int index, IKParamDef** def) override;
    HRESULT GetPathDepth(int* depth) override;
    HRESULT IsSamePath(IKElementRecord* other) override;
    HRESULT IsPathLess(IKElementRecord* other) override;
    HRESULT GetNumbBranchNames(int* count) override;
    HRESULT GetBranchName(int index, const char16_t** name) override;
    HRESULT GetDeviceFlag(int* flag) override;
    HRESULT GetRecordCode(int* code) override;
    HRESULT GetVendor(const char16_t** vendor) override;
    HRESULT GetFlags(unsigned* flags) override;
    HRESULT SetName(const char16_t* name) override;
    HRESULT GetUserText(char16_t** text) override;
    HRESULT SetUserText(const char16_t* text) override;
    HRESULT GetExtensionInfo(int* info) override;
    HRESULT GetShortCode(const char16_t** code) override;
    HRESULT GetNumbOpPoints(int* count) override;
    HRESULT GetOpPointName(int op, const char16_t** name) override;
    HRESULT GetOpPointValue(int op, int* value) override;
    HRESULT GetOpPointFlags(int op, int* flags) override;

    const BuiltinDefinition& Definition() const { return m_definition; }
    // The parameter table, "ID" first.
    const std::vector<BuiltinParamDef>& ParamDefs() const { return m_paramDefs; }

private:
    // Level by level as UTF-16 texts: negative, 0 or positive as this path
    // sorts before, with or after the other's.
    int ComparePaths(IKElementRecord* other);
    BuiltinDefinition m_definition;
    std::u16string m_name;
    std::vector<std::u16string> m_levels;
    std::u16string m_symbol;
    std::u16string m_userText;
    std::vector<BuiltinParamDef> m_paramDefs;
};

}  // namespace zar::host
