#pragma once
// The netlist code's item transformer: a factory record of IKItemTransformer
// (registered with the simulator while it exists) that keeps transform
// objects by element name, the global lines of a netlist's header, the
// files a netlist needs, and extraction information by name.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "sdk/IKItemTransformer.h"
#include "simframe/KFactoryRecordBase.h"

// The factory-record part of a transformer: the record stands for the object
// itself. Every IKItemTransformer operation is left to the derived class.
class KItemTransformerBase : public KFactoryRecordBase<IKItemTransformer>, public IKItemTransformer {
public:
    KItemTransformerBase(const char* name, int value) : KFactoryRecordBase(name, value) {}

    using KFactoryRecordBase::GetName;
    using IKItemTransformer::GetName;

    // The record answers no identifier.
    HRESULT QueryInterface(REFIID, void**) override { return E_FAIL; }
    // The IKItemTransformer part of the object (null for none).
    HRESULT GetInterface(IKItemTransformer** object) override;
    // Slot 7 of the record and slot 1 of the transformer alike.
    HRESULT IsEnabled(void*, void*) override { return S_FALSE; }
};

class KItemTransformer final : public KItemTransformerBase {
public:
    // The system services that required-file paths use; replaceable for tests.
    struct PathServices {
        // The computer's name, false when it cannot be read.
        std::function<bool(std::string& name)> computerName;
        // A pointer to the file-name part of path.
        std::function<const char*(const char* path)> fileNamePart;
    };

    KItemTransformer(const char* name, int value);
    ~KItemTransformer() override;

    using KItemTransformerBase::GetName;

    HRESULT GetExtractorInfo(const char* name, IKExtractorInfo** info) override;
    HRESULT GetName(const char** name) override;
    HRESULT ClearUsage() override;
    HRESULT TransformItem(IKNetlistItem* source, IKNetlistItem** result) override;
    // A null registration counts as none.
    HRESULT FindTransformObject(const char* elementName, IKTransFormObject** object) override;
    HRESULT GetReserved() override { return S_OK; }
    HRESULT RegisterTransformObject(const char* elementName, IKTransFormObject* object) override;
    HRESULT RegisterExtractorInfo(const char* name, IKExtractorInfo* info) override;
    HRESULT SetDelegate(IKExtractionControl* delegate) override;
    HRESULT GetNetlistContext(IKNetlistContext** context) override;
    HRESULT SetNetlistContext(IKNetlistContext* context) override;
    HRESULT ResetGlobalLines() override;
    HRESULT GetNextGlobalLine(const char** text) override;
    HRESULT AddGlobalLine(const char* elementName, const char* key, const char* text) override;
    HRESULT EnableKey(const char* key) override;
    HRESULT MarkElementUsed(const char* elementName) override;
    HRESULT TransformItemEx(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra,
                            ITransformClient* client, const char* simulator) override;
    HRESULT AddGlobalLineForAll(const char* text) override;
    HRESULT AddRequiredFile(const char* path) override;
    HRESULT GetNextRequiredFile(char* buffer, const char** fileName, bool* restart, bool networkForm) override;
    HRESULT AddGlobalLineOnce(const char* elementName, const char* key, const char* text) override;

    void SetPathServices(PathServices services) { m_pathServices = std::move(services); }

private:
    using ObjectMap = std::map<std::string, IKTransFormObject*>;
    using LineMap = std::multimap<std::string, std::pair<std::string, std::string>>;

    // The registered object of name (remembered as the last lookup), or null.
    IKTransFormObject* Lookup(const std::string& name);
    void StoreLine(const std::string& elementName, std::string key, std::string text);

    std::string m_name;
    ObjectMap m_objects;
    ObjectMap::iterator m_remembered;
    std::map<std::string, IKExtractorInfo*> m_extractorInfos;
    IKExtractionControl* m_delegate = nullptr;
    IKNetlistContext* m_context = nullptr;
    std::set<std::string> m_enabledKeys;
    LineMap m_globalLines;
    LineMap::iterator m_lineCursor;
    LineMap::iterator m_lineEnd;
    std::set<std::string> m_usedElements;
    std::set<std::string>::iterator m_usedCursor;
    std::set<std::string> m_namesWithLines;
    std::set<std::string> m_requiredFiles;
    std::optional<std::set<std::string>::iterator> m_fileCursor;
    PathServices m_pathServices;
};
