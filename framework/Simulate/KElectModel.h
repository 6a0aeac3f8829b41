#pragma once
// The base class of every model object: what the simulator reaches through
// IKElectModel, typed access to the instance's parameter values at a sweep
// point, the passing of warnings and errors to the simulator, defaults for
// every operation, the error convention of the operations the simulator
// calls, and the class-level statics that an element record hands out for
// its model class (a model class redeclares those it has).
#include <cstdint>
#include <string>
#include <vector>

#include "Math/KCmplxMatrix.h"
#include "Math/KRealMatrix.h"
#include "platform/com_ptr.h"
#include "sdk/IKTabularData.h"
#include "Simulate/KOpPoint.h"
#include "Simulate/KParamDef.h"
#include "sdk/IKElectModInterface.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKExtract_Model.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKParameterData.h"
#include "sdk/IKSweep.h"

class KCacheKey;

class KElectModel : public IKElectModel, public IKExtract_ModelEx {
public:
    // Defaults of the statics an element record reads from its model class.
    static constexpr bool kHasSynthParameters = false;
    static constexpr const char16_t* const* s_BranchNames = nullptr;
    static constexpr int s_ModelStatics[2] = {0, 0};
    static const KOpPoint s_OpPoints[1];  // the terminator alone
    static KParamDef s_ParamDefs[1];      // the terminator alone

    // Kinds of ReportMessage.
    static constexpr int kError = 0;
    static constexpr int kWarning = 1;
    static constexpr int kModelText = 2;

    KElectModel() = default;
    KElectModel(const KElectModel&) = delete;
    KElectModel& operator=(const KElectModel&) = delete;
    virtual ~KElectModel();

    // IKElectModel.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    int IsActive() override { return (m_flags & kPassiveNoise) ? 0 : 1; }
    int HasNoiseModel() override { return (m_flags & kPassiveNoise) ? 1 : 0; }
    int IsNullModel() override { return 0; }
    HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) override;
    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override;
    HRESULT GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) override;

    // IKExtract_ModelEx: whether and how the model writes itself as an
    // equivalent netlist. The defaults extract nothing.
    HRESULT CanExtract() override { return S_FALSE; }
    HRESULT ExtractModel(IKNetlistWriter* writer, int level, IKExtractionControl* control) override;
    HRESULT GetNumbLevels(int* count) override;
    HRESULT GetLevelName(int level, const char** name) override;
    HRESULT Reserved1() override { return E_FAIL; }
    HRESULT Reserved2(void*, void*, void*, void*) override { return E_FAIL; }
    HRESULT Reserved3(void*, void*, void*) override { return E_FAIL; }
    HRESULT Reserved4(void*, void*) override { return E_FAIL; }
    HRESULT Reserved5(void*, void*, void*) override { return E_FAIL; }
    HRESULT CanExtractAgain(IKNetlistWriter*) override { return CanExtract(); }
    int Reserved6(void*, void*) override { return 1; }

    // The class's own operations.
    virtual void InitSweep(int) {}
    virtual void ReportWarning(const char16_t* text);
    virtual void ReportError(const char16_t* text);
    virtual bool ReportFatal(const char16_t* text);
    virtual int GetTempParamIndex() { return -1; }
    // A data table: from the element's table file when the host element has
    // one, else parameter i's values by sweep point. Throws TEvalError.
    virtual void GetRealTable(int i, KRealMatrix& out);
    virtual void GetCmplxTable(int i, KCmplxMatrix& out);
    virtual void ExtractNetlist(IKNetlistWriter*, int) {}
    virtual int MapModelParameter(int index, bool* inModelBlock, int* blockParameter);
    virtual int GetCacheVersion() { return 0; }
    virtual HRESULT GetListParam(int index, IKEnumParamData* list, IKParameterData** parameter);

    // Parameter access for derived models.
    int GetNumbParams() const { return m_params.empty() ? 0 : m_nParams; }
    IKParameterData* GetParamByIndex(int i);
    // The parameter at index; for a model whose parameters come from a model
    // block and with map set, at the index MapModelParameter gives for it.
    // An index outside the table is reported and answers null.
    IKParameterData* GetParam(int par_index, bool map);
    double GetRealParam(int i, const KIndex& point);
    int GetIntParam(int i, const KIndex& point);
    int GetListIntParam(int i, IKEnumParamData* list);

    // Values at the first sweep point (0, 0). Parameters the model's
    // Initialize keeps, or entries of a host parameter list; an unset value
    // reads as 0 (null for texts and data models). A list entry that cannot
    // be had throws std::runtime_error; a model whose parameters come from a
    // model block is refused (reported) by the index getters below.
    double GetListRealParam(int i, IKEnumParamData* list);
    KComplex GetListCmplxParam(int i, IKEnumParamData* list);
    const char16_t* GetListStringParam(int i, IKEnumParamData* list);
    IKEnumParamData* GetListDataModel(int i, IKEnumParamData* list);
    double GetRealParam(int i) { return GetRealParam(i, KIndex{0, 0}); }
    int GetIntParam(int i) { return GetIntParam(i, KIndex{0, 0}); }
    KComplex GetCmplxParam(int i, const KIndex& point);
    KComplex GetCmplxParam(int i) { return GetCmplxParam(i, KIndex{0, 0}); }
    // Element k of a vector parameter at point (r, s) is read at (k, r); the
    // vector takes the parameter's row count (0 when it tells none).
    void GetRealParamVector(int i, const KIndex& point, std::vector<double>& out);
    void GetIntParamVector(int i, const KIndex& point, std::vector<int>& out);
    void GetCmplxParamVector(int i, const KIndex& point, std::vector<KComplex>& out);
    // Whether a real, integer or real-vector parameter holds the unset value.
    bool IsDefaultParam(int i, const KIndex& point);
    bool IsParamChanged(int i);

    // "PORT_<n>" for a port instance, else "<instance>.<parameter 0 text>"
    // or "<instance>". The text lives in one buffer shared by every model
    // and stays valid until the next call.
    const char* GetDisplayName();
    // True when the sweep changed since the models last set up.
    bool TestSweepFlag();
    // The host element's simulation temperature.
    double GetHostValue();
    // The host element's extension interfaces: the first asked once and kept
    // (borrowed by the caller), the second asked on each call (the caller
    // releases it); null when the element offers none.
    IKElementExtension* GetHostExtension();
    IKElementExtension2* QueryHostExtension();
    void SetFlag1(bool on) { SetFlag(kFlag1, on); }
    void SetModelBlock(bool on) { SetFlag(kModelBlock, on); }
    bool IsModelBlock() const { return (m_flags & kModelBlock) != 0; }
    bool IsConstantOverSweep(IKParameterData* parameter);

    // The data-cache key of the model's matrices: "<class> VERSION<n> ", then
    // every parameter's value and the sweep. GetCacheKeyName throws when the
    // model has no cache version.
    std::string GetCacheKeyName();
    bool AddParamsToKey(KCacheKey* key, bool withSweep);
    bool AddParamToKey(KCacheKey* key, IKParameterData* parameter);
    bool AddSweepToKey(KCacheKey* key);

    // The sweep.
    double GetFrequency(const KIndex& point);
    int GetNumbFreqs() const { return m_nFreq; }
    int GetNumbSecondSweep() const { return m_nSecond; }
    std::pair<int, int> GetSweepDimensions() const { return {m_nFreq, m_nSecond}; }
    IKSweep* GetSweep() const { return m_sweep; }

    // The host element.
    IKElectModInterface* GetHostElement() const { return m_element; }
    std::u16string GetElementName();
    // The element name as narrow text, at most 64 bytes.
    std::string GetElementNameA();
    // Reports the assertion "ele" when there is no host element.
    bool QueryHostElement(REFIID iid, void** out);
    double GetMinValue();
    int GetModelVersion() const { return m_modelVersion; }
    // The control object of the last ExtractModel; borrowed (it has no reference count).
    IKExtractionControl* GetExtractionControl() const { return m_extractionControl; }

    void SetPassiveNoise(bool passive);
    bool ReportMessage(int kind, unsigned code, const char16_t* text);
    bool ReportMessageF(int kind, unsigned code, const char16_t* format, ...);

protected:
    // Runs body, which answers an HRESULT, under the error convention of the
    // operations the simulator calls: whatever it throws is reported (phrase
    // names the operation, as " while initializing the model") and the
    // operation answers E_FAIL.
    template <class Body>
    HRESULT RunGuarded(const char* phrase, Body&& body) noexcept {
        try {
            return body();
        } catch (...) {
            ReportCaughtException(phrase);
        }
        return E_FAIL;
    }
    // Reports the exception being handled by the convention's rules; call only from a catch block.
    void ReportCaughtException(const char* phrase) noexcept;

    // Hands out a matrix as the simulator receives it.
    static HRESULT HandOut(KCmplxMatrix& matrix, KComplex*** rows, int* size);

    static constexpr unsigned kPassiveNoise = 0x1;
    static constexpr unsigned kFlag1 = 0x2;
    static constexpr unsigned kModelBlock = 0x4;

private:
    HRESULT InitializeBody(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element);
    HRESULT BaseNoiseBody(const KIndex* point, KComplex*** rows, int* size);
    // Empty when the parameter passes; otherwise the text of its failure.
    std::string CheckVectorLength(IKParameterData* parameter);
    void SendOrFallBack(int kind, const char16_t* text, bool fatal);
    bool QueryHostElementQuietly(REFIID iid, void** out);
    void SetFlag(unsigned bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    // The list entry, or the runtime error failure when it cannot be had.
    IKParameterData* ListParamOrThrow(int i, IKEnumParamData* list, const char* failure);
    // Steps 1-3 of the index getters: range reports, the model-block refusal
    // (null), the parameter (throws when the model holds none).
    // With splitRange the two bounds are reported apart.
    IKParameterData* IndexedParam(int i, bool splitRange, const char* refusal);
    template <class T, class Read>
    void ReadVector(int i, const KIndex& point, std::vector<T>& out, const char* refusal, Read read);
    ComPtr<IKTabularData> HostTable();
    template <class Matrix, class Getter>
    void ReadParamTable(int i, Matrix& out, Getter get, const char* failure);

    unsigned m_flags = 3;
    std::vector<IKParameterData*> m_params;  // borrowed from the parameter list
    IKSweep* m_sweep = nullptr;              // borrowed
    int m_nParams = 0;
    int m_nFreq = 1;
    int m_nSecond = 1;
    ULONG m_refCount = 0;
    IKElectModInterface* m_element = nullptr;  // borrowed
    IKSimulatorSettings* m_settings = nullptr;
    KCmplxMatrix m_noise{1, 1};
    int m_modelVersion = 0;
    std::uint32_t m_warnedCodes = 0;
    IKExtractionControl* m_extractionControl = nullptr;
    IKElementExtension* m_hostExtension = nullptr;  // one reference held
};
