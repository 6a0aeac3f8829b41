/*
 * Holds one parameter value for a definition. The value is a block of reals or complexes in
 * m_uRealData, a UTF-16 text in m_text (possibly in the owned buffer m_ownText), or a nested
 * parameter list in m_dataModel. m_OwnsData decides whether FreeData deletes that storage or only
 * forgets a borrowed one. The constructors choose owned or shared storage, and the Set methods
 * check the definition type and ownership before writing. The interface getters run inside
 * Guarded: an on-demand object first asks its owner for data, then CheckParamType tests the
 * requested type, and its message goes to the module-wide last error and to the owner. m_valid
 * catches use after destruction.
 */
#include "Simulate/KParameterData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "Simulate/KParamArray.h"
#include "Simulate/KParamDef.h"
#include "Simulate/KParameterOwner.h"
#include "platform/text.h"
#include "sdk/KFatalErrorExcept.h"
#include "simframe/HostBinding.h"
#include "utility/FatalError.h"
#include "utility/ReportAssertion.h"
#include "utility/ToNearestInt.h"

namespace {

constexpr const char* kUnit = "par_data";
constexpr double kUnsetReal = DBL_MAX;
// The largest 32-bit int, held as a double, marks an unset integer or enumeration cell.
constexpr double kUnsetInteger = 2147483647.0;
constexpr KComplex kUnsetComplex{DBL_MAX, DBL_MAX};
// A definition flag: the parameter's type may change (ChangeType).
constexpr unsigned kChangeableType = 0x4000;

// The last error of every parameter object of the module.
char g_lastError[256] = "";

__attribute__((format(printf, 1, 2))) void SetLastErrorText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 255 characters plus the terminator, and each new error overwrites
    // the previous one.
    std::vsnprintf(g_lastError, sizeof g_lastError, format, arguments);
    va_end(arguments);
}

bool IsRealBlockType(int type) {
    // Integers and enumerations are stored as doubles in the same real block type.
    return type == IKParamDef::Real || type == IKParamDef::RealVector || type == IKParamDef::Integer ||
           type == IKParamDef::Enumeration;
}

// The unset value of a block of reals: integers have their own.
double UnsetOfBlock(int type) {
    return type == IKParamDef::Integer || type == IKParamDef::Enumeration ? kUnsetInteger : kUnsetReal;
}

bool IsTextType(int type) {
    return type == IKParamDef::String || type == IKParamDef::ElementName || type == IKParamDef::InfoString ||
           type == IKParamDef::FileName;
}

// The definition's name as narrow text of at most 255 bytes.
std::string DefinitionName(IKParamDef* definition) {
    const char16_t* name = nullptr;
    // A missing definition or a failed GetName gives an empty name, so the messages still format.
    if (!definition || FAILED(definition->GetName(&name))) return std::string();
    std::string narrow = Utf16ToUtf8(WideView(name));
    if (narrow.size() > 255) narrow.resize(255);
    return narrow;
}

// The error convention of the interface operations: nothing passes through
// them; the simulator's fatal error is shown, any other error is left as the
// last error, and the operation answers E_FAIL.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const KFatalErrorExcept& error) {
        // The fatal error gets " in COM interface" appended.
        ReportFatalError((std::string(error.GetText()) + " in COM interface").c_str());
    } catch (const std::exception& error) {
        SetLastErrorText("%s", error.what());
    } catch (...) {
        SetLastErrorText("Unexpected exception in COM interface");
    }
    return E_FAIL;
}

// Re-creates block as rows x columns unset values; after a failed
// allocation it is left as one unset value.
template <class T>
std::uint32_t AssignUnset(KVarDimDataT<T>* block, int rows, int columns, const T& unset) {
    try {
        // After a failed allocation the block shrinks to one unset value and the exception is
        // rethrown, so Guarded turns it into E_FAIL.
        return block->Assign(rows, columns, unset);
    } catch (const std::bad_alloc&) {
        block->Assign(1, 1, unset);
        throw;
    }
}

// The element of block at point; null, after an assertion, when the block
// has no such element.
template <class T>
T* ElementAt(KVarDimDataT<T>* block, const KIndex& point) {
    // A point outside the block gives null, which is reported and left for the caller to turn into
    // E_FAIL.
    T* element = block->At(point);
    const bool bValidIndex = element != nullptr;
    KCHECK(bValidIndex, "PF", kUnit);
    return element;
}

}  // namespace

KParameterData::KParameterData(IKParamDef* definition, KParameterOwner* owner, KVarDimBase* block, bool owns)
    : m_ParamDef(definition), m_type(IKParamDef::Terminator), m_owner(owner), m_OwnsData(owns) {
    if (m_ParamDef) {
        m_ParamDef->AddRef();
        // A failed GetType leaves the type as Terminator, so no storage is set up below.
        if (FAILED(m_ParamDef->GetType(&m_type))) m_type = IKParamDef::Terminator;
    }
    if (IsRealBlockType(m_type) || m_type == IKParamDef::Complex) {
        if (block) {
            // A supplied block is always shared; passing owns with it is only reported.
            KCHECK_TEXT(!owns, "!owns", "CF", kUnit);
            // A block of the wrong kind is not kept, and m_uRealData stays null.
            if (AcceptsBlock(block)) m_uRealData = block;
        } else {
            KCHECK_TEXT(owns, "owns", "CF", kUnit);
            // What the object creates it owns.
            if (m_type == IKParamDef::Complex)
                m_uRealData = new KCmplxParameter();
            else
                m_uRealData = new KRealParameter();
            m_OwnsData = true;
            // A fresh object starts as one unset cell, for example DBL_MAX for a Real or
            // 2147483647.0 for an Integer.
            Resize(1, 1);
        }
        KCHECK_TEXT(m_uRealData || (!m_uRealData && owns) || (m_uRealData && owns && !block),
                    "m_uRealData || (!m_uRealData && owns) || (m_uRealData && owns && !data)", "CF", kUnit);
    } else if ((m_type == IKParamDef::String || m_type == IKParamDef::FileName) && block) {
        // For a String or FileName, only the first text of the block is copied: it is cut to 255
        // bytes, widened and placed in the object's own buffer.
        if (auto* texts = dynamic_cast<KTextParameter*>(block)) {
            // (0, 0) is an element of every block.
            const std::u16string text = Utf8ToUtf16(std::string_view(*texts->At(0, 0)).substr(0, 255));
            m_ownText = std::make_unique<char16_t[]>(text.size() + 1);
            std::memcpy(m_ownText.get(), text.c_str(), (text.size() + 1) * sizeof(char16_t));
            m_text = m_ownText.get();
            // The capacity is the exact length, so the next longer text reallocates.
            m_textCapacity = static_cast<std::uint32_t>(text.size());
        }
    }
}

KParameterData::KParameterData(IKParamDef* definition, KParameterOwner* owner, IKEnumParamData* list, bool owns,
                               bool protectList)
    : m_ParamDef(definition),
      m_type(IKParamDef::Terminator),
      m_owner(owner),
      m_OwnsData(owns),
      m_dataModel(list),
      m_protectedDataModel(protectList) {
    // The list constructor keeps the list as given; ownership and protection come only from the
    // flags.
    if (m_ParamDef) {
        m_ParamDef->AddRef();
        if (FAILED(m_ParamDef->GetType(&m_type))) m_type = IKParamDef::Terminator;
    }
}

KParameterData::KParameterData() : m_ParamDef(nullptr), m_type(IKParamDef::Terminator), m_OwnsData(false) {}

KParameterData::KParameterData(IKParamDef* definition, KParameterOwner* owner)
    : m_ParamDef(definition), m_type(IKParamDef::Terminator), m_owner(owner), m_OwnsData(false), m_onDemand(true) {
    if (m_ParamDef) {
        m_ParamDef->AddRef();
        if (FAILED(m_ParamDef->GetType(&m_type))) m_type = IKParamDef::Terminator;
    }
}

KParameterData::KParameterData(IKParamDef* definition, KParameterOwner* owner, int count, const double* values)
    : KParameterData(definition, owner, static_cast<KVarDimBase*>(nullptr), true) {
    const bool sz = count > 0;
    const double* data = values;
    // When the check fails, the delegated constructor's single unset cell remains.
    if (!KCHECK(sz && data, "CF", kUnit)) return;
    // The values form one column. For example, count 3 fills cells (0,0), (1,0) and (2,0).
    Resize(count, 1);
    if (KRealParameter* block = RealBlock())
        for (int i = 0; i < count && i < block->GetRows(); ++i) *block->At(i, 0) = values[i];
}

// The widened text is always stored in the object's own buffer: a caller's
// pointer to it would not outlive the constructor.
KParameterData::KParameterData(IKParamDef* definition, KParameterOwner* owner, std::string_view text, bool owns)
    : KParameterData(definition, owner, static_cast<KVarDimBase*>(nullptr), owns) {
    // Ownership is forced on whatever owns says, because the text lands in m_ownText.
    m_OwnsData = true;
    StoreText(Utf8ToUtf16(text));
}

KParameterData::KParameterData(const KParameterData& other)
    : m_ParamDef(other.m_ParamDef),
      m_type(other.m_type),
      m_owner(other.m_owner),
      m_OwnsData(other.m_OwnsData),
      m_ownCopy(other.m_ownCopy),
      m_onDemand(other.m_onDemand),
      m_textCapacity(other.m_textCapacity),
      m_state(other.m_state) {
    if (m_ParamDef) m_ParamDef->AddRef();
    // The flags are copied first, so CopyData knows whether to share or to deep-copy.
    CopyData(other);
}

KParameterData& KParameterData::operator=(const KParameterData& other) {
    if (this == &other) return *this;
    // This order matters: DropData runs while m_OwnsData still describes the old storage, so owned
    // data is freed before the flag is overwritten.
    CheckValid("Bad KParameterData Object");
    if (m_ParamDef) m_ParamDef->Release();
    m_ParamDef = other.m_ParamDef;
    if (m_ParamDef) m_ParamDef->AddRef();
    m_owner = other.m_owner;
    m_textCapacity = other.m_textCapacity;
    DropData();
    m_OwnsData = other.m_OwnsData;
    m_ownCopy = other.m_ownCopy;
    CopyData(other);
    return *this;
}

void KParameterData::CopyData(const KParameterData& other) {
    CheckValid("Bad KParameterData Object");
    // Shared storage is shared again, so both objects point at the same block, text or list.
    if (!m_OwnsData) {
        m_uRealData = other.m_uRealData;
        m_text = other.m_text;
        m_dataModel = other.m_dataModel;
    } else {
        int type = IKParamDef::Terminator;
        if (!m_ParamDef || FAILED(m_ParamDef->GetType(&type))) type = IKParamDef::Terminator;
        if (type == IKParamDef::Complex) {
            if (const KCmplxParameter* block = other.ComplexBlock()) m_uRealData = new KCmplxParameter(*block);
        } else if (IsTextType(type)) {
            if (other.m_text) StoreText(WideView(other.m_text));
            m_textCapacity = static_cast<std::uint32_t>(WideView(m_text).size());
        } else if (type == IKParamDef::DataModel) {
            // Only a KParamArray list can be copied. Each item is copied through the copy
            // constructor, which deep-copies it only if it owns its data.
            const auto* data_par_array = dynamic_cast<const KParamArray*>(other.m_dataModel);
            if (KCHECK(data_par_array, "CF", kUnit)) {
                auto* copy = new KParamArray(data_par_array->Count());
                for (int i = 0; i < data_par_array->Count(); ++i)
                    if (const KParameterData* item = data_par_array->GetAt(i)) copy->Append(new KParameterData(*item));
                m_dataModel = copy;
            }
        } else if (type != IKParamDef::Terminator && type <= IKParamDef::FileName) {
            if (const KRealParameter* block = other.RealBlock()) m_uRealData = new KRealParameter(*block);
        }
    }
    // m_type is re-read from the definition, so a type changed through ChangeType is picked up.
    if (!m_ParamDef || FAILED(m_ParamDef->GetType(&m_type))) m_type = IKParamDef::Terminator;
}

void KParameterData::SetRealData(const KRealParameter* block) {
    CheckValid("Bad KParameterData Object");
    KCHECK(IsRealBlockType(m_type), "CF", kUnit);
    if (block) {
        KCHECK(m_OwnsData, "CF", kUnit);
        // An owned block of the right kind is overwritten in place. Otherwise the storage is
        // replaced by an owned copy.
        if (KRealParameter* own = m_OwnsData ? RealBlock() : nullptr) {
            *own = *block;
        } else {
            DropData();
            m_uRealData = new KRealParameter(*block);
            m_OwnsData = true;
        }
        return;
    }
    if (!IsRealBlockType(m_type)) return;
    const double unset = UnsetOfBlock(m_type);
    // A null block resets the value to one unset cell. A shared block is dropped rather than
    // modified.
    if (!m_OwnsData) DropData();
    EnsureBlock<double>()->Assign(1, 1, unset);
}

void KParameterData::SetComplexData(const KCmplxParameter* block) {
    CheckValid("Bad KParameterData Object");
    KCHECK(m_type == IKParamDef::Complex, "CF", kUnit);
    if (block) {
        KCHECK(m_OwnsData, "CF", kUnit);
        if (KCmplxParameter* own = m_OwnsData ? ComplexBlock() : nullptr) {
            *own = *block;
        } else {
            DropData();
            m_uRealData = new KCmplxParameter(*block);
            m_OwnsData = true;
        }
        return;
    }
    if (m_type != IKParamDef::Complex) return;
    if (!m_OwnsData) DropData();
    EnsureBlock<KComplex>()->Assign(1, 1, kUnsetComplex);
}

void KParameterData::SetComplexFromReal(const KRealParameter& block) {
    CheckValid("Bad KParameterData Object");
    KCHECK(m_OwnsData, "CF", kUnit);
    KCHECK(m_type == IKParamDef::Complex, "CF", kUnit);
    KCmplxParameter* complex = ComplexBlock();
    if (!KCHECK(complex, "CF", kUnit)) return;
    // Only the overlap of the two blocks is written, with imaginary part 0. For example, a 3x1
    // real block into a 2x2 complex block writes (0,0) and (1,0); the other cells are left as they
    // were.
    for (int j = 0; j < block.GetColumns() && j < complex->GetColumns(); ++j)
        for (int i = 0; i < block.GetRows() && i < complex->GetRows(); ++i) *complex->At(i, j) = {*block.At(i, j), 0.0};
}

void KParameterData::MakeOwnCopy() {
    CheckValid("Bad KParameterData Object");
    // Data that is already owned is only marked as an own copy.
    if (m_OwnsData) {
        m_ownCopy = true;
        return;
    }
    if (IsRealBlockType(m_type)) {
        const KRealParameter* shared = RealBlock();
        // A shared block is duplicated. Without a block, an empty owned block is created.
        m_uRealData = shared ? new KRealParameter(*shared) : new KRealParameter();
    } else if (m_type == IKParamDef::Complex) {
        const KCmplxParameter* shared = ComplexBlock();
        m_uRealData = shared ? new KCmplxParameter(*shared) : new KCmplxParameter();
    } else if (m_type == IKParamDef::String || m_type == IKParamDef::FileName) {
        // The text goes through a temporary because m_text may point into m_ownText, which
        // StoreText overwrites.
        const std::u16string text(WideView(m_text));
        StoreText(text);
        m_textCapacity = static_cast<std::uint32_t>(text.size());
    } else if (m_type == IKParamDef::DataModel) {
        // A list is not copied; it stays as owned or as shared as it was.
        m_ownCopy = true;
        return;
    } else {
        // Other types are reported but still become owned below.
        ReportAssertion("Must be a scalar data type", kUnit, __LINE__, nullptr);
    }
    m_OwnsData = true;
    m_ownCopy = true;
}

void KParameterData::ChangeType(int type) {
    CheckValid("Bad KParameterData Object");
    unsigned flags = 0;
    // Only a definition carrying kChangeableType can change its type; otherwise nothing happens.
    if (!m_ParamDef || FAILED(m_ParamDef->GetFlags(&flags)) || !(flags & kChangeableType)) return;
    int current = IKParamDef::Terminator;
    m_ParamDef->GetType(&current);
    // The same type on owned data keeps the existing value.
    if (current == type && m_OwnsData) {
        m_type = type;
        return;
    }
    DropData();
    if (type == IKParamDef::Real)
        m_uRealData = new KRealParameter();
    else if (type == IKParamDef::Complex)
        m_uRealData = new KCmplxParameter();
    else if (type != IKParamDef::String)
        ReportAssertion("Can only be changed to real, complex, or string", kUnit, __LINE__, nullptr);
    m_OwnsData = true;
    // Only a KParamDef records the new type. Other definitions keep reporting their old type,
    // which CheckParamType and the Set methods read.
    if (auto* own = dynamic_cast<KParamDef*>(m_ParamDef)) own->SetType(type);
    m_type = type;
}

void KParameterData::ShareData(KVarDimBase* block) {
    CheckValid("Bad KParameterData Object");
    // Owned storage is freed first. A null or rejected block leaves the object with no storage.
    DropData();
    m_OwnsData = false;
    if (block && KCHECK(AcceptsBlock(block), "CF", kUnit)) m_uRealData = block;
}

bool KParameterData::AcceptsBlock(KVarDimBase* block) const {
    // A complex parameter may stand on a block of reals.
    if (IsRealBlockType(m_type) || m_type == IKParamDef::Complex)
        return dynamic_cast<KRealParameter*>(block) ||
               (m_type == IKParamDef::Complex && dynamic_cast<KCmplxParameter*>(block));
    return false;
}

void KParameterData::DropData() {
    // Only owned storage is deleted, but every pointer is cleared either way.
    FreeData();
    m_uRealData = nullptr;
    m_text = nullptr;
    m_dataModel = nullptr;
    // The guard of a protected list goes with the list.
    m_protectedDataModel = false;
}

bool KParameterData::HoldsData() const {
    // Decides from m_type which storage counts. Types with no storage never hold data.
    if (IsRealBlockType(m_type) || m_type == IKParamDef::Complex) return m_uRealData != nullptr;
    if (IsTextType(m_type)) return m_text != nullptr;
    if (m_type == IKParamDef::DataModel) return m_dataModel != nullptr;
    return false;
}

void KParameterData::FetchOnDemand() {
    // Each read asks the owner again until the owner supplies the data.
    if (!m_onDemand || !m_owner) return;
    // The type is known once the definition answers.
    if (m_type == IKParamDef::Terminator && (!m_ParamDef || FAILED(m_ParamDef->GetType(&m_type))))
        m_type = IKParamDef::Terminator;
    if (m_type == IKParamDef::Terminator || HoldsData()) return;
    m_owner->SupplyData(*this);
}

HRESULT KParameterData::RejectRead() const {
    // The owner receives whatever error text was set last.
    if (m_owner) m_owner->ReportError(*this, g_lastError);
    return E_FAIL;
}

HRESULT KParameterData::NoData() const {
    SetLastErrorText("No data found for parameter %s", DefinitionName(m_ParamDef).c_str());
    return RejectRead();
}

namespace {
// The exception carries CheckParamType's message, and Guarded turns it into E_FAIL.
[[noreturn]] void ThrowTypeError() { throw std::runtime_error(KParameterData::GetLastError()); }
}  // namespace

IKEnumParamData* KParameterData::GetDataModelArray() const {
    // Without a definition, no type check is made and the storage is returned directly.
    if (m_ParamDef && !CheckParamType(m_ParamDef, IKParamDef::DataModel)) ThrowTypeError();
    return m_dataModel;
}

KRealParameter* KParameterData::GetRealBlock() const {
    if (m_ParamDef && !CheckParamType(m_ParamDef, IKParamDef::Real)) ThrowTypeError();
    return RealBlock();
}

KCmplxParameter* KParameterData::GetCmplxBlock() const {
    if (m_ParamDef && !CheckParamType(m_ParamDef, IKParamDef::Complex)) ThrowTypeError();
    return ComplexBlock();
}


KParameterData::~KParameterData() {
    FreeData();
    if (m_ParamDef) m_ParamDef->Release();
    m_ParamDef = nullptr;
    // A second destruction is detected because m_valid is zeroed below.
    if (m_valid != kValidMark) ReportAssertion("KParameterData Object Already Deleted", kUnit, __LINE__, nullptr);
    m_valid = 0;
}

void KParameterData::CheckValid(const char* text) const {
    if (m_valid != kValidMark) ReportAssertion(text, kUnit, __LINE__, nullptr);
}

void KParameterData::CheckOwnsData() const { KCHECK_TEXT(m_OwnsData, "m_OwnsData", "CF", kUnit); }

bool KParameterData::HasRealStorage() const {
    // False, after a report, when the storage is complex or missing.
    return KCHECK_TEXT(dynamic_cast<const KRealParameter*>(m_uRealData),
                       "dynamic_cast<const KRealParameter*>(m_uRealData)", "CF", kUnit);
}

HRESULT KParameterData::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", kUnit)) return E_POINTER;
    return Guarded([&] {
        *ppvObject = nullptr;
        if (iid == IID_IKParameterData || iid == IID_IUnknown || iid == IID_IKParameterDataEx) {
            *ppvObject = static_cast<IKParameterDataEx*>(this);
            AddRef();
            return S_OK;
        }
        // IKParamDef is answered with the definition object itself, with a reference added to it.
        if (iid == IID_IKParamDef && m_ParamDef) {
            *ppvObject = m_ParamDef;
            m_ParamDef->AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    });
}

template <class Out>
HRESULT KParameterData::FromDefinition(Out* out, HRESULT (IKParamDef::*get)(Out*), bool passResult) {
    if (!out) return E_POINTER;
    CheckValid("Bad const KParameterData Object");
    if (!KCHECK_TEXT(m_ParamDef, "m_ParamDef", "CF", kUnit)) return E_FAIL;
    return Guarded([&] {
        const HRESULT result = (m_ParamDef->*get)(out);
        // With passResult false the definition's failure is hidden and the answer is S_OK; only
        // GetFlags passes the result through.
        return passResult ? result : S_OK;
    });
}

HRESULT KParameterData::GetUnit(int* unit) { return FromDefinition(unit, &IKParamDef::GetUnit, false); }
HRESULT KParameterData::GetType(int* type) { return FromDefinition(type, &IKParamDef::GetType, false); }
HRESULT KParameterData::GetName(const char16_t** name) { return FromDefinition(name, &IKParamDef::GetName, false); }
HRESULT KParameterData::GetFlags(unsigned* flags) { return FromDefinition(flags, &IKParamDef::GetFlags, true); }

// Rows or columns of the block of a block type; 1 for the other types.
HRESULT KParameterData::BlockDimension(int* out, int (KVarDimBase::*dimension)() const) {
    if (!out) return E_POINTER;
    CheckValid("Bad const KParameterData Object");
    return Guarded([&] {
        // The on-demand fetch runs first, so the block exists when the owner can supply it.
        FetchOnDemand();
        int type = IKParamDef::Terminator;
        if (!m_ParamDef || FAILED(m_ParamDef->GetType(&type))) type = IKParamDef::Terminator;
        if (!IsRealBlockType(type) && type != IKParamDef::Complex) {
            *out = 1;
            return S_OK;
        }
        // A block type without storage fails rather than reporting a size.
        if (!m_uRealData) return E_FAIL;
        *out = (m_uRealData->*dimension)();
        return S_OK;
    });
}

HRESULT KParameterData::GetNumRows(int* rows) { return BlockDimension(rows, &KVarDimBase::GetRows); }
HRESULT KParameterData::GetNumCols(int* columns) { return BlockDimension(columns, &KVarDimBase::GetColumns); }

HRESULT KParameterData::GetReal(const KIndex* point, double* value) {
    if (!point || !value) return E_POINTER;
    return Guarded([&] {
        FetchOnDemand();
        // A RealVector definition also passes as Real.
        if (!CheckParamType(m_ParamDef, IKParamDef::Real)) return RejectRead();
        KRealParameter* block = RealBlock();
        if (!block) return NoData();
        const double* element = ElementAt(block, *point);
        if (!element) return E_FAIL;
        *value = *element;
        return S_OK;
    });
}

HRESULT KParameterData::GetInteger(const KIndex* point, int* value) {
    if (!point || !value) return E_POINTER;
    return Guarded([&] {
        FetchOnDemand();
        if (!CheckParamType(m_ParamDef, IKParamDef::Integer)) return RejectRead();
        KRealParameter* block = RealBlock();
        if (!block) return NoData();
        const double* element = ElementAt(block, *point);
        if (!element) return E_FAIL;
        *value = ToNearestInt(element);
        return S_OK;
    });
}

HRESULT KParameterData::GetComplex(const KIndex* point, KComplex* value) {
    if (!point || !value) return E_POINTER;
    return Guarded([&] {
        FetchOnDemand();
        if (!CheckParamType(m_ParamDef, IKParamDef::Complex)) return RejectRead();
        // A complex block is preferred; a real block is read with imaginary part 0.
        if (KCmplxParameter* block = ComplexBlock()) {
            const KComplex* element = ElementAt(block, *point);
            if (!element) return E_FAIL;
            *value = *element;
            return S_OK;
        }
        // A complex parameter over a block of reals.
        KRealParameter* block = RealBlock();
        if (!block) return NoData();
        const double* element = ElementAt(block, *point);
        if (!element) return E_FAIL;
        *value = KComplex{*element, 0.0};
        return S_OK;
    });
}

HRESULT KParameterData::GetString(const char16_t** text) {
    if (!text) return E_POINTER;
    return Guarded([&] {
        FetchOnDemand();
        if (!CheckParamType(m_ParamDef, IKParamDef::String)) return RejectRead();
        *text = m_text;
        return S_OK;
    });
}

HRESULT KParameterData::GetDataModel(IKEnumParamData** list) {
    if (!list) return E_POINTER;
    return Guarded([&] {
        FetchOnDemand();
        if (!CheckParamType(m_ParamDef, IKParamDef::DataModel)) return RejectRead();
        if (!m_dataModel) return NoData();
        *list = m_dataModel;
        return S_OK;
    });
}

// Always fails.
HRESULT KParameterData::GetOwnerCode(int*) { return E_FAIL; }

HRESULT KParameterData::GetState(int* state) {
    if (!state) return E_POINTER;
    *state = m_state;
    return S_OK;
}

HRESULT KParameterData::SetString(const char16_t* text) {
    CheckValid("Bad KParameterData Object");
    return Guarded([&] {
        // Only a text parameter has room for a text.
        if (!IsTextDefinition()) return E_FAIL;
        if (!m_OwnsData) {
            // Shared text stores the caller's pointer, so the caller must keep the text alive.
            m_text = text;
            return S_OK;
        }
        StoreText(WideView(text));
        return S_OK;
    });
}

HRESULT KParameterData::SetStringA(const char* text) {
    CheckValid("Bad KParameterData Object");
    if (!IsTextDefinition()) return E_FAIL;
    if (!m_OwnsData) {
        // A caller's text is forgotten, not freed.
        m_text = nullptr;
        m_OwnsData = true;
    }
    // From here on the text is always owned, whatever the ownership was before. A null text
    // becomes an empty one.
    StoreText(Utf8ToUtf16(text ? std::string_view(text) : std::string_view()));
    return S_OK;
}

bool KParameterData::IsTextDefinition() const {
    // Only an exact match with one of the four text types passes; a mismatch is reported.
    return KCHECK_TEXT(zar_CheckType(m_ParamDef, IKParamDef::String) ||
                           zar_CheckType(m_ParamDef, IKParamDef::ElementName) ||
                           zar_CheckType(m_ParamDef, IKParamDef::InfoString) ||
                           zar_CheckType(m_ParamDef, IKParamDef::FileName),
                       "zar_CheckType(m_ParamDef, IKParamDef::String) || "
                       "zar_CheckType(m_ParamDef, IKParamDef::ElementName) || "
                       "zar_CheckType(m_ParamDef, IKParamDef::InfoString) || "
                       "zar_CheckType(m_ParamDef, IKParamDef::FileName)",
                       "CF", kUnit);
}

// The owned buffer is reused for every text that fits; a new one leaves room
// for 15 more characters.
void KParameterData::StoreText(std::u16string_view text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    // Example: with no buffer, a 10-character text gets 26 slots and capacity 25. A later
    // 25-character text reuses the buffer, and a 26-character one reallocates.
    if (!m_ownText || length > m_textCapacity) {
        auto buffer = std::make_unique<char16_t[]>(std::size_t{length} + 16);
        m_ownText = std::move(buffer);
        m_textCapacity = length + 15;
    }
    std::copy(text.begin(), text.end(), m_ownText.get());
    m_ownText[length] = u'\0';
    m_text = m_ownText.get();
}

HRESULT KParameterData::SetDataModel(KParamArray* list) {
    CheckValid("Bad KParameterData Object");
    if (!KCHECK(zar_CheckType(m_ParamDef, IKParamDef::DataModel), "CF", kUnit)) return E_FAIL;
    if (!KCHECK_TEXT(m_OwnsData, "m_OwnsData", "CF", kUnit)) return E_FAIL;
    // The previous owned list is deleted unless it is the list being set again.
    if (list != m_dataModel) FreeDataModel();
    m_dataModel = list;
    // The list taken over is this object's to delete.
    m_protectedDataModel = false;
    return S_OK;
}

HRESULT KParameterData::SetDataModel(IKEnumParamData* list) {
    CheckValid("Bad KParameterData Object");
    if (!KCHECK(zar_CheckType(m_ParamDef, IKParamDef::DataModel), "CF", kUnit)) return E_FAIL;
    // The old list is freed while ownership still applies, and the new list is then only borrowed.
    FreeDataModel();
    m_dataModel = list;
    m_OwnsData = false;
    m_protectedDataModel = false;
    return S_OK;
}

// An owned list is a KParamArray; a protected one (a substrate's own
// parameter array) is never deleted here.
void KParameterData::FreeDataModel() {
    if (m_dataModel && m_OwnsData && !m_protectedDataModel) {
        auto* pArray = dynamic_cast<KParamArray*>(m_dataModel);
        if (KCHECK(pArray, "CF", kUnit)) {
            // Clear deletes the items, because the array's destructor does not.
            pArray->Clear();
            delete pArray;
        }
    }
    m_dataModel = nullptr;
}

HRESULT KParameterData::SetReal(const KIndex& point, double value) {
    CheckValid("Bad KParameterData Object");
    CheckOwnsData();
    // The type and storage checks both run before the early return, so each failure is reported.
    const bool typeAccepted = KCHECK_TEXT(
        zar_CheckType(m_ParamDef, IKParamDef::Real) || zar_CheckType(m_ParamDef, IKParamDef::RealVector),
        "zar_CheckType(m_ParamDef, IKParamDef::Real) || zar_CheckType(m_ParamDef, IKParamDef::RealVector)", "CF",
        kUnit);
    const bool storageFits = HasRealStorage();
    if (!typeAccepted || !storageFits) return E_FAIL;
    double* element = ElementAt(RealBlock(), point);
    if (!element) return E_FAIL;
    *element = value;
    return S_OK;
}

HRESULT KParameterData::SetInteger(const KIndex& point, int value) {
    CheckValid("Bad KParameterData Object");
    CheckOwnsData();
    // A Real definition also accepts an integer, which is stored as a double.
    const bool typeAccepted = KCHECK_TEXT(zar_CheckType(m_ParamDef, IKParamDef::Integer) ||
                                              zar_CheckType(m_ParamDef, IKParamDef::Enumeration) ||
                                              zar_CheckType(m_ParamDef, IKParamDef::Real),
                                          "zar_CheckType(m_ParamDef, IKParamDef::Integer)||"
                                          "zar_CheckType(m_ParamDef, IKParamDef::Enumeration) ||"
                                          "zar_CheckType(m_ParamDef, IKParamDef::Real)",
                                          "CF", kUnit);
    const bool storageFits = HasRealStorage();
    if (!typeAccepted || !storageFits) return E_FAIL;
    double* element = ElementAt(RealBlock(), point);
    if (!element) return E_FAIL;
    *element = static_cast<double>(value);
    return S_OK;
}

HRESULT KParameterData::SetComplex(const KIndex& point, const KComplex& value) {
    CheckValid("Bad KParameterData Object");
    CheckOwnsData();
    const bool typeAccepted = KCHECK_TEXT(zar_CheckType(m_ParamDef, IKParamDef::Complex),
                                          "zar_CheckType(m_ParamDef, IKParamDef::Complex)", "CF", kUnit);
    const bool storageFits = KCHECK(dynamic_cast<const KCmplxParameter*>(m_uRealData), "CF", kUnit);
    if (!typeAccepted || !storageFits) return E_FAIL;
    KComplex* element = ElementAt(ComplexBlock(), point);
    if (!element) return E_FAIL;
    *element = value;
    return S_OK;
}

template <class T>
KVarDimDataT<T>* KParameterData::EnsureBlock() {
    // Storage of another kind is dropped (deleted if owned) and replaced by an empty owned block.
    if (auto* block = dynamic_cast<KVarDimDataT<T>*>(m_uRealData)) return block;
    DropData();
    auto* block = new KVarDimDataT<T>();
    m_uRealData = block;
    m_OwnsData = true;
    return block;
}

std::uint32_t KParameterData::Resize(int rows, int columns) {
    CheckValid("Bad KParameterData Object");
    KCHECK_TEXT(m_ParamDef, "m_ParamDef", "CF", kUnit);
    if (IsRealBlockType(m_type)) {
        CheckOwnsData();
        const double unset = UnsetOfBlock(m_type);
        // Example: Resize(2, 3) on an Integer gives six cells of 2147483647.0. The result is
        // Assign's answer.
        return AssignUnset(EnsureBlock<double>(), rows, columns, unset);
    }
    if (m_type == IKParamDef::Complex) {
        CheckOwnsData();
        return AssignUnset(EnsureBlock<KComplex>(), rows, columns, kUnsetComplex);
    }
    // Text types are reset to an empty string; other types return 0.
    if (m_type == IKParamDef::String || m_type == IKParamDef::FileName) {
        CheckOwnsData();
        SetString(u"");
    }
    return 0;
}

void KParameterData::Widen(int rows, int columns) {
    CheckValid("Bad KParameterData Object");
    if (IsRealBlockType(m_type)) {
        CheckOwnsData();
        // Cells added by widening get the unset value of the type. Text and list types are
        // unaffected.
        EnsureBlock<double>()->Widen(rows, columns, UnsetOfBlock(m_type));
    } else if (m_type == IKParamDef::Complex) {
        CheckOwnsData();
        EnsureBlock<KComplex>()->Widen(rows, columns, kUnsetComplex);
    }
}

void KParameterData::FreeData() {
    // Borrowed storage and its pointers are left alone; DropData clears the pointers.
    if (!m_OwnsData) return;
    delete m_uRealData;
    m_uRealData = nullptr;
    m_ownText.reset();
    m_text = nullptr;
    m_textCapacity = 0;
    FreeDataModel();
}

bool KParameterData::zar_CheckType(IKParamDef* definition, int type) {
    int actual = IKParamDef::Terminator;
    // Only an exact match passes, with no widening. A missing definition or a failed GetType gives
    // false.
    return definition && SUCCEEDED(definition->GetType(&actual)) && actual == type;
}

bool KParameterData::CheckParamType(IKParamDef* definition, int requested) {
    // A missing definition, a failed GetType or an exact match counts as accepted.
    if (!KCHECK_TEXT(definition, "def", "CF", kUnit)) return true;
    int type = IKParamDef::Terminator;
    if (FAILED(definition->GetType(&type)) || type == requested) return true;
    // Widening rules: a Real request accepts RealVector, Integer and Enumeration stand for each
    // other, and any text type accepts any other text type.
    if (requested == IKParamDef::Real && type == IKParamDef::RealVector) return true;
    const auto isInteger = [](int t) { return t == IKParamDef::Integer || t == IKParamDef::Enumeration; };
    if (isInteger(requested) && isInteger(type)) return true;
    if (IsTextType(requested) && IsTextType(type)) return true;

    const char* format = "Parameter %s is not the correct type";
    switch (requested) {
    case IKParamDef::Real: format = "Parameter %s must be real"; break;
    case IKParamDef::Complex: format = "Parameter %s must be complex"; break;
    case IKParamDef::Integer:
    case IKParamDef::Enumeration: format = "Parameter %s must be an integer"; break;
    case IKParamDef::String:
    case IKParamDef::ElementName:
    case IKParamDef::InfoString:
    case IKParamDef::FileName: format = "Parameter %s must be a text string"; break;
    case IKParamDef::DataModel: format = "Parameter %s must be a data model"; break;
    default: break;
    }
    // Example: GetReal on an Integer definition named "n" leaves "Parameter n must be real" as the
    // last error.
    SetLastErrorText(format, DefinitionName(definition).c_str());
    return false;
}

// The text of the most recent error of any parameter object.
const char* KParameterData::GetLastError() { return g_lastError; }
