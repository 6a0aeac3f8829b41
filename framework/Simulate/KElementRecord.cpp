/*
 * Keeps an element's browser path, split at backslashes into at most six levels held in a private
 * copy, together with its name, user text and short code. Paths compare level by level, with
 * unused levels as empty strings, which gives both equality and ordering. QueryInterface answers
 * the record interfaces itself and forwards other interfaces to whichever optional objects are
 * present. The operating-point list is built on first request: the model class's static list,
 * followed by the points of every element it references, each marked Merged. A concrete record
 * must call FreeOpPoints from its own destructor, while GetStaticOpPoints can still be called.
 */
#include "Simulate/KElementRecord.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "ele_rcrd";
// Every unused level points here, so level comparisons and GetPathLevel never see a null pointer.
const char16_t kEmptyLevel[] = u"";
constexpr std::size_t kMaxMergedName = 64;  // merged names must stay shorter

std::u16string_view LevelOf(IKElementRecord* record, int level) {
    const char16_t* text = nullptr;
    record->GetPathLevel(level, &text);
    return WideView(text);
}

// Copies at most max characters of text into a field of max + 1 characters.
template <std::size_t N>
void CopyTruncated(char16_t (&field)[N], const char16_t* text) {
    // N - 1 leaves room for the terminator. For example, the 21-slot user text keeps at most the
    // first 20 characters of a 30-character text.
    const std::size_t n = std::min(WideLength(text), N - 1);
    std::copy_n(text, n, field);
    field[n] = u'\0';
}
}  // namespace

// For "user\lumped\NAME", the copy becomes "user", "lumped" and "NAME" split by terminators.
// levels[0..2] point into it, depth is 3 and the name is "NAME". A null path leaves depth 0 and
// the name "Name_Not_Found".
KElementRecord::KElementRecord(const char16_t* path, int recordCode, unsigned flags, const char16_t* shortCode)
    : m_recordCode(recordCode), m_flags(flags) {
    std::fill(std::begin(m_levels), std::end(m_levels), kEmptyLevel);
    if (path) {
        const std::size_t length = WideLength(path);
        m_pathCopy = new char16_t[length + 1];
        std::copy_n(path, length + 1, m_pathCopy);
        m_levels[0] = m_pathCopy;
        m_depth = 1;
        for (std::size_t i = 0; i < length; ++i) {
            if (m_pathCopy[i] != u'\\') continue;
            m_pathCopy[i] = u'\0';
            // The backslash that ends the sixth level is already replaced, so that level stops
            // there and the rest of the text is dropped.
            if (m_depth == MAX_DEPTH) break;  // text after the sixth level is ignored
            m_levels[m_depth++] = m_pathCopy + i + 1;
        }
    }
    m_name = m_depth > 0 ? std::u16string(m_levels[m_depth - 1]) : u"Name_Not_Found";
    if (shortCode) CopyTruncated(m_shortCode, shortCode);
}

KElementRecord::~KElementRecord() {
    delete[] m_pathCopy;
    m_opPoints = nullptr;
    m_synth = nullptr;
    m_extension2 = m_extension3 = nullptr;
    m_dynamic = nullptr;
}

// All four record interface IDs return the same IKElementRecord3 pointer. Synthesis, extension and
// dynamic-model IDs are delegated to their objects only when those objects are set; anything else
// clears the out pointer.
HRESULT KElementRecord::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", kUnit)) return E_POINTER;
    if (iid == IID_IKElementRecord || iid == IID_IUnknown || iid == IID_IKElementRecord2 ||
        iid == IID_IKElementRecord3) {
        *ppvObject = static_cast<IKElementRecord3*>(this);
        return S_OK;
    }
    if (m_synth && (iid == IID_IKSynthParameters || iid == IID_IKSynthParametersAlt1 ||
                    iid == IID_IKSynthParametersAlt2 || iid == IID_IKSynthParametersAlt3 ||
                    iid == IID_IKSynthParametersAlt4))
        return m_synth->QueryInterface(iid, ppvObject);
    if (m_extension2 && iid == IID_IKRecordExtension2) return m_extension2->QueryInterface(iid, ppvObject);
    if (m_extension3 && iid == IID_IKRecordExtension3) return m_extension3->QueryInterface(iid, ppvObject);
    if (m_dynamic && iid == IID_IKSetupDynamicModel) return m_dynamic->QueryInterface(iid, ppvObject);
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT KElementRecord::GetName(const char16_t** name) {
    *name = m_name.c_str();
    return S_OK;
}

HRESULT KElementRecord::GetPathLevel(int level, const char16_t** text) {
    if (!KCHECK_TEXT(level >= 0 && level < MAX_DEPTH, "level>=0 && level<MAX_DEPTH", "PF", kUnit)) {
        *text = kEmptyLevel;
        return E_INVALIDARG;
    }
    *text = m_levels[level];
    return S_OK;
}

HRESULT KElementRecord::GetPathDepth(int* depth) {
    *depth = m_depth - 1;
    return S_OK;
}

// All six levels are compared, empty ones included, so "a\b" and "a\b\c" differ at level 2.
HRESULT KElementRecord::IsSamePath(IKElementRecord* other) {
    for (int level = 0; level < MAX_DEPTH; ++level)
        if (std::u16string_view(m_levels[level]) != LevelOf(other, level)) return S_FALSE;
    return S_OK;
}

// Orders lexicographically level by level. For "a\b" against "a\c", level 0 ties and "b" < "c"
// gives S_OK. Equal paths give S_FALSE, so neither path is less than the other.
HRESULT KElementRecord::IsPathLess(IKElementRecord* other) {
    for (int level = 0; level < MAX_DEPTH; ++level) {
        const int order = std::u16string_view(m_levels[level]).compare(LevelOf(other, level));
        if (order < 0) return S_OK;
        if (order > 0) return S_FALSE;
    }
    return S_FALSE;
}

HRESULT KElementRecord::SetName(const char16_t* name) {
    if (!name) return E_POINTER;
    m_name = name;
    return S_OK;
}

HRESULT KElementRecord::GetUserText(char16_t** text) {
    *text = m_userText;
    return S_OK;
}

HRESULT KElementRecord::SetUserText(const char16_t* text) {
    CopyTruncated(m_userText, text);
    return S_OK;
}

HRESULT KElementRecord::GetExtensionInfo(int* info) {
    // Zeroes info first, so with no third extension, or a failed query, the caller still gets 0
    // together with S_OK.
    if (info) *info = 0;
    if (m_extension3) {
        IKRecordExtension3* extension = nullptr;
        if (m_extension3->QueryInterface(IID_IKRecordExtension3, reinterpret_cast<void**>(&extension)) == S_OK &&
            extension) {
            const HRESULT hr = extension->GetExtensionInfo(info);
            // Releases the reference QueryInterface added, after the result has been read.
            extension->Release();
            return hr;
        }
    }
    return S_OK;
}

HRESULT KElementRecord::GetShortCode(const char16_t** code) {
    *code = m_shortCode;
    return S_OK;
}

// The static list ends at the first null name and count excludes that terminator. Entries flagged
// Reference name another element as "ELEMENT" or "prefix^ELEMENT", and that element's points are
// appended. An unprefixed point keeps its name; a prefixed one becomes "prefix.name" and is
// dropped when that name reaches 64 characters.
void KElementRecord::BuildOpPoints() {
    if (m_opPoints) return;
    // A reference that leads back to a record still being merged would recurse
    // without end; the inner request sees an empty list instead.
    if (!KCHECK(!m_buildingOpPoints, "CF", kUnit)) return;
    m_buildingOpPoints = true;
    const KOpPoint* staticList = GetStaticOpPoints();
    std::vector<KOpPoint> merged;
    int count = 0;
    int references = 0;
    for (const KOpPoint* entry = staticList; entry->Name(); ++entry) {
        ++count;
        if (!(entry->Flags() & KOpPoint::Reference)) continue;
        ++references;
        const std::u16string_view text(entry->Name());
        const auto caret = text.find(u'^');
        const bool hasPrefix = caret != std::u16string_view::npos;
        const std::u16string prefix(hasPrefix ? text.substr(0, caret) : std::u16string_view());
        const std::u16string element(hasPrefix ? text.substr(caret + 1) : text);

        IKElementRecord* found = nullptr;
        // The referenced record's own GetNumbOpPoints builds its list first, which is where the
        // guard above stops a cycle.
        ZAR_GetEleRecord(element.c_str(), &found);
        IKElementRecord3* referenced = nullptr;
        if (!found ||
            found->QueryInterface(IID_IKElementRecord3, reinterpret_cast<void**>(&referenced)) != S_OK ||
            !referenced)
            continue;
        int n = 0;
        referenced->GetNumbOpPoints(&n);
        for (int j = 0; j < n; ++j) {
            const char16_t* name = nullptr;
            int value = 0;
            int flags = 0;
            referenced->GetOpPointName(j, &name);
            referenced->GetOpPointValue(j, &value);
            referenced->GetOpPointFlags(j, &flags);
            KOpPoint point(name, value, flags | KOpPoint::Merged);
            if (!hasPrefix) {
                merged.push_back(point);
                continue;
            }
            const std::u16string full = prefix + u"." + std::u16string(WideView(name));
            if (full.size() >= kMaxMergedName) continue;
            point.SetName(full.c_str());
            merged.push_back(point);
        }
        referenced->Release();
    }
    m_buildingOpPoints = false;
    m_numb_op_points = count;
    // With no references, the static list is used in place and nothing is allocated, which
    // FreeOpPoints relies on.
    if (references == 0) {
        m_opPoints = staticList;
        return;
    }
    // The Reference entries themselves stay in the result. For example, 3 static entries plus one
    // reference to an element with 2 points give 5 entries, and the count reflects that because
    // the array has no terminator.
    auto* list = new KOpPoint[count + merged.size()];
    std::copy_n(staticList, count, list);
    std::copy(merged.begin(), merged.end(), list + count);
    m_opPoints = list;
    m_numb_op_points = static_cast<int>(count + merged.size());
}

void KElementRecord::FreeOpPoints(const KOpPoint* staticList) {
    // Deletes only an array built by BuildOpPoints, never the model class's static list.
    if (m_opPoints && m_opPoints != staticList) delete[] m_opPoints;
    m_opPoints = nullptr;
}

// Every op-point getter goes through here, so the list is built before the range check uses
// m_numb_op_points.
const KOpPoint* KElementRecord::OpPointAt(int op) {
    BuildOpPoints();
    if (!KCHECK_TEXT(op >= 0 && op < m_numb_op_points, "op>=0 && op<m_numb_op_points", "PF", kUnit)) return nullptr;
    return &m_opPoints[op];
}

HRESULT KElementRecord::GetNumbOpPoints(int* count) {
    BuildOpPoints();
    *count = m_numb_op_points;
    return S_OK;
}

HRESULT KElementRecord::GetOpPointName(int op, const char16_t** name) {
    const KOpPoint* point = OpPointAt(op);
    if (!point) return E_INVALIDARG;
    *name = point->Name();
    return S_OK;
}

HRESULT KElementRecord::GetOpPointValue(int op, int* value) {
    const KOpPoint* point = OpPointAt(op);
    if (!point) return E_INVALIDARG;
    *value = point->Value();
    return S_OK;
}

HRESULT KElementRecord::GetOpPointFlags(int op, int* flags) {
    const KOpPoint* point = OpPointAt(op);
    if (!point) return E_INVALIDARG;
    *flags = point->Flags();
    return S_OK;
}
