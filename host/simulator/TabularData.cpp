#include "simulator/TabularData.h"

#include <stdexcept>
#include <vector>

#include "platform/text.h"

namespace zar::host {

namespace {

class TabularData final : public IKTabularData {
public:
    explicit TabularData(TableContents contents) : m_contents(std::move(contents)) {
        for (const TableColumn& column : m_contents.columns)
            m_headers.push_back(
                Header{Utf8ToUtf16(column.keyword), Utf8ToUtf16(column.multiplier), Utf8ToUtf16(column.unit)});
    }

    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IKTabularData) {
            *ppv = static_cast<IKTabularData*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refCount; }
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
        if (row < 0 || row >= m_contents.rows || col < 0 || col >= ColumnCount()) return E_INVALIDARG;
        *value = m_contents.values[static_cast<std::size_t>(row) * m_headers.size() + static_cast<std::size_t>(col)];
        return S_OK;
    }
    HRESULT Unused1(void*) override { return E_NOTIMPL; }
    HRESULT Unused2(void*) override { return E_NOTIMPL; }
    HRESULT GetColumnHeader(int col, int* reserved, const char16_t** keyword, const char16_t** multiplier,
                            const char16_t** unit) override {
        if (!reserved || !keyword || !multiplier || !unit) return E_POINTER;
        if (col < 0 || col >= ColumnCount()) return E_INVALIDARG;
        const Header& header = m_headers[static_cast<std::size_t>(col)];
        *reserved = 0;
        *keyword = header.keyword.c_str();
        *multiplier = header.multiplier.c_str();
        *unit = header.unit.c_str();
        return S_OK;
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

}  // namespace

ComPtr<IKTabularData> MakeTabularData(TableContents contents) {
    if (contents.rows < 0 || contents.values.size() != static_cast<std::size_t>(contents.rows) * contents.columns.size())
        throw std::invalid_argument("table contents: the values do not fill rows x columns");
    return ComPtr<IKTabularData>(new TabularData(std::move(contents)));
}

ComPtr<IKTabularData> OpenTabularDataFile(const std::string& path) { return MakeTabularData(ReadTableFile(path)); }

}  // namespace zar::host
