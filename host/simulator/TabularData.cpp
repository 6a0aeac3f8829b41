/*
 * Wraps parsed TableContents in a reference-counted COM-style object answering two interfaces.
 * IKTabularData reports the size, a value by row and column, and the column headers as UTF-16
 * text. IKDataBlockItemList gives one item per row. GetItem creates a TableRow that holds a
 * reference on the table, so a row keeps its table alive while it reads values by column keyword
 * through NamedValue. MakeTabularData checks that the values fill rows × columns before building
 * the object. OpenTabularDataFile feeds it the contents read from a file.
 */
#include "simulator/TabularData.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/text.h"
#include "sdk/IKDataBlockItems.h"

namespace zar::host {

namespace {

// The table is also a data block: each row an entry whose values are named
// by the columns' keywords (the first column of a keyword answers).
class TabularData final : public IKTabularData, public IKDataBlockItemList {
public:
    // The headers are converted to UTF-16 once, here, so GetColumnHeader can hand out pointers
    // that last as long as the object. m_headers.size() then also serves as the row stride.
    explicit TabularData(TableContents contents) : m_contents(std::move(contents)) {
        for (const TableColumn& column : m_contents.columns)
            m_headers.push_back(
                Header{Utf8ToUtf16(column.keyword), Utf8ToUtf16(column.multiplier), Utf8ToUtf16(column.unit)});
    }

    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // A request for IUnknown always gets the IKTabularData base, so one object answers with
        // one IUnknown pointer.
        if (iid == IID_IUnknown || iid == IID_IKTabularData) {
            *ppv = static_cast<IKTabularData*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == IID_IKDataBlockItemList) {
            *ppv = static_cast<IKDataBlockItemList*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refCount; }
    // The count starts at 0. The object deletes itself when the last reference goes, and its
    // private destructor means Release is the only way it ends.
    ULONG Release() override {
        const ULONG count = --m_refCount;
        if (count == 0) delete this;
        return count;
    }

    HRESULT GetNumberRows(int* rows) override {
        if (!rows) return E_POINTER;
        *rows = m_contents.rows;
        return S_OK;
    }
    HRESULT GetNumberCols(int* cols) override {
        if (!cols) return E_POINTER;
        *cols = ColumnCount();
        return S_OK;
    }
    HRESULT GetValue(int row, int col, double* value) override {
        if (!value) return E_POINTER;
        // Out-of-range rows or columns give E_INVALIDARG and leave *value untouched.
        if (row < 0 || row >= m_contents.rows || col < 0 || col >= ColumnCount()) return E_INVALIDARG;
        *value = m_contents.values[static_cast<std::size_t>(row) * m_headers.size() + static_cast<std::size_t>(col)];
        return S_OK;
    }
    HRESULT Unused1(void*) override { return E_NOTIMPL; }
    HRESULT Unused2(void*) override { return E_NOTIMPL; }
    HRESULT GetColumnHeader(int col, int* reserved, const char16_t** keyword, const char16_t** multiplier,
                            const char16_t** unit) override {
        // All four out pointers must be given. The strings returned point into m_headers, so they
        // stay valid only while the table is alive.
        if (!reserved || !keyword || !multiplier || !unit) return E_POINTER;
        if (col < 0 || col >= ColumnCount()) return E_INVALIDARG;
        const Header& header = m_headers[static_cast<std::size_t>(col)];
        *reserved = 0;
        *keyword = header.keyword.c_str();
        *multiplier = header.multiplier.c_str();
        *unit = header.unit.c_str();
        return S_OK;
    }

    // Each row is one data-block item, so the item count is the row count.
    HRESULT GetCount(int* count) override { return GetNumberRows(count); }
    HRESULT GetItem(int index, IKDataBlockItem** item) override;

    // The value of row under the column keyword name; false when no column has it.
    bool NamedValue(int row, const char* name, double& value) const {
        // The name is compared exactly, case included, with the UTF-8 keyword. The first column
        // that matches wins, so a later column with the same keyword cannot be reached by name.
        // row is not checked here; GetItem builds rows only in range.
        if (!name) return false;
        for (std::size_t col = 0; col < m_contents.columns.size(); ++col)
            if (m_contents.columns[col].keyword == name) {
                value = m_contents.values[static_cast<std::size_t>(row) * m_headers.size() + col];
                return true;
            }
        return false;
    }

private:
    struct Header {
        std::u16string keyword;
        std::u16string multiplier;
        std::u16string unit;
    };

    ~TabularData() = default;
    int ColumnCount() const { return static_cast<int>(m_headers.size()); }

    ULONG m_refCount = 0;
    TableContents m_contents;
    std::vector<Header> m_headers;
};

// One row of a table, holding the table.
class TableRow final : public IKDataBlockItem {
public:
    // The row takes a reference on its table, which the destructor gives back. The table therefore
    // outlives every row handed out.
    TableRow(TabularData* table, int row) : m_table(table), m_row(row) { m_table->AddRef(); }

    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = iid == IID_IUnknown || iid == IID_IKDataBlockItem ? static_cast<IKDataBlockItem*>(this) : nullptr;
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refCount; }
    ULONG Release() override {
        const ULONG count = --m_refCount;
        if (count == 0) delete this;
        return count;
    }
    HRESULT GetNamedReal(const char* name, double* value) override {
        if (!value) return E_POINTER;
        // A keyword that no column has gives E_FAIL.
        return m_table->NamedValue(m_row, name, *value) ? S_OK : E_FAIL;
    }
    HRESULT GetNamedText(const char* name, const char** text) override {
        if (!text) return E_POINTER;
        double value = 0.0;
        if (!m_table->NamedValue(m_row, name, value)) return E_FAIL;
        char buffer[32];
        // %.15g gives up to 15 significant digits, so 0.1 prints as "0.1". Even the longest form,
        // such as "-1.23456789012345e-308", fits the 32-byte buffer.
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
        // The text is kept in the row, so the returned pointer lasts until the next GetNamedText
        // on this row or until the row is released.
        m_text = buffer;
        *text = m_text.c_str();
        return S_OK;
    }

private:
    ~TableRow() { static_cast<IKTabularData*>(m_table)->Release(); }

    TabularData* m_table;
    int m_row;
    ULONG m_refCount = 0;
    std::string m_text;
};

HRESULT TabularData::GetItem(int index, IKDataBlockItem** item) {
    if (!item) return E_POINTER;
    *item = nullptr;
    if (index < 0 || index >= m_contents.rows) return E_INVALIDARG;
    *item = new TableRow(this, index);
    (*item)->AddRef();
    return S_OK;
}

}  // namespace

ComPtr<IKTabularData> MakeTabularData(TableContents contents) {
    // Example: 2 rows of 3 columns need exactly 6 values. A negative row count is refused before
    // the size is multiplied.
    if (contents.rows < 0 || contents.values.size() != static_cast<std::size_t>(contents.rows) * contents.columns.size())
        throw std::invalid_argument("table contents: the values do not fill rows x columns");
    return ComPtr<IKTabularData>(new TabularData(std::move(contents)));
}

ComPtr<IKTabularData> OpenTabularDataFile(const std::string& path) { return MakeTabularData(ReadTableFile(path)); }

}  // namespace zar::host
