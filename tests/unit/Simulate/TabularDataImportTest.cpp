/*
 * Checks the routines that turn columns of an IKTabularData table into real or complex vectors:
 * reading a header into a kind, unit and multiplier, completing the kinds of a column pair,
 * finding where the next value starts, and reading whole columns converted to a target unit.
 * FakeTable serves fixed rows and splits each header into three strings, with failure switches the
 * tests flip one at a time. Expected messages number rows and columns from 1. A successful read
 * leaves the error empty, and the failed reads checked here leave the next-column output
 * unwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Simulate/TabularDataImport.h"
#include "platform/text.h"
#include "support/HostCapture.h"

namespace {

// A table whose header is written "KEYWORD:MULTIPLIER:UNIT" per column, with
// failures that can be switched on call by call.
class FakeTable final : public IKTabularData {
public:
    // Each header is cut at up to two colons into keyword, multiplier and unit, in that order.
    // "PHS:Deg" yields PHS, Deg and an empty unit, and ":dBm" yields an empty keyword with dBm as
    // multiplier.
    FakeTable(std::vector<std::string> headers, std::vector<std::vector<double>> rows) : m_rows(std::move(rows)) {
        for (const std::string& header : headers) {
            std::u16string parts[3];
            std::size_t start = 0;
            for (auto& part : parts) {
                const std::size_t colon = header.find(':', start);
                // When no colon remains, npos as the length takes the rest of the header;
                // otherwise the part runs up to the colon.
                part = Utf8ToUtf16(header.substr(start, colon == std::string::npos ? colon : colon - start));
                // Stopping here leaves the later parts empty, which the tests treat as an absent
                // multiplier or unit.
                if (colon == std::string::npos) break;
                start = colon + 1;
            }
            m_headers.push_back({parts[0], parts[1], parts[2]});
        }
    }

    // Both count switches still write the count before failing, so the reader must act on the
    // HRESULT rather than on the count.
    bool failCols = false;
    bool failRows = false;
    int failHeader = -1;  // column whose header read fails
    int failRow = -1;     // row whose reads fail

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetNumberRows(int* rows) override {
        *rows = static_cast<int>(m_rows.size());
        return failRows ? E_FAIL : S_OK;
    }
    HRESULT GetNumberCols(int* cols) override {
        *cols = static_cast<int>(m_headers.size());
        return failCols ? E_FAIL : S_OK;
    }
    HRESULT GetValue(int row, int col, double* value) override {
        // A failing row writes a plausible number before returning E_FAIL, so a reader that kept
        // it would show it in the results.
        if (row == failRow) {
            *value = -777.0;  // what a careless table leaves behind
            return E_FAIL;
        }
        // Out-of-range cells fail with E_INVALIDARG and leave the output unwritten.
        if (row < 0 || row >= static_cast<int>(m_rows.size()) || col < 0 ||
            col >= static_cast<int>(m_rows[static_cast<std::size_t>(row)].size()))
            return E_INVALIDARG;
        *value = m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
        return S_OK;
    }
    HRESULT Unused1(void*) override { return E_NOTIMPL; }
    HRESULT Unused2(void*) override { return E_NOTIMPL; }
    HRESULT GetColumnHeader(int col, int* reserved, const char16_t** keyword, const char16_t** multiplier,
                            const char16_t** unit) override {
        // The returned strings point into m_headers and stay valid as long as the table does;
        // reserved is always zeroed.
        if (col == failHeader || col < 0 || col >= static_cast<int>(m_headers.size())) return E_FAIL;
        const auto& h = m_headers[static_cast<std::size_t>(col)];
        *reserved = 0;
        *keyword = h[0].c_str();
        *multiplier = h[1].c_str();
        *unit = h[2].c_str();
        return S_OK;
    }

private:
    // One entry per column, each holding keyword, multiplier and unit as UTF-16 strings.
    std::vector<std::vector<std::u16string>> m_headers;
    std::vector<std::vector<double>> m_rows;
};

class TabularDataImportTest : public zar::test::HostCaptureTest {};

// Radians per degree, so 1 and 3 read from a "PHS:Deg" column are expected as kDeg and 3 * kDeg.
constexpr double kDeg = std::numbers::pi / 180.0;

TEST_F(TabularDataImportTest, ColumnInfoFromHeaders) {
    struct Case {
        const char* header;
        ColumnKind kind;
        int unit;
        UnitMultiplier mult;
    };
    const Case cases[] = {
        {"RE", CK_Real, PU_None, UMT_None},
        {"im:k:Ohm", CK_Imag, PU_Resistance, UMT_k},  // keywords in any letter case
        {"Mag::V", CK_Mag, PU_Voltage, UMT_None},
        {"PHS:Deg", CK_Phase, PU_Angle, UMT_Deg},
        {"scalar:G:Hz", CK_Scalar, PU_Frequency, UMT_G},
        {"FREQ:G:Hz", CK_None, PU_Frequency, UMT_G},
        {":Rad", CK_Phase, PU_Angle, UMT_Rad},       // an unlabelled angle column is a phase
        {"RE:Rad", CK_Real, PU_Angle, UMT_Rad},       // a labelled one keeps its keyword
        {":dBm", CK_None, PU_PowerLog, UMT_dbm},
        {"X:x:Ohm", CK_None, PU_None, UMT_None},      // units that do not parse count as none
        {"X:mil", CK_None, PU_None, UMT_mil},         // English lengths have no unit code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        FakeTable table({c.header}, {});
        // The outputs start at values no case expects, apart from CK_Scalar for the scalar case,
        // so each field must actually be written.
        ColumnKind kind = CK_Scalar;
        int unit = -1;
        UnitMultiplier mult = UMT_dbw;
        ASSERT_TRUE(GetTableColumnInfo(&table, 0, kind, unit, mult));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(unit, c.unit);
        EXPECT_EQ(mult, c.mult);
    }
    // Only one host assertion is raised over all eleven headers.
    EXPECT_EQ(AssertionExpressions(), std::vector<std::string>{"Unit not recognized"});

    FakeTable table({"RE", "IM"}, {});
    ColumnKind kind;
    int unit;
    UnitMultiplier mult;
    // Column indices past either end are rejected.
    EXPECT_FALSE(GetTableColumnInfo(&table, 2, kind, unit, mult));
    EXPECT_FALSE(GetTableColumnInfo(&table, -1, kind, unit, mult));
    table.failHeader = 1;
    EXPECT_FALSE(GetTableColumnInfo(&table, 1, kind, unit, mult));
    table.failCols = true;
    // Column 0's header still reads, so this failure comes from the column count alone.
    EXPECT_FALSE(GetTableColumnInfo(&table, 0, kind, unit, mult));
}

// An unlabelled member is filled in only to make a real and imaginary pair: (None, Real) becomes
// (Imag, Real) and two unlabelled columns become (Real, Imag). A None beside Mag, Phase or Scalar
// stays None, and labelled pairs are left alone even when they do not match, as (Real, Mag) and
// (Imag, Imag) show.
TEST_F(TabularDataImportTest, CompletesColumnPairKinds) {
    struct Case {
        ColumnKind first, second, firstAfter, secondAfter;
    };
    const Case cases[] = {
        {CK_None, CK_None, CK_Real, CK_Imag},     {CK_None, CK_Real, CK_Imag, CK_Real},
        {CK_None, CK_Imag, CK_Real, CK_Imag},     {CK_Real, CK_None, CK_Real, CK_Imag},
        {CK_Imag, CK_None, CK_Imag, CK_Real},     {CK_None, CK_Mag, CK_None, CK_Mag},
        {CK_Phase, CK_None, CK_Phase, CK_None},   {CK_None, CK_Scalar, CK_None, CK_Scalar},
        {CK_Real, CK_Mag, CK_Real, CK_Mag},       {CK_Imag, CK_Imag, CK_Imag, CK_Imag},
    };
    for (const Case& c : cases) {
        ColumnKind first = c.first, second = c.second;
        CompleteColumnPairKinds(first, second);
        // The enums print as numbers, naming the inputs of a failing case.
        EXPECT_EQ(first, c.firstAfter) << c.first << ", " << c.second;
        EXPECT_EQ(second, c.secondAfter) << c.first << ", " << c.second;
    }
}

TEST_F(TabularDataImportTest, NextComplexColumn) {
    FakeTable table({"RE", "IM", "SCALAR", "MAG", "PHS", "X"}, {});
    // Each entry is where the value after column c begins: RE and IM pair up, so column 0 gives 2;
    // IM at 1 is followed by SCALAR and stands alone, giving 2; MAG at 3 pairs with PHS, giving 5.
    const int expected[] = {2, 2, 3, 5, 6, 6};
    for (int c = 0; c < 6; ++c) {
        int next = -1;
        ASSERT_TRUE(GetNextComplexColumn(&table, c, next)) << c;
        EXPECT_EQ(next, expected[c]) << c;
    }
    int next = -1;
    // Both ends of the range are rejected, as are a failing header read and a failing column
    // count.
    EXPECT_FALSE(GetNextComplexColumn(&table, 6, next));
    EXPECT_FALSE(GetNextComplexColumn(&table, -1, next));
    table.failHeader = 1;
    EXPECT_FALSE(GetNextComplexColumn(&table, 0, next));
    table.failCols = true;
    EXPECT_FALSE(GetNextComplexColumn(&table, 3, next));
    // None of the failed calls wrote to next.
    EXPECT_EQ(next, -1);
}

struct RealCase {
    const char* name;
    std::vector<std::string> headers;
    int col;
    int target;
    double impedance;
    std::vector<double> expected;  // empty: the read fails
    const char* message;
};

TEST_F(TabularDataImportTest, ReadsRealColumnsInTheTargetUnit) {
    // Every table has rows {1, 2} and {3, 4}. 1 dBm is 10^((1 - 30) / 10) W = 10^-2.9 W, and as a
    // voltage across 50 ohm it is sqrt(P * 50). 1 V and 3 V across 2 ohm give 1²/2 = 0.5 and 3²/2
    // = 4.5. Unit messages list the unit, then the multiplier, as "(Hz,G)" for F:G:Hz, and column
    // index -1 is reported as column 0.
    const RealCase cases[] = {
        {"plain", {"X", "Y"}, 1, PU_None, 1.0, {2.0, 4.0}, ""},
        {"kilo", {"X:k"}, 0, PU_None, 1.0, {1000.0, 3000.0}, ""},
        {"degrees to radians", {"PHS:Deg"}, 0, PU_Angle, 1.0, {kDeg, 3 * kDeg}, ""},
        {"dBm to watts", {":dBm"}, 0, PU_Power, 1.0, {std::pow(10.0, -2.9), std::pow(10.0, -2.7)}, ""},
        {"dBm to volts at 50 ohm", {":dBm"}, 0, PU_Voltage, 50.0,
         {std::sqrt(std::pow(10.0, -2.9) * 50.0), std::sqrt(std::pow(10.0, -2.7) * 50.0)}, ""},
        {"volts to watts", {"V::V"}, 0, PU_dB, 2.0, {0.5, 4.5}, ""},
        {"not angles", {"X:k"}, 0, PU_Angle, 1.0, {}, "Column 1 must be angles"},
        {"not a voltage", {"X::A"}, 0, PU_Voltage, 1.0, {}, "Column 1 units (A,) incompatible with voltage"},
        {"not a power", {"X", "F:G:Hz"}, 1, PU_PowerLog, 1.0, {}, "Column 2 units (Hz,G) incompatible with power"},
        {"English length", {"X:mil"}, 0, PU_None, 1.0, {}, "Column 1 data units could not be interpreted"},
        {"beyond the columns", {"X", "Y"}, 3, PU_None, 1.0, {}, "Need at least 3 data columns"},
        {"before the columns", {"X", "Y"}, -1, PU_None, 1.0, {}, "Could not determine column 0 information"},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTable table(c.headers, {{1.0, 2.0}, {3.0, 4.0}});
        // Stale contents show that a successful read replaces the values and empties the error,
        // and a failed one writes its message.
        std::vector<double> values{99.0};
        std::string error = "stale";
        const bool ok = ReadRealTableColumn(&table, c.col, c.target, c.impedance, values, error);
        EXPECT_EQ(error, c.message);
        ASSERT_EQ(ok, !c.expected.empty());
        if (!ok) continue;
        ASSERT_EQ(values.size(), c.expected.size());
        // The 1e-15 tolerance allows for rounding in the unit conversions.
        for (std::size_t r = 0; r < values.size(); ++r) EXPECT_NEAR(values[r], c.expected[r], 1e-15);
    }
}

TEST_F(TabularDataImportTest, RealReaderReportsTableFailures) {
    FakeTable table({"X", "Y"}, {{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}});
    std::vector<double> values;
    std::string error;
    // A null table is reported the same way as a failing column count.
    EXPECT_FALSE(ReadRealTableColumn(nullptr, 0, PU_None, 1.0, values, error));
    EXPECT_EQ(error, "IKTabularData::GetNumberCols() failed!");
    table.failCols = true;
    EXPECT_FALSE(ReadRealTableColumn(&table, 0, PU_None, 1.0, values, error));
    EXPECT_EQ(error, "IKTabularData::GetNumberCols() failed!");
    table.failCols = false;
    // Each switch is cleared before the next is set, so every call fails for exactly one reason.
    table.failHeader = 1;
    EXPECT_FALSE(ReadRealTableColumn(&table, 1, PU_None, 1.0, values, error));
    EXPECT_EQ(error, "Could not determine column 2 information");
    table.failHeader = -1;
    table.failRows = true;
    EXPECT_FALSE(ReadRealTableColumn(&table, 0, PU_None, 1.0, values, error));
    EXPECT_EQ(error, "IKTabularData::GetNumberRows() failed!");
    table.failRows = false;
    // A row that cannot be read fails the read: no stale or leftover value passes as data.
    table.failRow = 1;
    EXPECT_FALSE(ReadRealTableColumn(&table, 1, PU_None, 1.0, values, error));
    // Row index 1 and column index 1 appear as row 2, column 2.
    EXPECT_EQ(error, "IKTabularData::GetValue() failed at row 2, column 2");
    table.failRow = -1;
    // With every switch off, the same vectors are reused: the column is read fresh and the earlier
    // message is cleared.
    EXPECT_TRUE(ReadRealTableColumn(&table, 1, PU_None, 1.0, values, error));
    EXPECT_EQ(values, (std::vector<double>{2.0, 4.0, 6.0}));
    EXPECT_EQ(error, "");
}

struct ComplexCase {
    const char* name;
    std::vector<std::string> headers;
    int col;
    int flags;
    KComplex expected;  // the value of the first row
    int next;           // 0: the read fails with message
    const char* message;
};

// Tables of one row; column k holds the value k + 3 (3, 4, 5).
TEST_F(TabularDataImportTest, PairsColumnsIntoComplexValues) {
    const KComplex none{};
    // An unlabelled phase is taken in radians: MAG 3 with PHS 4 gives 3·cos 4 + j·3·sin 4, and
    // with the columns swapped the magnitude is 4 and the phase 3.
    const KComplex polar34{3.0 * std::cos(4.0), 3.0 * std::sin(4.0)};
    const KComplex polar43{4.0 * std::cos(3.0), 4.0 * std::sin(3.0)};
    // An unlabelled column takes whatever completes a pair, and a scalar, or a column that cannot
    // pair, stands alone. kMagnitudeMayStandAlone lets a MAG followed by nothing or by SCALAR read
    // as a real value, but not MAG followed by MAG. kUnlabelledIsScalar keeps an unlabelled column
    // alone unless a phase follows.
    const ComplexCase cases[] = {
        {"RE IM", {"RE", "IM"}, 0, 0, {3, 4}, 2, ""},
        {"IM RE", {"IM", "RE"}, 0, 0, {4, 3}, 2, ""},
        {"MAG PHS", {"MAG", "PHS"}, 0, 0, polar34, 2, ""},
        {"PHS MAG", {"PHS", "MAG"}, 0, 0, polar43, 2, ""},
        {"two unlabelled", {"A", "B"}, 0, 0, {3, 4}, 2, ""},
        {"unlabelled RE", {"A", "RE"}, 0, 0, {4, 3}, 2, ""},
        {"unlabelled IM", {"A", "IM"}, 0, 0, {3, 4}, 2, ""},
        {"RE unlabelled", {"RE", "B"}, 0, 0, {3, 4}, 2, ""},
        {"IM unlabelled", {"IM", "B"}, 0, 0, {4, 3}, 2, ""},
        {"unlabelled PHS", {"A", "PHS"}, 0, 0, polar34, 2, ""},
        {"unlabelled angle", {"A", ":Rad"}, 0, 0, polar34, 2, ""},
        {"unlabelled SCALAR", {"A", "SCALAR"}, 0, 0, {3, 0}, 1, ""},
        {"SCALAR RE", {"SCALAR", "RE"}, 0, 0, {3, 0}, 1, ""},
        {"lone unlabelled", {"A"}, 0, 0, {3, 0}, 1, ""},
        {"lone RE", {"RE"}, 0, 0, {3, 0}, 1, ""},
        {"lone IM", {"IM"}, 0, 0, {0, 3}, 1, ""},
        {"lone SCALAR", {"scalar"}, 0, 0, {3, 0}, 1, ""},
        {"lone MAG allowed", {"MAG"}, 0, kMagnitudeMayStandAlone, {3, 0}, 1, ""},
        {"MAG SCALAR allowed", {"MAG", "SCALAR"}, 0, kMagnitudeMayStandAlone, {3, 0}, 1, ""},
        {"last column", {"A", "RE", "IM"}, 2, 0, {0, 5}, 3, ""},
        {"flag 2: unlabelled before MAG", {"A", "MAG"}, 0, kUnlabelledIsScalar, {3, 0}, 1, ""},
        {"flag 2: two unlabelled", {"A", "B"}, 0, kUnlabelledIsScalar, {3, 0}, 1, ""},
        {"flag 2: unlabelled before PHS", {"A", "PHS"}, 0, kUnlabelledIsScalar, polar34, 2, ""},
        {"flag 2: labelled", {"RE", "IM"}, 0, kUnlabelledIsScalar, {3, 4}, 2, ""},
        {"unlabelled MAG", {"A", "MAG"}, 0, 0, none, 0, "Column 2 is mag, column 1 must be phase or scalar"},
        {"RE MAG", {"RE", "MAG"}, 0, 0, none, 0, "Column 1 is real, column 2 must be imag"},
        {"RE SCALAR", {"RE", "SCALAR"}, 0, 0, none, 0, "Column 1 is real, column 2 must be imag"},
        {"IM PHS", {"X", "IM", "PHS"}, 1, 0, none, 0, "Column 2 is imag, column 3 must be real"},
        {"MAG RE", {"MAG", "RE"}, 0, 0, none, 0, "Column 1 is mag, column 2 must be phase"},
        {"lone MAG", {"MAG"}, 0, 0, none, 0, "Column 1 is mag, column 2 must be phase"},
        {"MAG SCALAR", {"MAG", "SCALAR"}, 0, 0, none, 0, "Column 1 is mag, column 2 must be phase"},
        {"MAG MAG allowed alone", {"MAG", "MAG"}, 0, kMagnitudeMayStandAlone, none, 0,
         "Column 1 is mag, column 2 must be phase"},
        {"PHS IM", {"PHS", "IM"}, 0, 0, none, 0, "Column 1 is phase, column 2 must be mag"},
        {"lone PHS", {"PHS"}, 0, 0, none, 0, "Column 1 is phase, column 2 must be mag"},
        {"angle unlabelled", {":Deg", "B"}, 0, 0, none, 0, "Column 1 is phase, column 2 must be mag"},
    };
    for (const ComplexCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTable table(c.headers, {{3.0, 4.0, 5.0}});
        std::vector<KComplex> values;
        std::string error = "stale";
        int next = -1;
        // PU_None at 1 ohm, so the values come through unconverted.
        const bool ok = ReadComplexTableColumn(&table, c.col, PU_None, 1.0, values, error, &next, c.flags);
        EXPECT_EQ(error, c.message);
        ASSERT_EQ(ok, c.next != 0);
        if (!ok) continue;
        // next is one past the last column consumed: 1 for a lone first column, 2 for a pair, 3
        // for the lone last column.
        EXPECT_EQ(next, c.next);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_NEAR(values[0].re, c.expected.re, 1e-15);
        EXPECT_NEAR(values[0].im, c.expected.im, 1e-15);
    }
}

TEST_F(TabularDataImportTest, ComplexValuesInTheTargetUnit) {
    // MAG 2 at 90 degrees is 2j, and MAG 4 at 180 degrees is -4.
    const std::vector<std::vector<double>> rows = {{2.0, 90.0}, {4.0, 180.0}};
    std::vector<KComplex> values;
    std::string error;
    int next = 0;
    FakeTable degrees({"MAG", "PHS:Deg"}, rows);
    ASSERT_TRUE(ReadComplexTableColumn(&degrees, 0, PU_None, 1.0, values, error, &next, 0));
    EXPECT_EQ(next, 2);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0].re, 0.0, 1e-15);
    EXPECT_NEAR(values[0].im, 2.0, 1e-15);
    EXPECT_NEAR(values[1].re, -4.0, 1e-15);
    EXPECT_NEAR(values[1].im, 0.0, 1e-15);

    // Either order of the parts gives the same values, each part in its own unit.
    FakeTable reIm({"RE:k", "IM:m"}, {{1.0, 2.0}, {3.0, 4.0}});
    FakeTable imRe({"IM:m", "RE:k"}, {{2.0, 1.0}, {4.0, 3.0}});
    std::vector<KComplex> swapped;
    // A null next pointer is accepted when the caller does not need it.
    ASSERT_TRUE(ReadComplexTableColumn(&reIm, 0, PU_None, 1.0, values, error, nullptr, 0));
    ASSERT_TRUE(ReadComplexTableColumn(&imRe, 0, PU_None, 1.0, swapped, error, nullptr, 0));
    EXPECT_EQ(values, swapped);
    // RE is in kilo and IM in milli, so 1 becomes 1000 and 2 becomes 0.002.
    EXPECT_EQ(values, (std::vector<KComplex>{{1000.0, 0.002}, {3000.0, 0.004}}));

    // A magnitude in dBm read as power at phase 0.
    FakeTable power({"MAG:dBm", "PHS"}, {{0.0, 0.0}});
    ASSERT_TRUE(ReadComplexTableColumn(&power, 0, PU_Power, 1.0, values, error, nullptr, 0));
    // 0 dBm is 1 mW, that is 0.001 W, and phase 0 leaves the imaginary part exactly zero.
    EXPECT_NEAR(values[0].re, 0.001, 1e-18);
    EXPECT_EQ(values[0].im, 0.0);
}

TEST_F(TabularDataImportTest, ComplexReaderMessages) {
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        int col;
        int target;
        const char* message;
    };
    // Unit errors name the column that carries the bad unit, so the swapped pair blames column 2
    // though reading starts at column 1. A phase column with a non-angle unit gets its own
    // message.
    const Case cases[] = {
        {"beyond the columns", {"RE", "IM"}, 3, PU_None, "Need at least 3 data columns"},
        {"primary units", {"RE:mil", "IM"}, 0, PU_None, "Data units could not be interpreted for column 1"},
        {"secondary units", {"RE", "IM:mil"}, 0, PU_None, "Data units could not be interpreted for column 2"},
        {"swapped primary units", {"IM", "RE:mil"}, 0, PU_None, "Data units could not be interpreted for column 2"},
        {"primary not a voltage", {"RE::Hz", "IM"}, 0, PU_Voltage, "Column 1 units (Hz,) incompatible with voltage"},
        {"secondary not a power", {"RE", "IM:k:Hz"}, 0, PU_Power, "Column 2 units (Hz,k) incompatible with power"},
        {"primary not angles", {"RE:k", "IM"}, 0, PU_Angle, "Column 1 must be angles"},
        {"phase units", {"MAG", "PHS:k"}, 0, PU_None, "Column 2 angle values required, units incompatible"},
        {"swapped phase units", {"PHS:k", "MAG"}, 0, PU_None, "Column 1 angle values required, units incompatible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTable table(c.headers, {{1.0, 2.0}});
        std::vector<KComplex> values;
        std::string error;
        EXPECT_FALSE(ReadComplexTableColumn(&table, c.col, c.target, 1.0, values, error, nullptr, 0));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(TabularDataImportTest, ComplexReaderReportsTableFailures) {
    FakeTable table({"RE", "IM"}, {{1.0, 2.0}, {3.0, 4.0}});
    std::vector<KComplex> values;
    std::string error;
    int next = -1;
    table.failCols = true;
    EXPECT_FALSE(ReadComplexTableColumn(&table, 0, PU_None, 1.0, values, error, &next, 0));
    EXPECT_EQ(error, "IKTabularData::GetNumberCols() failed!");
    table.failCols = false;
    table.failHeader = 0;
    EXPECT_FALSE(ReadComplexTableColumn(&table, 0, PU_None, 1.0, values, error, &next, 0));
    // A failing header on either member of the pair is reported with that member's 1-based column.
    EXPECT_EQ(error, "Could not determine column information for column 1");
    table.failHeader = 1;
    EXPECT_FALSE(ReadComplexTableColumn(&table, 0, PU_None, 1.0, values, error, &next, 0));
    EXPECT_EQ(error, "Could not determine column information for column 2");
    table.failHeader = -1;
    table.failRows = true;
    EXPECT_FALSE(ReadComplexTableColumn(&table, 0, PU_None, 1.0, values, error, &next, 0));
    EXPECT_EQ(error, "IKTabularData::GetNumberRows() failed!");
    table.failRows = false;
    table.failRow = 1;
    EXPECT_FALSE(ReadComplexTableColumn(&table, 0, PU_None, 1.0, values, error, &next, 0));
    // Row index 1 fails while reading column index 0, the first member of the pair.
    EXPECT_EQ(error, "IKTabularData::GetValue() failed at row 2, column 1");
    EXPECT_EQ(next, -1);  // untouched by failed reads
}

}  // namespace
