#pragma once
// Named factory records: besides element records, the simulator's element
// factory keeps one registry of named records per interface I. The exports
// "ZAR_GetFactory_", "ZAR_AttachRecord_" and "ZAR_RemoveRecord_" followed by
// the interface's name hand out the registry and register and unregister a
// record.
#include "platform/unknown.h"

template <class I>
struct IKFactoryRecord : IUnknown {
    virtual HRESULT GetName(const char16_t** name) = 0;
    // The object that the record stands for.
    virtual HRESULT GetInterface(I** object) = 0;
    virtual HRESULT GetRecordValue(int* value) = 0;

protected:
    // The deleting destructor's slot; records belong to their owner, which
    // destroys them, never the registry.
    virtual ~IKFactoryRecord() = default;
};
inline constexpr IID IID_IKFactoryRecord = MakeGuid("EE4D05B7-7BED-11D2-9CDA-00A0C982B3B6");

// The registry of the records of interface I.
template <class I>
struct IKFactory : IUnknown {
    // The record registered under name; *record is null (and the result a
    // failure) when there is none.
    virtual HRESULT FindRecord(const char16_t* name, IKFactoryRecord<I>** record) = 0;

protected:
    ~IKFactory() = default;
};

template <class I>
using ZarGetFactoryFn = HRESULT (*)(IKFactory<I>** factory);
template <class I>
using ZarAttachRecordFn = HRESULT (*)(IKFactoryRecord<I>* record);
template <class I>
using ZarRemoveRecordFn = HRESULT (*)(IKFactoryRecord<I>* record);
