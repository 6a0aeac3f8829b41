/*
 * Implements the netlist item transformer: a name-keyed table of transform objects with fallbacks
 * for VA and SDD model names, plus the per-element global lines, enabled keys and required files
 * gathered while a netlist is written. TransformItemEx maps an item's name to its transform object
 * and passes the item on together with the netlist context. Global lines are given out through two
 * cursors, first over the used element names and then over each name's stored lines, filtered by
 * key. ClearUsage, MarkElementUsed and EnableKey set what ResetGlobalLines and GetNextGlobalLine
 * then enumerate.
 */
#include "translat/KItemTransformer.h"

#include <strings.h>

#include <cstring>

#include "platform/shell.h"
#include "sdk/IKNetlistItem.h"
#include "sdk/IKNetlistParam.h"
#include "sdk/IKTransFormObject.h"
#include "translat/KExtractorInfo.h"
#include "translat/LookupName.h"

namespace {

// name is filled only on success, and size then holds the length without the terminator.
bool ReadComputerName(std::string& name) {
    char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof buffer;
    if (!GetComputerNameA(buffer, &size)) return false;
    name.assign(buffer, size);
    return true;
}

// The level of a parent item: its first parameter named "level" in any
// letter case, read as a real at its own position; 0 without one.
double ParentLevel(IKNetlistItem* parent) {
    int count = 0;
    parent->GetParamCount(&count);
    for (int i = 0; i < count; ++i) {
        IKNetlistParam* param = nullptr;
        const char* name = nullptr;
        // A parameter that cannot be read or has no name is skipped, and the search goes on.
        if (FAILED(parent->GetParam(i, &param)) || !param || FAILED(param->GetName(&name)) || !name ||
            strcasecmp(name, "level") != 0)
            continue;
        double level = 0.0;
        param->GetReal(i, &level);
        return level;
    }
    return 0.0;
}

}  // namespace

HRESULT KItemTransformerBase::GetInterface(IKItemTransformer** object) {
    if (!object) return E_POINTER;
    *object = static_cast<IKItemTransformer*>(this);
    return S_OK;
}

// All cursors start at end(), so nothing is enumerated before ResetGlobalLines moves them.
KItemTransformer::KItemTransformer(const char* name, int value)
    : KItemTransformerBase(name, value),
      m_name(name ? name : ""),
      m_remembered(m_objects.end()),
      m_lineCursor(m_globalLines.end()),
      m_lineEnd(m_globalLines.end()),
      m_usedCursor(m_usedElements.end()),
      m_pathServices{ReadComputerName, PathFindFileNameA} {}

// The containers go with the object; what they point to is not ours.
KItemTransformer::~KItemTransformer() = default;

HRESULT KItemTransformer::GetExtractorInfo(const char* name, IKExtractorInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // A null name is looked up as the empty string.
    const std::string key = name ? name : "";
    if (const auto found = m_extractorInfos.find(key); found != m_extractorInfos.end()) *info = found->second;
    // The delegate is asked only when the table has nothing, and it may still leave *info null.
    if (!*info && m_delegate) m_delegate->GetExtractorInfo(name, info);
    if (!*info) {
        // One object answers every name that has no information of its own.
        static KExtractorInfo defaultInfo;
        // The shared default is rewritten on every call, so a caller must read its kind before the
        // next call. Example: "A:PROC" with lines gives 1, "A:PROC" without lines gives 32, and
        // anything else gives 8.
        defaultInfo.SetKind(8);
        if (m_namesWithLines.count(key))
            defaultInfo.SetKind(1);
        else if (key.size() >= 5 && key.compare(key.size() - 5, 5, ":PROC") == 0)
            defaultInfo.SetKind(32);
        *info = &defaultInfo;
    }
    return S_OK;
}

HRESULT KItemTransformer::GetName(const char** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

HRESULT KItemTransformer::ClearUsage() {
    // Keys, used names and cursors are reset; the stored lines, objects and required files stay.
    m_enabledKeys.clear();
    m_usedElements.clear();
    // Nothing is given out until the enumeration is restarted.
    m_usedCursor = m_usedElements.end();
    m_lineCursor = m_lineEnd = m_globalLines.end();
    return S_OK;
}

HRESULT KItemTransformer::TransformItem(IKNetlistItem* source, IKNetlistItem** result) {
    return TransformItemEx(source, result, nullptr, 0, nullptr, nullptr);
}

IKTransFormObject* KItemTransformer::Lookup(const std::string& name) {
    // One remembered iterator serves repeated lookups of the same name; any other name goes
    // through find.
    if (m_remembered == m_objects.end() || m_remembered->first != name) m_remembered = m_objects.find(name);
    return m_remembered == m_objects.end() ? nullptr : m_remembered->second;
}

HRESULT KItemTransformer::FindTransformObject(const char* elementName, IKTransFormObject** object) {
    const std::string name = elementName ? elementName : "";
    IKTransFormObject* found = Lookup(name);
    // Example: "X:VA:diode" has no entry of its own but contains ":VA:", so it takes
    // "VA_MODEL_EXT" if that is registered.
    if (!found && (name.find(":VA:") != std::string::npos || name.find(":SDD:") != std::string::npos))
        found = Lookup("VA_MODEL_EXT");
    if (!found) {
        // Only the text before the first colon counts: "SDD:x" reaches "VA_MODEL", but "VAX:y"
        // does not.
        const std::size_t colon = name.find(':');
        if (colon != std::string::npos && (name.compare(0, colon, "VA") == 0 || name.compare(0, colon, "SDD") == 0))
            found = Lookup("VA_MODEL");
    }
    // A miss answers S_FALSE even when object is null; a hit with a null object answers E_POINTER.
    if (!found) return S_FALSE;
    if (!object) return E_POINTER;
    *object = found;
    return S_OK;
}

HRESULT KItemTransformer::RegisterTransformObject(const char* elementName, IKTransFormObject* object) {
    // A later registration replaces an earlier one, and a null registration makes Lookup answer
    // null, which counts as a miss.
    m_objects.insert_or_assign(elementName ? elementName : "", object);
    return S_OK;
}

HRESULT KItemTransformer::RegisterExtractorInfo(const char* name, IKExtractorInfo* info) {
    m_extractorInfos.insert_or_assign(name ? name : "", info);
    return S_OK;
}

HRESULT KItemTransformer::SetDelegate(IKExtractionControl* delegate) {
    m_delegate = delegate;
    return S_OK;
}

HRESULT KItemTransformer::GetNetlistContext(IKNetlistContext** context) {
    if (!context) return E_POINTER;
    *context = m_context;
    // *context is written even when it is null, and the answer is then E_FAIL.
    return m_context ? S_OK : E_FAIL;
}

HRESULT KItemTransformer::SetNetlistContext(IKNetlistContext* context) {
    m_context = context;
    return S_OK;
}

HRESULT KItemTransformer::ResetGlobalLines() {
    // The line cursor is emptied, so the first GetNextGlobalLine moves on to the first used
    // element's lines.
    m_usedCursor = m_usedElements.begin();
    m_lineCursor = m_lineEnd = m_globalLines.end();
    return S_OK;
}

HRESULT KItemTransformer::GetNextGlobalLine(const char** text) {
    if (!text) return E_POINTER;
    for (;;) {
        while (m_lineCursor != m_lineEnd) {
            // The cursor advances before the key check, so a skipped line is not seen again.
            const auto& [key, line] = (m_lineCursor++)->second;
            if (key.empty() || m_enabledKeys.count(key)) {
                *text = line.c_str();
                return S_OK;
            }
        }
        // Once both cursors are exhausted, every call answers S_FALSE until ResetGlobalLines.
        if (m_usedCursor == m_usedElements.end()) return S_FALSE;
        // Each used name, including a wildcard such as "VA:*", pulls its own lines; lines under
        // "*" come only if "*" itself was marked used.
        std::tie(m_lineCursor, m_lineEnd) = m_globalLines.equal_range(*m_usedCursor++);
    }
}

void KItemTransformer::StoreLine(const std::string& elementName, std::string key, std::string text) {
    m_globalLines.emplace(elementName, std::make_pair(std::move(key), std::move(text)));
}

HRESULT KItemTransformer::AddGlobalLine(const char* elementName, const char* key, const char* text) {
    if (!elementName) return S_OK;
    // A null text still records the name as having lines, which makes GetExtractorInfo answer kind
    // 1 for it.
    if (text) StoreLine(elementName, key ? key : "", text);
    m_namesWithLines.insert(elementName);
    return S_OK;
}

HRESULT KItemTransformer::EnableKey(const char* key) {
    m_enabledKeys.insert(key ? key : "");
    return S_OK;
}

HRESULT KItemTransformer::MarkElementUsed(const char* elementName) {
    const std::string name = elementName ? elementName : "";
    // A repeated name adds nothing. A new name also adds its prefix wildcard: "VA:ldiode" adds
    // "VA:*", while "VA:", with the colon last, adds none.
    if (!m_usedElements.insert(name).second) return S_OK;
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos && colon + 1 < name.size()) m_usedElements.insert(name.substr(0, colon + 1) + "*");
    return S_OK;
}

HRESULT KItemTransformer::TransformItemEx(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent,
                                          int extra, ITransformClient* client, const char* simulator) {
    // *result is cleared before the checks, so a failing call never leaves an old pointer in it.
    if (result) *result = nullptr;
    if (!source || !result) return E_POINTER;
    const char* itemName = nullptr;
    (parent ? parent : source)->GetName(&itemName);
    std::string name = LookupNameOf(itemName);
    // For HSpice, a top-level item whose type starts with 'X' is rejected; the name is upper-cased
    // in place and, under a parent, gets the parent's level appended.
    if (IsHSpiceTarget(simulator)) {
        if (!parent) {
            const char* type = nullptr;
            source->GetType(&type);
            if (type && type[0] == 'X') return E_INVALIDARG;
        }
        CharUpperA(name.data());
        if (parent) AppendLevelSuffix(name, ParentLevel(parent));
    }
    IKTransFormObject* object = nullptr;
    // Any answer but S_OK, S_FALSE for no object included, becomes E_INVALIDARG.
    if (FindTransformObject(name.c_str(), &object) != S_OK) return E_INVALIDARG;
    return object->TransformEx(source, result, parent, extra, m_context, client, simulator);
}

// Lines for all elements are stored under "*", which AddGlobalLineOnce also searches.
HRESULT KItemTransformer::AddGlobalLineForAll(const char* text) { return AddGlobalLine("*", nullptr, text); }

HRESULT KItemTransformer::AddRequiredFile(const char* path) {
    m_requiredFiles.insert(path ? path : "");
    return S_OK;
}

HRESULT KItemTransformer::GetNextRequiredFile(char* buffer, const char** fileName, bool* restart,
                                              bool networkForm) {
    if (!buffer || !fileName || !restart) return E_POINTER;
    // A set *restart starts again from the first file and is cleared, so the following calls
    // continue from there.
    if (*restart) {
        m_fileCursor = m_requiredFiles.begin();
        *restart = false;
    }
    // Until a restart has set the cursor, every call answers S_FALSE.
    if (!m_fileCursor || *m_fileCursor == m_requiredFiles.end()) return S_FALSE;
    const std::string& path = **m_fileCursor;
    std::string text = path;
    std::string computer;
    // Example: computer "PC1" and path "C:\lib\a.lib" give "\\PC1\C$\lib\a.lib"; only the first
    // colon becomes '$', and a failed name read keeps the plain path.
    if (networkForm && m_pathServices.computerName && m_pathServices.computerName(computer)) {
        text = "\\\\" + computer + "\\" + path;
        if (const std::size_t colon = text.find(':'); colon != std::string::npos) text[colon] = '$';
    }
    // Longer text is cut, so buffer must hold kRequiredFileBufferSize bytes.
    const std::size_t length = std::min<std::size_t>(text.size(), kRequiredFileBufferSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    // A path ending in a separator names no file.
    const bool endsWithSeparator = length > 0 && (buffer[length - 1] == '\\' || buffer[length - 1] == '/');
    // *fileName points into buffer, so it is valid only until buffer is reused; without a file
    // part it keeps its earlier value.
    if (!endsWithSeparator && m_pathServices.fileNamePart)
        *fileName = m_pathServices.fileNamePart(buffer);
    ++*m_fileCursor;
    return S_OK;
}

HRESULT KItemTransformer::AddGlobalLineOnce(const char* elementName, const char* key, const char* text) {
    if (!elementName) return S_OK;
    // The key is searched for in upper-cased lines, so only an upper-case key can match; the lines
    // of "*" and of the element are both searched.
    if (text && key) {
        for (const char* owner : {"*", elementName}) {
            const auto [first, last] = m_globalLines.equal_range(owner);
            for (auto line = first; line != last; ++line) {
                std::string upper = line->second.second;
                CharUpperA(upper.data());
                // A match returns at once, without storing the text or recording the name as
                // having lines.
                if (upper.find(key) != std::string::npos) return S_OK;
            }
        }
    }
    // The line is stored with an empty key, so GetNextGlobalLine gives it out whatever keys are
    // enabled.
    if (text) StoreLine(elementName, "", text);
    m_namesWithLines.insert(elementName);
    return S_OK;
}
