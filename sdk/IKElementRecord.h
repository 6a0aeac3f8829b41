/*
 * Declares the element record in three layers, each deriving from the one before and appending
 * slots, so a later layer can be used wherever an earlier one is expected. QueryInterface tells
 * the layers apart by the three IIDs. Declaration order fixes slot order, so new operations belong
 * only at the end of the last layer.
 */
#pragma once
// The element record: how the simulator sees one element type of a plug-in.
// It is also the class factory of the element's model objects.
#include "platform/unknown.h"
#include "sdk/IKParamDef.h"

// IUnknown takes slots 0 to 2 and IClassFactory slots 3 and 4, so GetModelType is slot 5 and
// GetExtensionInfo slot 26.
struct IKElementRecord : IClassFactory {
    virtual HRESULT GetModelType(int* type) = 0;
    virtual HRESULT GetNumbNodes(int* nodes) = 0;
    virtual HRESULT GetName(const char16_t** name) = 0;
    virtual HRESULT GetPathLevel(int level, const char16_t** text) = 0;
    virtual HRESULT GetSymbolName(const char16_t** name) = 0;
    virtual HRESULT GetDescription(const char16_t** text) = 0;
    virtual HRESULT GetModelStatics(int* first, int* second) = 0;
    virtual HRESULT GetNumbParams(int* count) = 0;
    virtual HRESULT GetParamDef(int index, IKParamDef** def) = 0;
    virtual HRESULT GetPathDepth(int* depth) = 0;
    virtual HRESULT IsSamePath(IKElementRecord* other) = 0;
    virtual HRESULT IsPathLess(IKElementRecord* other) = 0;
    virtual HRESULT GetNumbBranchNames(int* count) = 0;
    virtual HRESULT GetBranchName(int index, const char16_t** name) = 0;
    virtual HRESULT GetDeviceFlag(int* flag) = 0;
    virtual HRESULT GetRecordCode(int* code) = 0;
    virtual HRESULT GetVendor(const char16_t** vendor) = 0;
    virtual HRESULT GetFlags(unsigned* flags) = 0;
    virtual HRESULT SetName(const char16_t* name) = 0;
    virtual HRESULT GetUserText(char16_t** text) = 0;
    virtual HRESULT SetUserText(const char16_t* text) = 0;
    virtual HRESULT GetExtensionInfo(int* info) = 0;

    // Model types.
    static constexpr int LinearModel = 3;
    // Values compared with the result of GetModelType.
    static constexpr int NonlinearModel = 6;
    // Record flags.
    static constexpr unsigned PerInstanceNodeCount = 0x20000;
    // Single bits combined in the result of GetFlags and tested with &: HiddenCore | UserPlaced is
    // 0x4800.
    static constexpr unsigned HiddenCore = 0x4000;
    static constexpr unsigned UserPlaced = 0x800;
    static constexpr unsigned LumpedGroup = 0x4;

protected:
    ~IKElementRecord() = default;
};

// GetShortCode takes slot 27, right after GetExtensionInfo.
struct IKElementRecord2 : IKElementRecord {
    virtual HRESULT GetShortCode(const char16_t** code) = 0;

protected:
    ~IKElementRecord2() = default;
};

// The operating-point operations take slots 28 to 31.
struct IKElementRecord3 : IKElementRecord2 {
    virtual HRESULT GetNumbOpPoints(int* count) = 0;
    virtual HRESULT GetOpPointName(int op, const char16_t** name) = 0;
    virtual HRESULT GetOpPointValue(int op, int* value) = 0;
    virtual HRESULT GetOpPointFlags(int op, int* flags) = 0;

protected:
    ~IKElementRecord3() = default;
};

// One identifier for each layer.
inline constexpr IID IID_IKElementRecord = MakeGuid("5B0B39C6-DA25-11D1-9C8A-00A0C982B3B6");
inline constexpr IID IID_IKElementRecord2 = MakeGuid("5B0B39D0-DA25-11D1-9C8A-00A0C982B3B6");
inline constexpr IID IID_IKElementRecord3 = MakeGuid("188BFB8D-5390-4514-B60B-CB1DC43F0245");
// Extension objects that a record only routes.
inline constexpr IID IID_IKRecordExtension2 = MakeGuid("7587AC22-5F3A-4F5D-802D-BABD3B195223");
inline constexpr IID IID_IKRecordExtension3 = MakeGuid("BA4F7897-D347-477D-AB10-00798B1F6550");

// The third extension's first own operation answers GetExtensionInfo.
struct IKRecordExtension3 : IUnknown {
    // Slot 3, the first after IUnknown's three.
    virtual HRESULT GetExtensionInfo(int* info) = 0;

protected:
    ~IKRecordExtension3() = default;
};
