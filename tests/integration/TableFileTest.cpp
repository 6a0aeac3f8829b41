/*
 * Checks the table-file parser and the tabular-data object built from it. Parse and ParseError run
 * the parser on in-memory text labelled "t.tab"; the latter turns a TableFileError into its
 * message so refusals compare as plain strings. The fixture gives each test its own temporary file
 * for the paths that go through OpenTabularDataFile. The tests cover header fields split into
 * keyword, multiplier and unit, comment and blank lines, exact error texts with line numbers, the
 * return codes of the interface's accessors, and MakeTabularData refusing contents whose sizes
 * disagree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "simulator/TabularData.h"
#include "simulator/TableFile.h"

namespace {

using zar::host::ParseTable;
using zar::host::TableContents;
using zar::host::TableFileError;

TableContents Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseTable(in, "t.tab");
}

// A text the parser accepts yields "(accepted)", so an unexpected acceptance shows up in the
// failed comparison instead of as a thrown exception.
std::string ParseError(const std::string& text) {
    try {
        Parse(text);
    } catch (const TableFileError& e) {
        return e.what();
    }
    return "(accepted)";
}

// A file of its own per test and process, removed at the end.
class TableFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name makes the path distinct per test and the process id distinct per run.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = (std::filesystem::temp_directory_path() /
                  (std::string("zar_") + info->name() + "_" + std::to_string(::getpid()) + ".tab"))
                     .string();
    }
    // std::filesystem::remove returns false without throwing when the file was never written, as
    // in RefusesMissingAndMalformedFiles.
    void TearDown() override { std::filesystem::remove(m_path); }
    const std::string& WriteFile(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(m_path, std::ios::binary) << text;
        return m_path;
    }
    std::string m_path;
};

TEST(TableFile, ReadsHeaderFieldsCommentsAndRows) {
    // Fields split at colons: "F:G:Hz" gives all three parts, ":dBm" an empty keyword, "re::Ohm"
    // an empty multiplier. Lines starting with ! or #, after optional blanks, are skipped, as are
    // whitespace-only lines, and \r\n, tabs and runs of spaces all separate fields.
    const TableContents t = Parse(
        "! a comment\r\n"
        "\r\n"
        "  # another\n"
        "F:G:Hz\tMAG  PHS:Deg :dBm  re::Ohm\r\n"
        "1 0.5 -90 +3 2e3\n"
        "\t\n"
        "! between rows\n"
        "2.5 .25 +1.5e1 -0 7\n");
    ASSERT_EQ(t.columns.size(), 5u);
    const std::string expected[5][3] = {
        {"F", "G", "Hz"}, {"MAG", "", ""}, {"PHS", "Deg", ""}, {"", "dBm", ""}, {"re", "", "Ohm"}};
    for (std::size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(t.columns[c].keyword, expected[c][0]);
        EXPECT_EQ(t.columns[c].multiplier, expected[c][1]);
        EXPECT_EQ(t.columns[c].unit, expected[c][2]);
    }
    EXPECT_EQ(t.rows, 2);
    // Values are stored row after row: the five of the first row, then the five of the second.
    // "+1.5e1" reads as 15 and ".25" as 0.25.
    EXPECT_EQ(t.values, (std::vector<double>{1, 0.5, -90, 3, 2000, 2.5, 0.25, 15, -0.0, 7}));
}

TEST(TableFile, AcceptsATableWithoutRows) {
    const TableContents t = Parse("RE IM\n! nothing yet\n");
    EXPECT_EQ(t.rows, 0);
    EXPECT_EQ(t.columns.size(), 2u);
    EXPECT_TRUE(t.values.empty());
}

TEST(TableFile, RefusesMalformedTablesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "t.tab:1: missing header line: the file holds no column keywords"},
        {"! only\n\n# comments\n", "t.tab:4: missing header line: the file holds no column keywords"},
        {"1 2\n3 4\n", "t.tab:1: missing header line: expected column keywords, found the number '1'"},
        {"! c\nRE 2e3:k\n", "t.tab:2: missing header line: expected column keywords, found the number '2e3'"},
        {"RE:k:Ohm:x\n", "t.tab:1: header field 'RE:k:Ohm:x' has more than KEYWORD:MULTIPLIER:UNIT"},
        {"RE IM\n1 2\n3\n", "t.tab:3: the row holds 1 numbers, the header names 2 columns"},
        {"RE IM\n1 2 3\n", "t.tab:2: the row holds 3 numbers, the header names 2 columns"},
        {"RE IM\n1 x\n", "t.tab:2: 'x' is not a finite number"},
        {"RE\n\n1,5\n", "t.tab:3: '1,5' is not a finite number"},
        {"RE\n1e999\n", "t.tab:2: '1e999' is not a finite number"},
        {"RE\nnan\n", "t.tab:2: 'nan' is not a finite number"},
        {"RE\n-inf\n", "t.tab:2: '-inf' is not a finite number"},
        {"RE\n++1\n", "t.tab:2: '++1' is not a finite number"},
        {"RE\n+-1\n", "t.tab:2: '+-1' is not a finite number"},
        {"RE\n0x10\n", "t.tab:2: '0x10' is not a finite number"},
        {"RE\n1 ! trailing\n", "t.tab:2: the row holds 3 numbers, the header names 1 columns"},
    };
    // Streaming the text as well keeps the failing case visible in the message.
    for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;
}

TEST_F(TableFileFixture, ServesAFileThroughTheTabularDataInterface) {
    // Three columns by two rows, read back through the interface rather than from TableContents.
    const auto table = zar::host::OpenTabularDataFile(WriteFile("F:G:Hz RE IM\n1 0.5 -0.5\n2 0.25 0.75\n"));
    ASSERT_TRUE(table);
    int rows = 0, cols = 0;
    ASSERT_EQ(table->GetNumberRows(&rows), S_OK);
    ASSERT_EQ(table->GetNumberCols(&cols), S_OK);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);
    double value = 0.0;
    ASSERT_EQ(table->GetValue(1, 2, &value), S_OK);
    EXPECT_EQ(value, 0.75);
    ASSERT_EQ(table->GetValue(0, 0, &value), S_OK);
    EXPECT_EQ(value, 1.0);
    // Row 2 and column 3 are one past each end; negative indices are refused the same way.
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{2, 0}, {-1, 0}, {0, 3}, {0, -1}})
        EXPECT_EQ(table->GetValue(r, c, &value), E_INVALIDARG) << r << ", " << c;
    // A null output pointer gives E_POINTER rather than E_INVALIDARG.
    EXPECT_EQ(table->GetValue(0, 0, nullptr), E_POINTER);

    int reserved = 9;
    const char16_t *keyword = nullptr, *mult = nullptr, *unit = nullptr;
    // The reserved output is overwritten, from 9 to 0.
    ASSERT_EQ(table->GetColumnHeader(0, &reserved, &keyword, &mult, &unit), S_OK);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(WideView(keyword), u"F");
    EXPECT_EQ(WideView(mult), u"G");
    EXPECT_EQ(WideView(unit), u"Hz");
    ASSERT_EQ(table->GetColumnHeader(2, &reserved, &keyword, &mult, &unit), S_OK);
    EXPECT_EQ(WideView(keyword), u"IM");
    // A column without a multiplier reports an empty text.
    EXPECT_EQ(WideView(mult), u"");
    EXPECT_EQ(table->GetColumnHeader(3, &reserved, &keyword, &mult, &unit), E_INVALIDARG);
    EXPECT_EQ(table->GetColumnHeader(0, nullptr, &keyword, &mult, &unit), E_POINTER);
    EXPECT_EQ(table->Unused1(nullptr), E_NOTIMPL);
    EXPECT_EQ(table->Unused2(nullptr), E_NOTIMPL);

    void* p = nullptr;
    // A successful QueryInterface returns the same object with one more reference, which the
    // Release below gives back.
    ASSERT_EQ(table->QueryInterface(IID_IKTabularData, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(table.Get()));
    table->Release();
    EXPECT_EQ(table->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
}

TEST_F(TableFileFixture, RefusesMissingAndMalformedFiles) {
    try {
        zar::host::OpenTabularDataFile(m_path);  // not written
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const TableFileError& e) {
        EXPECT_EQ(std::string(e.what()), m_path + ": cannot open the table file");
    }
    try {
        zar::host::OpenTabularDataFile(WriteFile("RE IM\n1 2\n3 four\n"));
        ADD_FAILURE() << "a malformed file was accepted";
    } catch (const TableFileError& e) {
        EXPECT_EQ(std::string(e.what()), m_path + ":3: 'four' is not a finite number");
    }
}

// Two columns times two rows need four values, and three are given, so construction throws
// std::invalid_argument.
TEST(TableFile, TabularDataNeedsConsistentContents) {
    TableContents contents;
    contents.columns.resize(2);
    contents.rows = 2;
    contents.values = {1, 2, 3};
    EXPECT_THROW(zar::host::MakeTabularData(contents), std::invalid_argument);
}

}  // namespace
