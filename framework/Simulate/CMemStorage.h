#pragma once
// A storage that lives in memory: a named node holding named streams (on
// growable memory) and named child storages of its own kind, kept in name
// order. It supports what building and reading data in memory needs; the
// transacted, timed and classed parts of a storage answer E_NOTIMPL. Modes
// and reserved arguments are accepted and not interpreted.
#include <map>
#include <string>

#include "platform/com_ptr.h"
#include "platform/storage.h"

class CMemStorage final : public IStorage {
public:
    explicit CMemStorage(std::u16string name) : m_name(std::move(name)) {}

    HRESULT QueryInterface(REFIID iid, void** ppv) override;
    ULONG AddRef() override { return ++m_refCount; }
    ULONG Release() override;

    // An existing stream of that name comes back rewound and emptied.
    HRESULT CreateStream(const char16_t* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                         IStream** stream) override;
    // The stream comes back at position 0.
    HRESULT OpenStream(const char16_t* name, void* reserved1, DWORD mode, DWORD reserved2,
                       IStream** stream) override;
    // An existing storage of that name comes back with its contents.
    HRESULT CreateStorage(const char16_t* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                          IStorage** storage) override;
    HRESULT OpenStorage(const char16_t* name, IStorage* priority, DWORD mode, char16_t** exclude, DWORD reserved,
                        IStorage** storage) override;
    // Copies every element, in name order, into destination (exclusions are
    // not supported). A copy into this storage itself has nothing to do; a
    // copy into one of its own descendants would never end and is refused
    // with STG_E_ACCESSDENIED.
    HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, char16_t** excludeNames,
                   IStorage* destination) override;
    HRESULT MoveElementTo(const char16_t*, IStorage*, const char16_t*, DWORD) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT Revert() override { return E_NOTIMPL; }
    // Records in name order, each named by the name under which this storage holds it.
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** enumerator) override;
    HRESULT DestroyElement(const char16_t* name) override;
    // Replaces an element of the new name; a child storage keeps its own
    // element name (its Stat). Renaming to the same name changes nothing.
    HRESULT RenameElement(const char16_t* oldName, const char16_t* newName) override;
    HRESULT SetElementTimes(const char16_t*, const FILETIME*, const FILETIME*, const FILETIME*) override {
        return E_NOTIMPL;
    }
    HRESULT SetClass(REFIID) override { return E_NOTIMPL; }
    HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG* record, DWORD statFlag) override;

private:
    ~CMemStorage() = default;

    // The child of that name that answers iid (IID_IStream or IID_IStorage);
    // STG_E_FILENOTFOUND and null when there is none.
    HRESULT OpenChild(const char16_t* name, REFIID iid, void** child);
    // Enters child under name, replacing what was there.
    HRESULT Enter(const char16_t* name, IUnknown* child);
    // Whether the object of that identity is a storage below this one.
    bool HasDescendant(IUnknown* identity);

    ULONG m_refCount = 0;
    std::u16string m_name;
    std::map<std::u16string, ComPtr<IUnknown>> m_children;
};

// A new storage named name (null: empty) with one reference for the caller;
// null and E_OUTOFMEMORY when it cannot be allocated.
HRESULT CreateMemStorage(const char16_t* name, IStorage** storage);
// The same with a narrow name (UTF-8).
HRESULT CreateMemStorageA(const char* name, IStorage** storage);
