/*
 * Walks the items of a data block through IKDataBlockItemList and keeps one entry per item that
 * the reader lambda accepts, holding both its number and its text. Collect does the shared walk;
 * CollectValues and CollectTexts differ only in how an item is read. Each call replaces the
 * previous entries and name, and keeps the block referenced until the next call.
 */
#include "Simulate/KTabDataBlockManager.h"

#include "sdk/IKDataBlockItems.h"
#include "utility/KPrintfBuffer.h"

namespace {
std::string NumberText(double value) {
    KPrintfBuffer<char, 256> text("%.15lg", value);
    std::string result = text.Text();
    // This keeps Entry::text within the 255 characters its field comment promises.
    if (result.size() > 255) result.resize(255);
    return result;
}
}  // namespace

template <class Read>
const std::string& KTabDataBlockManager::Collect(IUnknown* block, const char* name, Entry fallback, Read read) {
    // The reference is replaced only when a different block arrives; passing the same pointer
    // keeps the existing one.
    if (block != m_block.Get()) m_block = ComPtr<IUnknown>(block);
    m_entries.clear();
    ComPtr<IKDataBlockItemList> list;
    if (m_block && SUCCEEDED(m_block->QueryInterface(IID_IKDataBlockItemList, reinterpret_cast<void**>(list.Put()))) &&
        list) {
        int count = 0;
        if (FAILED(list->GetCount(&count))) count = 0;
        for (int i = 0; i < count; ++i) {
            ComPtr<IKDataBlockItem> item;
            if (FAILED(list->GetItem(i, item.Put())) || !item) continue;
            Entry entry = fallback;
            if (!read(item.Get(), entry)) continue;
            entry.item = ComPtr<IUnknown>(item.Get());
            m_entries.push_back(std::move(entry));
        }
    }
    // A block that yields no readable item, or a null block, still gives exactly one default
    // entry, whose item is the block itself and may be null.
    if (m_entries.empty()) {
        fallback.item = m_block;
        m_entries.push_back(std::move(fallback));
    }
    m_name = name ? name : "";
    return m_name;
}

const std::string& KTabDataBlockManager::CollectValues(IUnknown* block, const char* name, double defaultValue) {
    Entry fallback{defaultValue, NumberText(defaultValue), {}};
    return Collect(block, name, std::move(fallback), [name](IKDataBlockItem* item, Entry& entry) {
        if (name && FAILED(item->GetNamedReal(name, &entry.value))) return false;
        entry.text = NumberText(entry.value);
        return true;
    });
}

const std::string& KTabDataBlockManager::CollectTexts(IUnknown* block, const char* name, const char* defaultText) {
    Entry fallback{0.0, defaultText ? defaultText : "", {}};
    return Collect(block, name, std::move(fallback), [name](IKDataBlockItem* item, Entry& entry) {
        const char* text = nullptr;
        if (name && FAILED(item->GetNamedText(name, &text))) return false;
        if (text) entry.text = text;
        return true;
    });
}
