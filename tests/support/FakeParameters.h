#pragma once
// A parameter list as the simulator hands one to a model: real, integer or
// complex values per sweep point (rows follow the frequency sweep), or a
// text, each with its definition row. Enough for the model-base tests; the
// framework's own parameter objects are tested on their own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Simulate/KParamDef.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKParameterData.h"

namespace zar::test {

class FakeParameter final : public IKParameterData {
public:
    FakeParameter(std::u16string name, int type, std::vector<double> values, unsigned flags = 0)
        : m_name(std::move(name)), m_values(std::move(values)),
          m_def(m_name.c_str(), type, 15, flags, u"", u"Description") {}

    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        if (iid == IID_IKParamDef) return m_def.QueryInterface(iid, ppv);
        *ppv = (iid == IID_IUnknown || iid == IID_IKParameterData) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetUnit(int* unit) override { return m_def.GetUnit(unit); }
    HRESULT GetType(int* type) override { return m_def.GetType(type); }
    HRESULT GetName(const char16_t** name) override { return m_def.GetName(name); }
    HRESULT GetNumRows(int* rows) override {
        *rows = static_cast<int>(m_values.size());
        return S_OK;
    }
    HRESULT GetNumCols(int* cols) override {
        *cols = 1;
        return S_OK;
    }
    HRESULT GetReal(const KIndex* point, double* value) override {
        *value = At(*point);
        return S_OK;
    }
    HRESULT GetComplex(const KIndex* point, KComplex* value) override {
        *value = {At(*point), At(m_imaginary, *point)};
        return S_OK;
    }
    HRESULT GetInteger(const KIndex* point, int* value) override {
        *value = static_cast<int>(At(*point));
        return S_OK;
    }
    HRESULT GetString(const char16_t** text) override {
        *text = m_text ? m_text->c_str() : nullptr;
        return m_text ? S_OK : E_FAIL;
    }
    HRESULT GetDataModel(IKEnumParamData** list) override {
        *list = nullptr;
        return E_FAIL;
    }
    int IsUnchanged() override { return 0; }
    HRESULT SetString(const char16_t*) override { return E_NOTIMPL; }

    std::vector<double>& Values() { return m_values; }
    // Imaginary parts of a complex parameter, by row as the values.
    void SetImaginary(std::vector<double> imaginary) { m_imaginary = std::move(imaginary); }
    // The text a parameter of a text type answers (none: GetString fails).
    void SetText(std::u16string text) { m_text = std::move(text); }

private:
    // One value answers every point; a list answers by row.
    double At(const KIndex& point) const { return At(m_values, point); }
    static double At(const std::vector<double>& values, const KIndex& point) {
        if (values.size() == 1) return values[0];
        return point.row >= 0 && point.row < static_cast<int>(values.size()) ? values[point.row] : 0.0;
    }

    std::u16string m_name;
    std::vector<double> m_values;
    std::vector<double> m_imaginary;
    std::optional<std::u16string> m_text;
    KParamDef m_def;
};

class FakeParameterList final : public IKEnumParamData {
public:
    FakeParameter& Add(std::u16string name, int type, std::vector<double> values, unsigned flags = 0) {
        m_items.push_back(std::make_unique<FakeParameter>(std::move(name), type, std::move(values), flags));
        return *m_items.back();
    }
    HRESULT QueryInterface(REFIID iid, void** ppv) override {
        *ppv = (iid == IID_IUnknown || iid == IID_IKEnumParamData) ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetParameter(int index, IKParameterData** parameter) override {
        if (!parameter) return E_POINTER;
        *parameter = index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index].get() : nullptr;
        return *parameter ? S_OK : E_FAIL;
    }
    HRESULT GetCount(int* count) override {
        *count = static_cast<int>(m_items.size());
        return S_OK;
    }
    HRESULT GetItem(int index, IKParameterData** parameter) override { return GetParameter(index, parameter); }

private:
    std::vector<std::unique_ptr<FakeParameter>> m_items;
};

}  // namespace zar::test
