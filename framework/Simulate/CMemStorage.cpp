/*
 * Implements an in-memory IStorage whose elements are held as IUnknown references in a
 * name-ordered map, so streams and storages share one namespace with one element per name. Open
 * calls look the name up and ask the element for the wanted interface. Create calls first try to
 * open, and only otherwise make a memory stream or a new CMemStorage and enter it. CopyTo walks
 * the tree recursively through the destination's own create calls, and EnumElements builds a
 * CStatStgEnum from the map. Objects start with no references, and CreateMemStorage gives the
 * caller the first one.
 */
#include "Simulate/CMemStorage.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "Simulate/CStatStgEnum.h"
#include "Simulate/StatStg.h"
#include "platform/memory_stream.h"
#include "platform/text.h"
#include "utility/StreamHelpers.h"

namespace {

// Asks the destination to create each copied element even when it already holds one of that name.
constexpr DWORD kCopyMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// The identity of a COM object: its IUnknown pointer.
ComPtr<IUnknown> IdentityOf(IUnknown* object) { return ComPtr<IUnknown>(object).As<IUnknown>(IID_IUnknown); }

// Copies all bytes of source into destination, leaving source where it was.
void CopyStreamContents(IStream* source, IStream* destination) {
    // The source position is saved and restored around the copy, and UINT64_MAX asks CopyTo for
    // every byte from the start.
    const std::uint64_t position = GetStreamPosition(source);
    RewindStream(source);
    source->CopyTo(destination, UINT64_MAX, nullptr, nullptr);
    SetStreamPosition(source, position);
}

}  // namespace

HRESULT CMemStorage::QueryInterface(REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStorage) {
        *ppv = static_cast<IStorage*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CMemStorage::Release() {
    const ULONG count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

HRESULT CMemStorage::OpenChild(const char16_t* name, REFIID iid, void** child) {
    if (!name || !child) return STG_E_INVALIDPOINTER;
    *child = nullptr;
    const auto found = m_children.find(name);
    // A child that exists but does not answer iid, such as a stream asked for as a storage, counts
    // as not found.
    if (found == m_children.end() || FAILED(found->second->QueryInterface(iid, child))) {
        *child = nullptr;
        return STG_E_FILENOTFOUND;
    }
    return S_OK;
}

HRESULT CMemStorage::Enter(const char16_t* name, IUnknown* child) {
    try {
        // operator[] may allocate the map node, and replacing an element drops the map's reference
        // to the old one.
        m_children[name] = ComPtr<IUnknown>(child);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CMemStorage::CreateStream(const char16_t* name, DWORD mode, DWORD, DWORD, IStream** stream) {
    const HRESULT opened = OpenStream(name, nullptr, mode, 0, stream);
    if (opened == STG_E_INVALIDPOINTER) return opened;
    // A null result here, with a valid name, means no stream of that name exists. An element of
    // another kind under that name is then replaced by the new stream.
    if (*stream) {
        (*stream)->SetSize(0);
        return opened;
    }
    ComPtr<IStream> created;
    if (const HRESULT hr = CreateMemoryStream(created.Put()); FAILED(hr)) return hr;
    if (const HRESULT hr = Enter(name, created.Get()); FAILED(hr)) return hr;
    *stream = created.Detach();
    return S_OK;
}

HRESULT CMemStorage::OpenStream(const char16_t* name, void*, DWORD, DWORD, IStream** stream) {
    const HRESULT hr = OpenChild(name, IID_IStream, reinterpret_cast<void**>(stream));
    // Every open starts at position 0, whatever position an earlier user left behind.
    if (SUCCEEDED(hr)) RewindStream(*stream);
    return hr;
}

HRESULT CMemStorage::CreateStorage(const char16_t* name, DWORD mode, DWORD, DWORD, IStorage** storage) {
    const HRESULT opened = OpenStorage(name, nullptr, mode, nullptr, 0, storage);
    // An existing storage of that name is returned as it is, while a stream of that name is
    // replaced below.
    if (opened == STG_E_INVALIDPOINTER || *storage) return opened;
    ComPtr<IStorage> created;
    if (const HRESULT hr = CreateMemStorage(name, created.Put()); FAILED(hr)) return hr;
    if (const HRESULT hr = Enter(name, created.Get()); FAILED(hr)) return hr;
    *storage = created.Detach();
    return S_OK;
}

HRESULT CMemStorage::OpenStorage(const char16_t* name, IStorage*, DWORD, char16_t**, DWORD, IStorage** storage) {
    return OpenChild(name, IID_IStorage, reinterpret_cast<void**>(storage));
}

bool CMemStorage::HasDescendant(IUnknown* identity) {
    for (const auto& [name, child] : m_children) {
        const auto storage = child.As<IStorage>(IID_IStorage);
        if (!storage) continue;
        // Identities are compared, so a destination reached through a different interface pointer
        // is still recognised.
        if (IdentityOf(storage.Get()).Get() == identity) return true;
        // Every child storage is one of ours: CreateStorage makes them.
        if (static_cast<CMemStorage*>(storage.Get())->HasDescendant(identity)) return true;
    }
    return false;
}

HRESULT CMemStorage::CopyTo(DWORD, const IID*, char16_t**, IStorage* destination) {
    if (!destination) return STG_E_INVALIDPOINTER;
    const auto target = IdentityOf(destination);
    if (target.Get() == static_cast<IUnknown*>(this)) return S_OK;
    if (HasDescendant(target.Get())) return STG_E_ACCESSDENIED;
    // The elements as they are now: copies may add elements to storages that
    // are being walked when the destination shares part of this tree.
    std::vector<std::pair<std::u16string, ComPtr<IUnknown>>> elements;
    try {
        elements.assign(m_children.begin(), m_children.end());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (const auto& [name, child] : elements) {
        if (const auto storage = child.As<IStorage>(IID_IStorage)) {
            ComPtr<IStorage> copy;
            // Child storages are copied recursively into the destination's own CreateStorage
            // result, so a CMemStorage destination merges into an existing storage of the same
            // name.
            destination->CreateStorage(name.c_str(), kCopyMode, 0, 0, copy.Put());
            if (copy) storage->CopyTo(0, nullptr, nullptr, copy.Get());
        } else if (const auto stream = child.As<IStream>(IID_IStream)) {
            ComPtr<IStream> copy;
            // With a CMemStorage destination, CreateStream empties an existing stream of that name
            // before the bytes are copied in.
            destination->CreateStream(name.c_str(), kCopyMode, 0, 0, copy.Put());
            if (copy) CopyStreamContents(stream.Get(), copy.Get());
        }
    }
    return S_OK;
}

HRESULT CMemStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** enumerator) {
    if (!enumerator) return STG_E_INVALIDPOINTER;
    *enumerator = nullptr;
    auto records = ComPtr<CStatStgEnum>::Adopt(CStatStgEnum::Create());
    if (!records) return E_OUTOFMEMORY;
    for (const auto& [name, child] : m_children) {
        STATSTG record{};
        // STATFLAG_NONAME leaves the name to be set from the map key below.
        if (const auto storage = child.As<IStorage>(IID_IStorage)) storage->Stat(&record, STATFLAG_NONAME);
        else if (const auto stream = child.As<IStream>(IID_IStream)) stream->Stat(&record, STATFLAG_NONAME);
        // The name under which the element is found here, also for a
        // renamed child storage whose own element name is older.
        record.pwcsName = CopyToTaskMemory(name.c_str());
        // Append takes over the name even when it fails. Records already appended are freed when
        // the enumeration is released on return.
        if (!record.pwcsName || FAILED(records->Append(record))) return E_OUTOFMEMORY;
    }
    *enumerator = records.Detach();
    return S_OK;
}

HRESULT CMemStorage::DestroyElement(const char16_t* name) {
    if (!name) return STG_E_INVALIDPOINTER;
    // Erasing drops only the map's reference; an element a caller still holds stays usable but can
    // no longer be reached from here.
    return m_children.erase(name) > 0 ? S_OK : STG_E_FILENOTFOUND;
}

HRESULT CMemStorage::RenameElement(const char16_t* oldName, const char16_t* newName) {
    if (!oldName || !newName) return STG_E_INVALIDPOINTER;
    const auto found = m_children.find(oldName);
    if (found == m_children.end()) return STG_E_FILENOTFOUND;
    // Without this check, Enter would overwrite the same entry and the erase below would then
    // remove the element.
    if (found->first == newName) return S_OK;
    // Entering under the new name before erasing keeps a reference to the child throughout, and
    // the map insertion leaves found valid.
    if (const HRESULT hr = Enter(newName, found->second.Get()); FAILED(hr)) return hr;
    m_children.erase(found);
    return S_OK;
}

HRESULT CMemStorage::Stat(STATSTG* record, DWORD statFlag) {
    if (!record) return STG_E_INVALIDPOINTER;
    *record = STATSTG{};
    // Only the type and the name are filled in; sizes, times and class stay zero.
    record->type = STGTY_STORAGE;
    if (statFlag != STATFLAG_NONAME) {
        record->pwcsName = CopyToTaskMemory(m_name.c_str());
        if (!record->pwcsName) return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CreateMemStorage(const char16_t* name, IStorage** storage) {
    if (!storage) return E_POINTER;
    *storage = nullptr;
    try {
        auto* created = new CMemStorage(std::u16string(WideView(name)));
        // QueryInterface adds the only reference, taking the count from 0 to 1, and the caller
        // owns it.
        return created->QueryInterface(IID_IStorage, reinterpret_cast<void**>(storage));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CreateMemStorageA(const char* name, IStorage** storage) {
    try {
        const std::u16string wide = Utf8ToUtf16(name ? name : "");
        return CreateMemStorage(wide.c_str(), storage);
    } catch (const std::bad_alloc&) {
        if (storage) *storage = nullptr;
        return E_OUTOFMEMORY;
    }
}
