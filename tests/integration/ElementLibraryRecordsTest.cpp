// The element library's records as the simulator reads them once the library
// has loaded: registration order, every record value, parameter tables,
// branch names and operating points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "sdk/IKElementRecord.h"
#include "simulator/RecordInfo.h"
#include "support/ElementLibrary.h"

namespace {

using zar::host::ElementRegistry;
using zar::host::ParamInfo;
using zar::host::RecordInfo;

// The only two parameter type codes the expected rows use.
constexpr int kReal = 0, kElementName = 4;

// The ID row of a visible record: an element-name row with unit 16 and "Element ID". Only its
// default differs from record to record.
ParamInfo Id(const char* defaultText) { return {"ID", kElementName, 16, 0, defaultText, "Element ID"}; }

// Rows of one unit and description that differ only in name and default.
std::vector<ParamInfo> Rows(std::vector<ParamInfo> head, int unit, const char* description,
                            const std::vector<std::pair<const char*, const char*>>& rows) {
    // Appends one real row for each name and default pair, all sharing unit and description, after
    // any head rows such as an ID row.
    for (const auto& [name, defaultText] : rows) head.push_back({name, kReal, unit, 0, defaultText, description});
    return head;
}

// Fills the fields common to every expected record, vendor always "ZAR". Rows, deviceFlag and
// branch names are left to the caller; numbParams is set in ExpectedRecords.
RecordInfo Record(const char* name, const char* path, const char* symbol, const char* description, int nodes,
                  int modelType, int recordCode, unsigned flags) {
    RecordInfo r;
    r.name = name;
    r.path = path;
    r.symbol = symbol;
    r.description = description;
    r.vendor = "ZAR";
    r.numbNodes = nodes;
    r.modelType = modelType;
    r.recordCode = recordCode;
    r.flags = flags;
    return r;
}

// The five records, in the order RegistrationOrder expects them to be registered.
std::vector<RecordInfo> ExpectedRecords() {
    RecordInfo condt = Record("CONDT", "Lumped Element\\Resistor\\CONDT", "daru@vuvedoz.idu",
                              "Conductance with noise temperature (Closed Form)", 2, 3, 2, 0x804);
    condt.params = {{"ID", kElementName, 16, 0, "G", "Element ID"},
                    {"G", kReal, 4, 0, "1", "Conductance"},
                    {"T", kReal, 6, 0, "0", "Temperature for noise calculation"}};

    RecordInfo orlek = Record("INDQ_Orlek", "Orlek_Ampvault\\INDQ_Orlek", "daru@vuvedoz.idu",
                              "Inductor Q Model for Orlek LDMOS", 2, 3, 1, 0x800);
    // Four real rows with unit 15 and an empty description, after an ID row defaulting to "X".
    orlek.params = Rows({Id("X")}, 15, "", {{"L", "1e-9"}, {"Q", "10"}, {"F", "1e9"}, {"Rdc", "1"}});

    // Tamsel keeps Orlek's symbol, node count, model type, code and flags, but replaces every row
    // with its own units and descriptions.
    RecordInfo tamsel = orlek;
    tamsel.name = "INDQ_Tamsel";
    tamsel.path = "Orlek_Ampvault\\INDQ_Tamsel";
    tamsel.description = "Inductor Q Model for Tamsel LDMOS";
    tamsel.params = {Id("IND"),
                     {"L", kReal, 2, 0, "0", "Inductance"},
                     {"Q", kReal, 15, 0, "0", "Quality Factor"},
                     {"F", kReal, 0, 0, "0", "Frequency for given Q"},
                     {"Rdc", kReal, 3, 0, "0", "Resistance at DC"}};

    const std::vector<std::pair<const char*, const char*>> sddRows = {
        {"KO", "1.060"},     {"KPINV", "15e-3"}, {"TR", "25"},         {"VFB", "-1.316"},
        {"PHIB", "1.843"},   {"PARASAT", "0"},   {"PNCOR", "250e-3"}, {"VDIMAX", "7"}};
    // The hidden core has the same eight names as the visible element, each defaulting to "0".
    std::vector<std::pair<const char*, const char*>> coreRows = sddRows;
    for (auto& row : coreRows) row.second = "0";
    // A hidden core has no ID row: its first row is a model parameter. It has 10 nodes, flags 0
    // and the symbol of the other records.
    RecordInfo core = Record("_Vosk_SDD5P1", "user\\lumped\\_Vosk_SDD5P1", "daru@vuvedoz.idu", "Describe the element",
                             10, 6, 3, 0);
    core.params = Rows({}, 15, "Description", coreRows);

    // Starts from the core, then changes symbol, flags, deviceFlag and branch names. Its rows are
    // an ID row defaulting to "SDD" followed by the eight rows with their own defaults.
    RecordInfo sdd = core;
    sdd.name = "Vosk_SDD5P1";
    sdd.path = "Orlek_Ampvault\\Vosk_SDD5P1";
    sdd.symbol = "SDD5P@Orlek_Ampvault.syf";
    sdd.description = "Verilog-A translation";
    sdd.flags = 0x800;
    sdd.deviceFlag = 1;
    sdd.branchNames = {"vds1", "vbs1", "vds", "vfinal", "vgs1"};
    sdd.params = Rows({Id("SDD")}, 15, "Description", sddRows);

    std::vector<RecordInfo> records = {condt, orlek, tamsel, core, sdd};
    // numbParams counts the ID row: 3, 5, 5, 8 and 9 for the five records.
    for (RecordInfo& r : records) r.numbParams = static_cast<int>(r.params.size());
    return records;
}

class ElementLibraryRecordsTest : public zar::test::ElementLibraryTest {
protected:
    static IKElementRecord* Find(const std::string& name) {
        // Each char is widened to one char16_t, which holds for the ASCII names used here.
        return ElementRegistry::Instance().Find(std::u16string(name.begin(), name.end()).c_str());
    }
};

TEST_F(ElementLibraryRecordsTest, EveryRecordValueAndParameterRow) {
    for (const RecordInfo& expected : ExpectedRecords()) {
        SCOPED_TRACE(expected.name);
        IKElementRecord* record = Find(expected.name);
        ASSERT_NE(record, nullptr);
        const RecordInfo info = zar::host::DescribeRecord(record);
        EXPECT_EQ(info.path, expected.path);
        EXPECT_EQ(info.symbol, expected.symbol);
        EXPECT_EQ(info.description, expected.description);
        EXPECT_EQ(info.vendor, expected.vendor);
        // All five records have an empty short code.
        EXPECT_EQ(info.shortCode, "");
        EXPECT_EQ(info.numbNodes, expected.numbNodes);
        EXPECT_EQ(info.numbParams, expected.numbParams);
        EXPECT_EQ(info.modelType, expected.modelType);
        EXPECT_EQ(info.recordCode, expected.recordCode);
        EXPECT_EQ(info.deviceFlag, expected.deviceFlag);
        EXPECT_EQ(info.flags, expected.flags);
        EXPECT_EQ(info.branchNames, expected.branchNames);
        // None of the five records reports operating points.
        EXPECT_TRUE(info.opPoints.empty());
        ASSERT_EQ(info.params.size(), expected.params.size());
        for (std::size_t i = 0; i < expected.params.size(); ++i) {
            const ParamInfo& got = info.params[i];
            const ParamInfo& want = expected.params[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.name, want.name);
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.unit, want.unit);
            EXPECT_EQ(got.flags, want.flags);
            EXPECT_EQ(got.defaultText, want.defaultText);
            EXPECT_EQ(got.description, want.description);
        }
    }
}

// A hidden core comes before the element that places it.
TEST_F(ElementLibraryRecordsTest, RegistrationOrder) {
    std::vector<std::string> names;
    for (IKElementRecord* record : ElementRegistry::Instance().Records())
        names.push_back(zar::host::DescribeRecord(record).name);
    std::vector<std::ptrdiff_t> positions;
    for (const char* name : {"CONDT", "INDQ_Orlek", "INDQ_Tamsel", "_Vosk_SDD5P1", "Vosk_SDD5P1"})
        positions.push_back(std::find(names.begin(), names.end(), name) - names.begin());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The positions are sorted, so the last is the largest. If it lies inside the list, every name
    // was found, so a missing record cannot pass.
    EXPECT_LT(positions.back(), static_cast<std::ptrdiff_t>(names.size()));
}

TEST_F(ElementLibraryRecordsTest, BranchNamesOutsideOneToFiveAreRefused) {
    IKElementRecord* record = Find("Vosk_SDD5P1");
    ASSERT_NE(record, nullptr);
    const char16_t* name = nullptr;
    ASSERT_EQ(record->GetBranchName(1, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"vds1");
    // A negative index is accepted: -5 yields "vgs1", the fifth name.
    ASSERT_EQ(record->GetBranchName(-5, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"vgs1");
    // 0 and 6 fall outside one to five: E_INVALIDARG and a failed "bValidIndex" assertion each
    // time.
    for (int index : {0, 6}) {
        EXPECT_EQ(record->GetBranchName(index, &name), E_INVALIDARG) << index;
        EXPECT_EQ(AssertionExpressions().back(), "bValidIndex");
    }
}

}  // namespace
