#pragma once
// The plug-in's own parameter value: what an aggregate builds for each
// parameter of a component, so that the component model reads it through the
// same interface as the simulator's values. Storage follows the definition's
// type: a block of doubles (real, real vector, integer, enumeration), a block
// of complex values, a UTF-16 text, or a nested parameter list. Fresh storage
// holds the unset values DBL_MAX, 2147483647 and (DBL_MAX, DBL_MAX).
#include <cstdint>
#include <memory>
#include <string_view>

#include "Math/KVarDimData.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"

class KParameterData : public IKParameterDataEx {
public:
    // A reference on definition is held for the object's life. Without a
    // block the object creates its own storage; a given block is used as it
    // stands (a caller's block is not freed unless owns is set).
    explicit KParameterData(IKParamDef* definition, KVarDimBase* block = nullptr, bool owns = true);
    // A DataModel parameter whose data is list. An owning one deletes a
    // KParamArray it holds when the data is replaced or the object dies,
    // unless protectList is set: then the list is never deleted through it.
    KParameterData(IKParamDef* definition, IKEnumParamData* list, bool owns, bool protectList);
    KParameterData(const KParameterData&) = delete;
    KParameterData& operator=(const KParameterData&) = delete;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Owned by whoever created it; never deleted through Release.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetUnit(int* unit) override;
    HRESULT GetType(int* type) override;
    HRESULT GetName(const char16_t** name) override;
    HRESULT GetNumRows(int* rows) override;
    HRESULT GetNumCols(int* columns) override;
    HRESULT GetReal(const KIndex* point, double* value) override;
    HRESULT GetComplex(const KIndex* point, KComplex* value) override;
    HRESULT GetInteger(const KIndex* point, int* value) override;
    HRESULT GetString(const char16_t** text) override;
    HRESULT GetDataModel(IKEnumParamData** list) override;
    int IsUnchanged() override { return 0; }
    HRESULT SetString(const char16_t* text) override;
    HRESULT GetOwnerCode(int* code) override;
    int IsOwnerClear() override { return 0; }
    HRESULT Reserved(void*, void*) override { return E_NOTIMPL; }
    HRESULT GetFlags(unsigned* flags) override;
    HRESULT GetState(int* state) override;

    virtual ~KParameterData();
    // Writes refused by the type check or outside the block report an
    // assertion, answer E_FAIL and leave every value unchanged.
    virtual HRESULT SetReal(const KIndex& point, double value);
    virtual void ResetChanged() {}
    virtual HRESULT SetInteger(const KIndex& point, int value);

    HRESULT SetComplex(const KIndex& point, const KComplex& value);
    // A UTF-8 text, stored as UTF-16; the object owns its text afterwards.
    HRESULT SetStringA(const char* text);
    // The nested parameter list of a DataModel parameter, kept without
    // ownership or reference; an owned KParamArray held before is cleared
    // and deleted first (never a protected one).
    HRESULT SetDataModel(IKEnumParamData* list);
    // rows x columns unset values; the previous contents are not kept.
    // Returns the element count. Throws KAllocationTooLarge for a size the
    // address range cannot hold (the storage is then a single unset value).
    std::uint32_t Resize(int rows, int columns);
    void FreeData();

    // Characters the owned text buffer holds before its terminator.
    std::uint32_t GetTextCapacity() const { return m_textCapacity; }

    // True when the definition's type is exactly type.
    static bool zar_CheckType(IKParamDef* definition, int type);
    // The type check of the typed reads, with widening (a real read accepts
    // a real vector, an integer read an enumeration, a text read any text
    // type). A rejection leaves its message in the last-error text.
    static bool CheckParamType(IKParamDef* definition, int requested);
    // The last error of all parameter objects of the module.
    static const char* GetLastError();

    static constexpr std::uint32_t kValidMark = 8566;

private:
    KRealParameter* RealBlock() const { return dynamic_cast<KRealParameter*>(m_uRealData); }
    KCmplxParameter* ComplexBlock() const { return dynamic_cast<KCmplxParameter*>(m_uRealData); }
    // The block of element type T, replacing storage of another kind.
    template <class T>
    KVarDimDataT<T>* EnsureBlock();
    template <class Out>
    HRESULT FromDefinition(Out* out, HRESULT (IKParamDef::*get)(Out*), bool passResult);
    HRESULT BlockDimension(int* out, int (KVarDimBase::*dimension)() const);
    void CheckValid(const char* text) const;
    bool IsTextDefinition() const;
    void StoreText(std::u16string_view text);

    IKParamDef* m_ParamDef;
    int m_type;
    bool m_OwnsData;
    std::uint32_t m_textCapacity = 0;
    int m_state = 0;
    KVarDimBase* m_uRealData = nullptr;        // real or complex block
    std::unique_ptr<char16_t[]> m_ownText;     // the text buffer the object owns
    const char16_t* m_text = nullptr;          // the own text, or a caller's
    IKEnumParamData* m_dataModel = nullptr;
    bool m_protectedDataModel = false;  // never deleted through this object
    // Clears and deletes an owned KParamArray data model.
    void FreeDataModel();
    std::uint32_t m_valid = kValidMark;
};
