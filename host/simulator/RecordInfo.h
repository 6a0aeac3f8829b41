#pragma once
// What an element record tells the simulator, read through its interfaces.
#include <string>
#include <vector>

struct IKElementRecord;

namespace zar::host {

struct ParamInfo {
    std::string name;
    int type = 0;
    int unit = 0;
    unsigned flags = 0;
    std::string defaultText;
    std::string description;

    bool operator==(const ParamInfo&) const = default;
};

// One entry of an element's own operating-point list; a reference entry
// ("prefix^element" or an element name) with the entries that the record
// merged through it, in the record's order.
struct OpPointEntry {
    std::string name;
    bool reference = false;
    std::vector<std::string> merged;

    bool operator==(const OpPointEntry&) const = default;
};

struct RecordInfo {
    std::string name;
    std::string path;  // levels joined by backslashes, as the element browser shows them
    std::string symbol;
    std::string description;
    std::string vendor;
    std::string shortCode;
    int numbNodes = 0;
    int numbParams = 0;
    int modelType = 0;
    int recordCode = 0;
    int deviceFlag = 0;
    unsigned flags = 0;
    std::vector<std::string> branchNames;
    std::vector<ParamInfo> params;
    std::vector<std::string> opPoints;  // every entry the record answers, merged ones included
    std::vector<OpPointEntry> ownOpPoints;

    bool operator==(const RecordInfo&) const = default;
};

RecordInfo DescribeRecord(IKElementRecord* record);
// "Real", "Integer", ... for a parameter type code.
std::string ParamTypeName(int type);

}  // namespace zar::host
