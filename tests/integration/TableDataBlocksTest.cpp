// Plain and power column reads of the host's tables, logarithmic presets of
// the column converter, and values collected from the entries of a data block.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Simulate/KDataConverter.h"
#include "Simulate/KTabDataBlockManager.h"
#include "Simulate/TableColumnReaders.h"
#include "simulator/TabularData.h"

namespace {

// Parses the text as a table labelled "test" and wraps the result in the host's tabular-data
// object, so each test builds its table from a string literal instead of a file.
ComPtr<IKTabularData> Table(const std::string& text) {
    std::istringstream in(text);
    return zar::host::MakeTabularData(zar::host::ParseTable(in, "test"));
}

// Column indices are zero-based, so column 1 of "F A B" reads A: {2, 5}, replacing the earlier
// {9}.
TEST(TableDataBlocksTest, ReadTableColumnReadsOrNamesTheMissingColumn) {
    const ComPtr<IKTabularData> table = Table("F:G:Hz A B\n1 2 3\n4 5 6\n");
    std::vector<double> values{9};
    std::string error;
    ASSERT_TRUE(ReadTableColumn(table.Get(), 1, values, error));
    EXPECT_EQ(values, (std::vector<double>{2, 5}));
    // Every failing index leaves the output at {9}, and the message quotes the index as passed,
    // e.g. "Need at least 7 data columns".
    for (int column : {3, 7, -1}) {
        SCOPED_TRACE(column);
        values = {9};
        EXPECT_FALSE(ReadTableColumn(table.Get(), column, values, error));
        EXPECT_EQ(error, "Need at least " + std::to_string(column) + " data columns");
        EXPECT_EQ(values, (std::vector<double>{9}));
    }
    // A null table already fails at the column-count query.
    EXPECT_FALSE(ReadTableColumn(nullptr, 0, values, error));
    EXPECT_EQ(error, "IKTabularData::GetNumberCols() failed!");
}

TEST(TableDataBlocksTest, PowerColumnsReadInDBW) {
    // The table has three columns, F, P and Q, so index 3 is one past the end.
    const ComPtr<IKTabularData> table = Table("F:G:Hz P:dBm Q:dBW\n1 10 10\n2 20 20\n");
    std::vector<double> values;
    std::string error;
    ASSERT_TRUE(ReadPowerColumn(table.Get(), 1, values, error));
    // dBm values come back lowered by 30: 10 dBm gives -20 dBW and 20 dBm gives -10 dBW; the dBW
    // column passes unchanged.
    EXPECT_EQ(values, (std::vector<double>{-20, -10}));
    ASSERT_TRUE(ReadPowerColumn(table.Get(), 2, values, error));
    EXPECT_EQ(values, (std::vector<double>{10, 20}));
    EXPECT_FALSE(ReadPowerColumn(table.Get(), 3, values, error));
    // The message counts columns from one, so index 3 is named column 4.
    EXPECT_EQ(error, "Could not determine column 4 information");
}

TEST(TableDataBlocksTest, LogPresetsConvertLevels) {
    struct Case {
        int unit;
        UnitMultiplier mult;
        int preset;
    };
    // The two voltage cases with a log multiplier select presets 3 and 4; voltage without a
    // multiplier, and current with UMT_m, select 0.
    const Case presets[] = {{12, UMT_dbm, 1}, {12, UMT_dbw, 2}, {14, UMT_None, 2},       {PU_Voltage, UMT_dbw, 3},
                            {PU_Voltage, UMT_dbm, 4}, {PU_Voltage, UMT_None, 0}, {PU_Current, UMT_m, 0}};
    for (const Case& c : presets) EXPECT_EQ(GetLogPreset(c.unit, c.mult), c.preset) << c.unit << "/" << c.mult;

    struct Conversion {
        int preset;
        double x;
        double expected;
    };
    // Each pair is one point of a preset: preset 1 maps 0 to 0.001, preset 3 maps 20 to 10 and
    // preset 4 maps 50 to 10, while preset 0 passes 7 through unchanged.
    const Conversion conversions[] = {{0, 7.0, 7.0}, {1, 0.0, 0.001}, {2, 10.0, 10.0}, {3, 20.0, 10.0}, {4, 50.0, 10.0}};
    for (const Conversion& c : conversions) {
        // A fresh converter per case keeps a preset from carrying over into the next case.
        KDataConverter converter(KDataConverter::Linear, 1.0, 2.0, 3.0);
        converter.SetLogPreset(c.preset);
        EXPECT_DOUBLE_EQ(converter.Convert(c.x), c.expected) << "preset " << c.preset;
    }
    KDataConverter unchanged(KDataConverter::Linear, 1.0, 2.0, 3.0);
    // Preset 5 selects none of the cases above, and the converter keeps its linear setting, giving
    // 7 for an input of 1.
    unchanged.SetLogPreset(5);
    EXPECT_EQ(unchanged.Convert(1.0), 7.0);
    EXPECT_EQ(KDataConverter().Convert(4.0), 4.0);
}

// An object without the item list.
class PlainBlock final : public IUnknown {
public:
    // Every interface query fails and nulls the out pointer, so the manager finds no item list on
    // this object.
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // AddRef and Release only count and never delete, so the object can live on the stack and the
    // test can read count at the end.
    ULONG AddRef() override { return ++count; }
    ULONG Release() override { return --count; }
    // Starts at 1 for the test's own reference.
    ULONG count = 1;
};

TEST(TableDataBlocksTest, CollectsNamedValuesOfTheBlockEntries) {
    PlainBlock plain;  // outlives the manager, which holds it at the end
    const ComPtr<IKTabularData> table = Table("VDS IDS\n1 0.25\n2 0.5\n3 0.75\n");
    KTabDataBlockManager manager;
    // The name is returned when a column holds it; one entry is made per row, three here, each
    // with its own item, the row's value and its text.
    EXPECT_EQ(manager.CollectValues(table.Get(), "IDS", -1.0), "IDS");
    ASSERT_EQ(manager.Entries().size(), 3u);
    EXPECT_EQ(manager.Entries()[1].value, 0.5);
    // The text of 0.75 is "0.75", with no trailing zeros.
    EXPECT_EQ(manager.Entries()[2].text, "0.75");
    EXPECT_NE(manager.Entries()[0].item.Get(), manager.Entries()[1].item.Get());

    // A name no entry holds leaves the default entry on the block itself.
    manager.CollectValues(table.Get(), "VGS", -1.0);
    ASSERT_EQ(manager.Entries().size(), 1u);
    EXPECT_EQ(manager.Entries()[0].value, -1.0);
    // The fallback entry's item is the table object itself.
    EXPECT_EQ(manager.Entries()[0].item.Get(), static_cast<IUnknown*>(table.Get()));

    // Without a name every entry keeps the default.
    EXPECT_EQ(manager.CollectValues(table.Get(), nullptr, 2.5), "");
    ASSERT_EQ(manager.Entries().size(), 3u);
    EXPECT_EQ(manager.Entries()[2].value, 2.5);

    // Texts replace the entries left by the previous call; the value 3 reads back as "3".
    manager.CollectTexts(table.Get(), "VDS", "none");
    ASSERT_EQ(manager.Entries().size(), 3u);
    EXPECT_EQ(manager.Entries()[2].text, "3");

    // Without an item list the block yields one entry whose value is the default and whose text is
    // that default written out, "4".
    manager.CollectValues(&plain, "IDS", 4.0);
    ASSERT_EQ(manager.Entries().size(), 1u);
    EXPECT_EQ(manager.Entries()[0].value, 4.0);
    EXPECT_EQ(manager.Entries()[0].text, "4");
    EXPECT_EQ(plain.count, 3u);  // the manager holds it, and so does its entry
}

}  // namespace
