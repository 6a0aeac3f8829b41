#pragma once
// One row of an element type's static parameter table. Rows own nothing and
// are constant-initialised, so a table is complete before any code runs.
#include <cstdint>

#include "sdk/IKParamDef.h"

class KParamDef final : public IKParamDef {
public:
    constexpr KParamDef(const char16_t* name, int type, int unit, unsigned flags, const char16_t* defaultText,
                        const char16_t* description, int numbEnums = 0, const std::int32_t* enums = nullptr)
        : m_name(name),
          m_default(defaultText),
          m_description(description),
          m_unit(unit),
          m_type(type),
          m_flags(flags),
          m_numbEnums(numbEnums),
          m_enums(enums) {}

    // A real row named "default" with the default text "1".
    constexpr KParamDef() : KParamDef(u"default", IKParamDef::Real, 15, 0, u"1", u"default") {}
    // The name, texts, unit, type and flags of another definition (its text
    // pointers kept), without enumeration.
    explicit KParamDef(IKParamDef& other);

    // The row after the last parameter of a table.
    static constexpr KParamDef Terminator() { return KParamDef(u"", IKParamDef::Terminator, 15, 0, u"", u""); }

    HRESULT QueryInterface(REFIID iid, void** ppv) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetName(const char16_t** name) override;
    HRESULT GetDefault(const char16_t** text) override;
    HRESULT GetDescription(const char16_t** text) override;
    HRESULT GetUnit(int* unit) override;
    HRESULT GetType(int* type) override;
    HRESULT GetFlags(unsigned* flags) override;
    HRESULT SetFlags(unsigned flags) override;
    HRESULT Reserved(void* argument) override;
    HRESULT GetNumbEnums(int* count) override;
    HRESULT GetEnumValue(int index, std::int32_t* value) override;

    void SetType(int type) { m_type = type; }

    // Direct reads for the framework's own code.
    const char16_t* Name() const { return m_name; }
    int Type() const { return m_type; }
    int Unit() const { return m_unit; }
    unsigned Flags() const { return m_flags; }
    const char16_t* DefaultText() const { return m_default; }
    const char16_t* Description() const { return m_description; }

private:
    const char16_t* m_name;
    const char16_t* m_default;
    const char16_t* m_description;
    int m_unit;
    int m_type;
    unsigned m_flags;
    int m_numbEnums;
    const std::int32_t* m_enums;
};
