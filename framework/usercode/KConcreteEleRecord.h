#pragma once
// The element record of one model class T. One static instance per element,
// constructed by the plug-in's registration unit: its constructor registers
// the element with the simulator and its destructor, run when the plug-in
// unloads, takes it back.
//
// T provides (KElectModel supplies the defaults):
//   s_ParamDefs      KParamDef table, a terminator row after the parameters
//   s_BranchNames    branch names, addressed from 1 by GetBranchName
//   s_OpPoints       KOpPoint list ending with a null name
//   s_ModelStatics   the two model-static integers
//   kHasSynthParameters, and then the static hooks OnSynthParameters,
//   OnSetupDynamicModel and OnGetDynamicModelData
#include <exception>
#include <memory>

#include "Simulate/KElectModel.h"
#include "Simulate/KElementRecord.h"
#include "Simulate/KSynthParameters.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

template <class T>
class KConcreteEleRecord final : public KElementRecord {
public:
    KConcreteEleRecord(int numbNodes, int numbParams, int modelType, const char16_t* path, const char16_t* symbol,
                       const char16_t* description, const char16_t* vendor, int recordCode, unsigned flags,
                       int numbBranchNames, int deviceFlag, const char16_t* shortCode = nullptr)
        : KElementRecord(path, recordCode, flags, shortCode),
          m_description(description),
          m_symbol(symbol),
          m_vendor(vendor),
          m_numbNodes(numbNodes),
          m_numbParams(CheckedParamCount(numbParams)),
          m_numbBranchNames(numbBranchNames),
          m_deviceFlag(deviceFlag),
          m_modelType(modelType) {
        if constexpr (T::kHasSynthParameters) SetupInterfaces();
        ZAR_AttachEleRecord(this);
    }

    ~KConcreteEleRecord() override {
        FreeOpPoints(T::s_OpPoints);
        ZAR_RemoveEleRecord(this);
    }

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override {
        if (outer) {
            *ppv = nullptr;
            return CLASS_E_NOAGGREGATION;
        }
        if (iid != IID_IKElectModel) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        try {
            auto model = std::make_unique<T>();
            KElectModel* base = model.get();
            if (base->IsNullModel() == 1) {
                *ppv = nullptr;
                return S_FALSE;
            }
            base->AddRef();
            *ppv = static_cast<IKElectModel*>(model.release());
            return S_OK;
        } catch (...) {
            // Nothing may escape into the simulator; the model is already freed.
            return E_FAIL;
        }
    }

    HRESULT GetModelType(int* type) override { return Answer(type, m_modelType); }
    HRESULT GetNumbNodes(int* nodes) override { return Answer(nodes, m_numbNodes); }
    HRESULT GetSymbolName(const char16_t** name) override { return Answer(name, m_symbol); }
    HRESULT GetDescription(const char16_t** text) override { return Answer(text, m_description); }
    HRESULT GetVendor(const char16_t** vendor) override { return Answer(vendor, m_vendor); }
    HRESULT GetNumbParams(int* count) override { return Answer(count, m_numbParams); }
    HRESULT GetNumbBranchNames(int* count) override { return Answer(count, m_numbBranchNames); }
    HRESULT GetDeviceFlag(int* flag) override { return Answer(flag, m_deviceFlag); }
    HRESULT GetRecordCode(int* code) override { return Answer(code, m_recordCode); }
    HRESULT GetFlags(unsigned* flags) override { return Answer(flags, m_flags); }

    HRESULT GetModelStatics(int* first, int* second) override {
        *first = T::s_ModelStatics[0];
        *second = T::s_ModelStatics[1];
        return S_OK;
    }

    HRESULT GetParamDef(int index, IKParamDef** def) override {
        const bool bValidIndex = IsValidIndex(index, m_numbParams);
        if (!KCHECK_TEXT(bValidIndex, "bValidIndex", "PF", "ele_rimp")) return E_INVALIDARG;
        *def = &T::s_ParamDefs[index];
        return S_OK;
    }

    HRESULT GetBranchName(int index, const char16_t** name) override {
        // The sign does not count: -2 names branch 2.
        const long magnitude = index < 0 ? -static_cast<long>(index) : index;
        const bool bValidIndex = IsValidIndex(magnitude - 1, m_numbBranchNames);
        if (!KCHECK_TEXT(bValidIndex, "bValidIndex", "PF", "ele_rimp")) return E_INVALIDARG;
        *name = T::s_BranchNames[magnitude - 1];
        return S_OK;
    }

    const KOpPoint* GetStaticOpPoints() override { return T::s_OpPoints; }

private:
    template <typename V, typename F>
    static HRESULT Answer(V* out, F value) {
        *out = value;
        return S_OK;
    }
    static bool IsValidIndex(long index, int count) { return index >= 0 && index < count; }

    // A count beyond the table's rows is cut to them, so that no index the
    // record accepts reads past the terminator.
    static int CheckedParamCount(int numbParams) {
        int rows = 0;
        while (T::s_ParamDefs[rows].Type() != IKParamDef::Terminator) ++rows;
        const bool countMatchesTable = numbParams <= rows;
        KCHECK(countMatchesTable, "PF", "ele_rimp");
        return countMatchesTable ? numbParams : rows;
    }

    void SetupInterfaces() {
        struct KParSynth_ final : KSynthParameters {
            bool OnSynthParameters(double* values, void* context) override {
                return T::OnSynthParameters(values, context);
            }
        };
        struct KDynParam_ final : KSetupDynamicModel {
            bool OnSetupDynamicModel(void* context, IKDynamicModelInstance* instance) override {
                return T::OnSetupDynamicModel(context, instance);
            }
            void* OnGetDynamicModelData(void* first, void* second, void* third) override {
                return T::OnGetDynamicModelData(first, second, third);
            }
        };
        static KParSynth_ synth;
        static KDynParam_ dynamic;
        SetSynthesisObjects(&synth, &dynamic);
    }

    const char16_t* m_description;
    const char16_t* m_symbol;
    const char16_t* m_vendor;
    int m_numbNodes;
    int m_numbParams;
    int m_numbBranchNames;
    int m_deviceFlag;
    int m_modelType;
};
