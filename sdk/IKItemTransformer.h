#pragma once
// The simulator's netlist item transformer, which its netlist writer finds by
// name among the factory records of this interface ("VIZ_TO_APLAC" for the
// APLAC engine). It keeps transform objects by element name, the global
// lines a netlist needs once in its header, the files it needs, and answers
// extraction information by element name (slot 0). Texts are narrow.
#include "sdk/IKExtractionControl.h"

struct IKNetlistItem;
struct IKNetlistContext;
struct IKTransFormObject;
struct ITransformClient;

struct IKItemTransformer : IKExtractionControl {
    virtual HRESULT IsEnabled(void* first, void* second) = 0;
    virtual HRESULT GetName(const char** name) = 0;
    // Empties the enabled keys and the used elements.
    virtual HRESULT ClearUsage() = 0;
    virtual HRESULT TransformItem(IKNetlistItem* source, IKNetlistItem** result) = 0;
    // S_OK with the object registered for the element name; S_FALSE (out
    // untouched) when there is none.
    virtual HRESULT FindTransformObject(const char* elementName, IKTransFormObject** object) = 0;
    virtual HRESULT GetReserved() = 0;
    // A second registration under a name replaces the first.
    virtual HRESULT RegisterTransformObject(const char* elementName, IKTransFormObject* object) = 0;
    virtual HRESULT RegisterExtractorInfo(const char* name, IKExtractorInfo* info) = 0;
    virtual HRESULT SetDelegate(IKExtractionControl* delegate) = 0;
    virtual HRESULT GetNetlistContext(IKNetlistContext** context) = 0;
    virtual HRESULT SetNetlistContext(IKNetlistContext* context) = 0;
    // Global lines: ResetGlobalLines, then GetNextGlobalLine until S_FALSE
    // gives the lines of the used elements.
    virtual HRESULT ResetGlobalLines() = 0;
    virtual HRESULT GetNextGlobalLine(const char** text) = 0;
    virtual HRESULT AddGlobalLine(const char* elementName, const char* key, const char* text) = 0;
    virtual HRESULT EnableKey(const char* key) = 0;
    virtual HRESULT MarkElementUsed(const char* elementName) = 0;
    // The item of an element (parent: the item it stands in, or null)
    // translated by the transform object of its name; E_INVALIDARG when there
    // is none. extra is the simulator's and passed on unchanged.
    virtual HRESULT TransformItemEx(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra,
                                    ITransformClient* client, const char* simulator) = 0;
    virtual HRESULT AddGlobalLineForAll(const char* text) = 0;
    virtual HRESULT AddRequiredFile(const char* path) = 0;
    // buffer: kRequiredFileBufferSize characters. Enumeration starts with
    // *restart true; S_FALSE at the end.
    virtual HRESULT GetNextRequiredFile(char* buffer, const char** fileName, bool* restart, bool networkForm) = 0;
    // A line under the element name unless one stored under "*" or under the
    // name already holds the key.
    virtual HRESULT AddGlobalLineOnce(const char* elementName, const char* key, const char* text) = 0;

    static constexpr int kRequiredFileBufferSize = 260;

protected:
    ~IKItemTransformer() = default;
};
