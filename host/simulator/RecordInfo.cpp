#include "simulator/RecordInfo.h"

#include "platform/text.h"
#include "sdk/IKElementRecord.h"

namespace zar::host {
namespace {
std::string Narrow(const char16_t* text) { return Utf16ToUtf8(WideView(text)); }
}  // namespace

std::string ParamTypeName(int type) {
    static const char* const kNames[] = {"Real",       "Complex",    "Integer",     "String",
                                         "ElementName", "DataModel", "InfoString",  "Terminator",
                                         "Enumeration", "RealVector", "FileName"};
    return type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : "type " + std::to_string(type);
}

RecordInfo DescribeRecord(IKElementRecord* record) {
    RecordInfo info;
    const char16_t* text = nullptr;
    record->GetName(&text);
    info.name = Narrow(text);
    int depth = -1;
    record->GetPathDepth(&depth);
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
    for (int i = 1; i <= branches; ++i)
        if (record->GetBranchName(i, &text) == S_OK) info.branchNames.push_back(Narrow(text));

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
        IKElementRecord2* record2 = record3;
        if (record2->GetShortCode(&text) == S_OK) info.shortCode = Narrow(text);
        int count = 0;
        record3->GetNumbOpPoints(&count);
        for (int op = 0; op < count; ++op)
            if (record3->GetOpPointName(op, &text) == S_OK) info.opPoints.push_back(Narrow(text));
        record3->Release();
    }
    return info;
}

}  // namespace zar::host
