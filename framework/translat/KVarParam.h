#pragma once
// A named netlist parameter: name, value, flags (0, or 0x800 when a marking
// builder added it), attributes (0x10000 by default) and an optional
// attachment of the netlist code, which the parameter owns and clones when
// it is copied.
#include <string>

#include "sdk/IKNetlistParam.h"
#include "translat/KVarData.h"

class KVarParam : public IKNetlistParam {
public:
    // Name "", the empty text as value.
    KVarParam();
    KVarParam(const char* name, const KVarData& value);
    KVarParam(const KVarParam& other);
    KVarParam& operator=(const KVarParam& other);
    virtual ~KVarParam();

    HRESULT GetName(const char** name) override;
    HRESULT Reserved(void*) override { return E_FAIL; }
    HRESULT GetCount(int* count) override { return m_value.GetCount(count); }
    HRESULT GetInteger(int index, int* value) override { return m_value.GetInteger(index, value); }
    HRESULT GetReal(int index, double* value) override { return m_value.GetReal(index, value); }
    HRESULT GetString(int index, const char** text) override { return m_value.GetString(index, text); }
    HRESULT GetComplex(int index, KComplex* value) override { return m_value.GetComplex(index, value); }
    HRESULT GetType(int* type) override;
    HRESULT GetAttributes(int* attributes) override;
    HRESULT GetFlags(int* flags) override;
    HRESULT GetAttachment(KVarParamAttachment** attachment) override;

    // Destroys the own attachment and takes a clone of source (none for null).
    void SetAttachment(KVarParamAttachment* source);
    void SetFlags(int flags) { m_flags = flags; }
    void SetAttributes(int attributes) { m_attributes = attributes; }

    const std::string& Name() const { return m_name; }
    const KVarData& Value() const { return m_value; }

private:
    std::string m_name;
    KVarData m_value;
    int m_flags = 0;
    int m_attributes = 0x10000;
    KVarParamAttachment* m_attachment = nullptr;
};
