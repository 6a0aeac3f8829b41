#pragma once
// Collects one named value from every entry of a host data block (a table
// read from a file), in the entries' order.
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/unknown.h"

class KTabDataBlockManager {
public:
    struct Entry {
        double value = 0.0;
        std::string text;     // "%.15lg" of a numeric value, at most 255 characters
        ComPtr<IUnknown> item;  // the entry read, or the block itself for the default entry
    };

    KTabDataBlockManager() = default;
    KTabDataBlockManager(const KTabDataBlockManager&) = delete;
    KTabDataBlockManager& operator=(const KTabDataBlockManager&) = delete;
    virtual ~KTabDataBlockManager() = default;

    // The real value name of every entry (entries that cannot be read are
    // skipped; without a name every entry holds the default). A block
    // without entries gives one entry of the default value. Returns the name
    // kept ("" for null).
    const std::string& CollectValues(IUnknown* block, const char* name, double defaultValue);
    // The same with texts; the entries' values are not used.
    const std::string& CollectTexts(IUnknown* block, const char* name, const char* defaultText);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::string& Name() const { return m_name; }

private:
    template <class Read>
    const std::string& Collect(IUnknown* block, const char* name, Entry fallback, Read read);

    ComPtr<IUnknown> m_block;
    std::string m_name;
    std::vector<Entry> m_entries;
};
