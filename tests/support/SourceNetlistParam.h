#pragma once
// An outside netlist parameter, as the simulator's items hold them, with the
// type and elements a test gives it.
#include <vector>

#include "sdk/IKNetlistParam.h"

namespace zar::test {

// An outside netlist parameter with the given type and elements.
struct SourceParam final : IKNetlistParam {
    int type = 0;
    std::vector<int> integers;
    std::vector<double> reals;
    std::vector<KComplex> complexes;
    const char* text = nullptr;
    int count = 1;

    HRESULT GetName(const char** name) override {
        *name = "SRC";
        return S_OK;
    }
    HRESULT Reserved(void*) override { return E_FAIL; }
    HRESULT GetCount(int* n) override {
        *n = count;
        return S_OK;
    }
    HRESULT GetInteger(int i, int* v) override { return Read(integers, i, v); }
    HRESULT GetReal(int i, double* v) override { return Read(reals, i, v); }
    HRESULT GetString(int, const char** t) override {
        *t = text;
        return S_OK;
    }
    HRESULT GetComplex(int i, KComplex* v) override { return Read(complexes, i, v); }
    HRESULT GetType(int* t) override {
        *t = type;
        return S_OK;
    }
    HRESULT GetAttributes(int* a) override {
        *a = 0;
        return S_OK;
    }
    HRESULT GetFlags(int* f) override {
        *f = 0;
        return S_OK;
    }
    HRESULT GetAttachment(KVarParamAttachment** a) override {
        *a = nullptr;
        return S_OK;
    }

private:
    template <class T>
    static HRESULT Read(const std::vector<T>& values, int i, T* out) {
        if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return E_FAIL;
        *out = values[static_cast<std::size_t>(i)];
        return S_OK;
    }
};

}  // namespace zar::test
