#pragma once
// The part of an element record that does not depend on the model class:
// browser path and name, flags, user text, the optional interface objects and
// the run-time operating-point list merged from referenced elements.
#include <string>

#include "Simulate/KOpPoint.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKSynthParameters.h"

class KElementRecord : public IKElementRecord3 {
public:
    static constexpr int MAX_DEPTH = 6;
    static constexpr int kUserTextLength = 20;
    static constexpr int kShortCodeLength = 3;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT LockServer(BOOL) override { return S_OK; }

    HRESULT GetName(const char16_t** name) override;
    HRESULT GetPathLevel(int level, const char16_t** text) override;
    HRESULT GetPathDepth(int* depth) override;
    HRESULT IsSamePath(IKElementRecord* other) override;
    HRESULT IsPathLess(IKElementRecord* other) override;
    HRESULT SetName(const char16_t* name) override;
    HRESULT GetUserText(char16_t** text) override;
    HRESULT SetUserText(const char16_t* text) override;
    HRESULT GetExtensionInfo(int* info) override;
    HRESULT GetShortCode(const char16_t** code) override;
    HRESULT GetNumbOpPoints(int* count) override;
    HRESULT GetOpPointName(int op, const char16_t** name) override;
    HRESULT GetOpPointValue(int op, int* value) override;
    HRESULT GetOpPointFlags(int op, int* flags) override;

    // The model class's static operating-point list, ending with a null name.
    virtual const KOpPoint* GetStaticOpPoints() = 0;

    virtual ~KElementRecord();
    KElementRecord(const KElementRecord&) = delete;
    KElementRecord& operator=(const KElementRecord&) = delete;

protected:
    // path: levels separated by backslashes ("user\lumped\NAME"), or null.
    KElementRecord(const char16_t* path, int recordCode, unsigned flags, const char16_t* shortCode);

    void SetSynthesisObjects(IKSynthParameters* synth, IKSetupDynamicModel* dynamic) {
        m_synth = synth;
        m_dynamic = dynamic;
    }
    // Builds the run-time operating-point list once.
    void BuildOpPoints();
    // Frees the run-time list unless it is the static list; the concrete
    // record's destructor calls it while GetStaticOpPoints still works.
    void FreeOpPoints(const KOpPoint* staticList);

    int m_recordCode;
    unsigned m_flags;

private:
    const KOpPoint* OpPointAt(int op);

    const KOpPoint* m_opPoints = nullptr;  // the static list, or an array owned here
    int m_numb_op_points = 0;
    bool m_buildingOpPoints = false;
    const char16_t* m_levels[MAX_DEPTH];
    char16_t* m_pathCopy = nullptr;
    std::u16string m_name;
    char16_t m_userText[kUserTextLength + 1] = {};
    char16_t m_shortCode[kShortCodeLength + 1] = {};
    int m_depth = 0;
    IKSynthParameters* m_synth = nullptr;
    IUnknown* m_extension2 = nullptr;
    IUnknown* m_extension3 = nullptr;
    IKSetupDynamicModel* m_dynamic = nullptr;
};
