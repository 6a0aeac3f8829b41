/*
 * DescribeRecord copies what an element record reports through its interfaces into a RecordInfo:
 * its name, path, texts, counts, branch names and parameter definitions. When the record also
 * offers IKElementRecord3, it adds the short code and the operating-point names. GroupOpPoints
 * then sorts those names into the record's own entries and, for each reference entry, the names
 * merged through it. It asks ReferencedCount how many entries the named element answers, which it
 * looks up in the ElementRegistry. ParamTypeName only maps a parameter type code to text.
 */
#include "simulator/RecordInfo.h"

#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"

namespace zar::host {
namespace {
std::string Narrow(const char16_t* text) { return Utf16ToUtf8(WideView(text)); }

constexpr int kReference = 0x8;  // the entry names an element whose entries are merged
constexpr int kMerged = 0x10;    // the entry was merged through a reference

// How many entries the element a reference entry names answers (0 when no
// record answers the name).
int ReferencedCount(const std::string& reference) {
    // The element name is what follows the caret, or the whole entry when there is none: "in^Amp"
    // and "Amp" both look up "Amp".
    const auto caret = reference.find('^');
    IKElementRecord* record =
        ElementRegistry::Instance().Find(Utf8ToUtf16(caret == std::string::npos ? reference : reference.substr(caret + 1)));
    IKElementRecord3* record3 = nullptr;
    // A reference to an unknown element, or to one without IKElementRecord3, counts 0 and so takes
    // no merged names.
    if (!record || record->QueryInterface(IID_IKElementRecord3, reinterpret_cast<void**>(&record3)) != S_OK ||
        !record3)
        return 0;
    int count = 0;
    record3->GetNumbOpPoints(&count);
    record3->Release();
    return count;
}

// The record answers its own entries first and then, reference by
// reference, the entries merged through each (under "prefix." when the
// reference has a prefix); a merged name that would be too long is left out,
// so the prefix decides where one reference's entries end.
std::vector<OpPointEntry> GroupOpPoints(const std::vector<std::string>& names, const std::vector<int>& flags) {
    std::vector<OpPointEntry> own;
    std::size_t next = 0;
    // Own entries are the leading run of names without kMerged; the first merged name ends it.
    // flags must be at least as long as names.
    for (; next < names.size() && !(flags[next] & kMerged); ++next) own.push_back({names[next], (flags[next] & kReference) != 0, {}});
    for (OpPointEntry& entry : own) {
        if (!entry.reference) continue;
        const auto caret = entry.name.find('^');
        const std::string prefix = caret == std::string::npos ? std::string() : entry.name.substr(0, caret) + ".";
        // References consume names in order, each starting where the previous one stopped. With
        // own "a^X" (X answering 2) and "Y" (answering 1), and merged "a.p", "a.q", "r", "a^X"
        // takes "a.p" and "a.q", and "Y" takes "r".
        for (int n = ReferencedCount(entry.name); n > 0 && next < names.size(); --n) {
            // Only a prefixed reference stops early. If X answered 3 but one name was left out,
            // "r" fails the "a." test and stays for "Y". A reference without a prefix takes its
            // next n names whatever they are.
            if (!prefix.empty() && names[next].compare(0, prefix.size(), prefix) != 0) break;
            entry.merged.push_back(names[next++]);
        }
    }
    return own;
}
}  // namespace

std::string ParamTypeName(int type) {
    static const char* const kNames[] = {"Real",       "Complex",    "Integer",     "String",
                                         "ElementName", "DataModel", "InfoString",  "Terminator",
                                         "Enumeration", "RealVector", "FileName"};
    // Codes outside the table come back as text, e.g. 11 gives "type 11" and -1 gives "type -1".
    return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "type " + std::to_string(type);
}

RecordInfo DescribeRecord(IKElementRecord* record) {
    RecordInfo info;
    const char16_t* text = nullptr;
    record->GetName(&text);
    info.name = Narrow(text);
    int depth = -1;
    record->GetPathDepth(&depth);
    // Levels run from 0 to depth inclusive: depth 2 gives "A\B\C", and the initial -1 reads no
    // level if the depth is not set.
    for (int level = 0; level <= depth; ++level) {
        record->GetPathLevel(level, &text);
        if (level > 0) info.path += '\\';
        info.path += Narrow(text);
    }
    record->GetSymbolName(&text);
    info.symbol = Narrow(text);
    record->GetDescription(&text);
    info.description = Narrow(text);
    record->GetVendor(&text);
    info.vendor = Narrow(text);
    record->GetNumbNodes(&info.numbNodes);
    record->GetNumbParams(&info.numbParams);
    record->GetModelType(&info.modelType);
    record->GetRecordCode(&info.recordCode);
    record->GetDeviceFlag(&info.deviceFlag);
    record->GetFlags(&info.flags);

    int branches = 0;
    record->GetNumbBranchNames(&branches);
    // Branch names are numbered from 1. A name whose getter fails is skipped, so branchNames can
    // be shorter than the count.
    for (int i = 1; i <= branches; ++i)
        if (record->GetBranchName(i, &text) == S_OK) info.branchNames.push_back(Narrow(text));

    // Definitions are indexed from 0. Failing or null ones are skipped, so params can hold fewer
    // than numbParams.
    for (int i = 0; i < info.numbParams; ++i) {
        IKParamDef* def = nullptr;
        if (record->GetParamDef(i, &def) != S_OK || !def) continue;
        ParamInfo param;
        def->GetName(&text);
        param.name = Narrow(text);
        def->GetType(&param.type);
        def->GetUnit(&param.unit);
        def->GetFlags(&param.flags);
        def->GetDefault(&text);
        param.defaultText = Narrow(text);
        def->GetDescription(&text);
        param.description = Narrow(text);
        info.params.push_back(std::move(param));
    }

    IKElementRecord3* record3 = nullptr;
    if (record->QueryInterface(IID_IKElementRecord3, reinterpret_cast<void**>(&record3)) == S_OK && record3) {
        // Converting the pointer implicitly reaches the short code through the IKElementRecord2
        // base of the same object, without a second QueryInterface.
        IKElementRecord2* record2 = record3;
        if (record2->GetShortCode(&text) == S_OK) info.shortCode = Narrow(text);
        int count = 0;
        record3->GetNumbOpPoints(&count);
        std::vector<int> flags;
        for (int op = 0; op < count; ++op) {
            int f = 0;
            // A failing entry is dropped from both lists together, so opPoints and flags stay
            // aligned index by index for GroupOpPoints.
            if (record3->GetOpPointName(op, &text) != S_OK || record3->GetOpPointFlags(op, &f) != S_OK) continue;
            info.opPoints.push_back(Narrow(text));
            flags.push_back(f);
        }
        record3->Release();
        // ownOpPoints is filled only here, so it stays empty for records without IKElementRecord3.
        info.ownOpPoints = GroupOpPoints(info.opPoints, flags);
    }
    return info;
}

}  // namespace zar::host
