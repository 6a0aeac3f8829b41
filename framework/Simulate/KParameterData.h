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

class KParamArray;
class KParameterOwner;

class KParameterData : public IKParameterDataEx {
public:
    // A reference on definition is held for the object's life. owner, which
    // may be null, hears of every failed read (KParameterOwner::ReportError);
    // only an on-demand parameter asks it for data.
    //
    // Without a block the object creates its own storage; a given block is
    // used as it stands (a caller's block is not freed unless owns is set).
    KParameterData(IKParamDef* definition, KParameterOwner* owner, KVarDimBase* block, bool owns);
    // The same without an owner.
    explicit KParameterData(IKParamDef* definition, KVarDimBase* block = nullptr, bool owns = true)
        : KParameterData(definition, nullptr, block, owns) {}
    // A DataModel parameter whose data is list. An owning one deletes a
    // KParamArray it holds when the data is replaced or the object dies,
    // unless protectList is set: then the list is never deleted through it.
    KParameterData(IKParamDef* definition, KParameterOwner* owner, IKEnumParamData* list, bool owns,
                   bool protectList);
    // No definition, no data.
    KParameterData();
    // On demand: no data until a read asks owner for it (the type stays 7
    // while the definition does not answer); the data is owner's, not owned.
    KParameterData(IKParamDef* definition, KParameterOwner* owner);
    // An owned count x 1 real block holding values; a missing count or
    // array is reported ("sz && data") and leaves one unset value.
    KParameterData(IKParamDef* definition, KParameterOwner* owner, int count, const double* values);
    // A narrow text stored as UTF-16; an InfoString always owns its text.
    KParameterData(IKParamDef* definition, KParameterOwner* owner, std::string_view text, bool owns);
    // The definition, owner, flags and text capacity of other, then its data
    // as CopyData gives it.
    KParameterData(const KParameterData& other);
    KParameterData& operator=(const KParameterData& other);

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
    // The nested parameter list of a DataModel parameter. An object that owns
    // its data takes the list over: FreeData deletes it with its items (and
    // so does setting another list). An object that does not own its data,
    // or a parameter of another type, refuses it with an assertion and
    // E_FAIL; the list then stays with the caller.
    HRESULT SetDataModel(KParamArray* list);
    // A list kept without ownership or reference (the device plug-ins'
    // build): an owned KParamArray held before is cleared and deleted first,
    // unless it is protected; the object then owns no data.
    HRESULT SetDataModel(IKEnumParamData* list);
    // The values of block (an own copy; a non-owning parameter takes a new
    // block of its own rather than write into the shared one); without a
    // block, one unset value. Data the object shared is let go, never freed.
    void SetRealData(const KRealParameter* block);
    void SetComplexData(const KCmplxParameter* block);
    // The complex data (already sized) takes the real block's values, with
    // zero imaginary parts, where both hold an element.
    void SetComplexFromReal(const KRealParameter& block);
    // A parameter sharing its data takes a copy of its own (a data model
    // stays shared).
    void MakeOwnCopy();
    // Of a definition with flag 0x4000: new empty data of type Real,
    // Complex or String; the program's own definition takes the type too.
    // Data the object owned is freed, data it shared is let go.
    void ChangeType(int type);
    // A block held without ownership (the owner's data of an on-demand
    // parameter): a real block for the real types, a real or complex one
    // for Complex; another kind is reported and leaves no data.
    void ShareData(KVarDimBase* block);
    // Shares other's data (non-owning) or copies it (owning; a data model
    // as a new KParamArray of copies of its parameter objects).
    void CopyData(const KParameterData& other);
    // The data under a type check; throws std::runtime_error with the check's text.
    IKEnumParamData* GetDataModelArray() const;
    KRealParameter* GetRealBlock() const;
    KCmplxParameter* GetCmplxBlock() const;
    bool IsOwnCopy() const { return m_ownCopy; }
    bool OwnsData() const { return m_OwnsData; }
    bool IsOnDemand() const { return m_onDemand; }
    KParameterOwner* GetOwner() const { return m_owner; }

    // rows x columns unset values; the previous contents are not kept.
    // Returns the element count. Throws KAllocationTooLarge for a size the
    // address range cannot hold (the storage is then a single unset value).
    std::uint32_t Resize(int rows, int columns);
    // Grows the block to at least rows x columns, keeping its values; new
    // elements hold the unset value. Types without a block are left alone.
    void Widen(int rows, int columns);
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
    // The assertions of the writes: the object owns its storage, and that
    // storage is a block of reals.
    void CheckOwnsData() const;
    bool HasRealStorage() const;
    bool IsTextDefinition() const;
    void StoreText(std::u16string_view text);
    // Deletes the owned data model with its items.
    void FreeDataModel();
    // Frees what the object owns and forgets what it shares, so that new
    // data can take the place of either.
    void DropData();
    // Whether block is storage of the type's kind.
    bool AcceptsBlock(KVarDimBase* block) const;
    // An on-demand parameter without data asks its owner for it.
    void FetchOnDemand();
    bool HoldsData() const;
    // A failed read: the last-error text goes to the owner too. NoData first
    // leaves "No data found for parameter %s".
    HRESULT RejectRead() const;
    HRESULT NoData() const;

    IKParamDef* m_ParamDef;
    int m_type;
    KParameterOwner* m_owner = nullptr;  // error sink and data source
    bool m_OwnsData;
    bool m_ownCopy = false;
    bool m_onDemand = false;  // data not held yet is asked from the owner
    std::uint32_t m_textCapacity = 0;
    int m_state = 0;
    KVarDimBase* m_uRealData = nullptr;        // real or complex block
    std::unique_ptr<char16_t[]> m_ownText;     // the text buffer the object owns
    const char16_t* m_text = nullptr;          // the own text, or a caller's
    IKEnumParamData* m_dataModel = nullptr;  // an owned one is a KParamArray
    bool m_protectedDataModel = false;       // never deleted through this object
    std::uint32_t m_valid = kValidMark;
};
