// The LDMOS device plug-ins Orlek_TRQ4C_40P, Orlek_TRQ4D_40P and Orlek_TRQ4F
// loaded as the simulator loads them: every element's components, nodes and
// values read back after Initialize on a swept Zth_Enable and temperature,
// against a copy of their component tables; their records and registration
// order; zarsim list, show, tree and netlist; and the package network of a
// one-path and a dual-path device against ngspice with the shells left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_A1.h"
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_C.h"
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4C_40P_V0p1.h"
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_A_SDD.h"
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_C_SDD.h"
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_V0p1_SDD.h"
#include "Orlek_TRQ4F/KOrlek_TRQ4F_C2_SDD.h"
#include "Orlek_TRQ4F/KOrlek_TRQ4F_V0p4_SDD.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKQuerryShell.h"
#include "simulator/LinearAnalysis.h"
#include "support/ComponentReadBack.h"
#include "support/ElementLibraryTest.h"
#include "support/FakeParameters.h"
#include "support/NgspiceAc.h"
#include "support/ZarsimRun.h"

namespace {

using zar::host::ElementRegistry;

// ---------------------------------------------------------------------------
// The devices' component tables, copied as they stand.

const char* const kOnePathTRQ4CL = R"(
| 1 | `INDQ_Orlek` | (15, 1) | 1: 2.5e-11; 2: 100; 3: 2.1e9; 4: 0 |
| 2 | `INDQ_Orlek` | (14, 15) | 1: 1.2676666666666667e-10; 2: 20; 3: 2.1e9; 4: 0 |
| 3 | `INDQ_Orlek` | (13, 12) | 1: 9.272666666666667e-11; 2: 20; 3: 2.1e9; 4: 0 |
| 4 | `INDQ_Orlek` | (2, 11) | 1: 2.5e-11; 2: 100; 3: 2.1e9; 4: 0 |
| 5 | `INDQ_Orlek` | (11, 13) | 1: 2.424e-10; 2: 20; 3: 2.1e9; 4: 0 |
| 6 | `INDQ_Orlek` | (10, 9) | 1: 2.517e-10; 2: 20; 3: 2.1e9; 4: 0 |
| 7 | `MUC2` | (8, 7, 19, 18) | 1: 2.517e-10; 2: 0; 3: 9.272666666666667e-11; 4: 0; 5: 0.055 |
| 8 | `MUC2` | (6, 12, 19, 7) | 1: 1.2676666666666667e-10; 2: 0; 3: 9.272666666666667e-11; 4: 0; 5: 0 |
| 9 | `MUC2` | (14, 10, 6, 8) | 1: 1.2676666666666667e-10; 2: 0; 3: 2.517e-10; 4: 0; 5: 0.045 |
| 10 | `CAP` | (3, 15) | 1: 2e-13 |
| 11 | `CAP` | (17, 4) | 1: 0.001 |
| 12 | `RES` | (17, 4) | 1: 0.42 |
| 13 | `RES` | (17, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 14 | `IND` | (5, 3) | 1: 0 |
| 15 | `SRL` | (16, 5) | 1: 0.002; 2: 4.5e-12 |
| 16 | `CAP` | (5, 13) | 1: 2.5e-11 |
| 17 | `CAP` | (5, 9) | 1: 1e-10 |
| 18 | `CAP` | (3, 11) | 1: 4.1e-12 |
| 19 | "^Orlek_TRQ4CL_40P_C" | (19, 18, 16, 17) | 1: T |
)";

// The one-path table of Orlek_TRQ4D_40P_A, in the same columns as the one above. Its die row
// carries an X4 prefix before the caret, which Element() strips.
const char* const kOnePathTRQ4D = R"(
| 1 | `INDQ_Orlek` | (15, 14) | 1: 1.7976666666666665e-10; 2: 10; 3: 2.6e9; 4: 0 |
| 2 | `INDQ_Orlek` | (13, 1) | 1: 2.5e-11; 2: 100; 3: 2.6e9; 4: 0 |
| 3 | `INDQ_Orlek` | (12, 13) | 1: 8.366666666666668e-11; 2: 10; 3: 2.6e9; 4: 0 |
| 4 | `INDQ_Orlek` | (11, 10) | 1: 7.214e-11; 2: 10; 3: 2.6e9; 4: 0 |
| 5 | `INDQ_Orlek` | (9, 11) | 1: 1.554e-10; 2: 30; 3: 2.6e9; 4: 0 |
| 6 | `INDQ_Orlek` | (2, 9) | 1: 2.5e-11; 2: 100; 3: 2.6e9; 4: 0 |
| 7 | "X4^Orlek_TRQ4D_40P_C" | (19, 18, 17, 16) | 1: T |
| 8 | `MUC2` | (8, 7, 19, 18) | 1: 1.7976666666666665e-10; 2: 0; 3: 7.214e-11; 4: 0; 5: 0 |
| 9 | `MUC2` | (6, 10, 19, 7) | 1: 8.366666666666668e-11; 2: 0; 3: 7.214e-11; 4: 0; 5: 0 |
| 10 | `MUC2` | (12, 15, 6, 8) | 1: 8.366666666666668e-11; 2: 0; 3: 1.7976666666666665e-10; 4: 0; 5: 0 |
| 11 | `CAP` | (3, 13) | 1: 2e-13 |
| 12 | `CAP` | (16, 4) | 1: 0.001 |
| 13 | `RES` | (16, 4) | 1: 0.42 |
| 14 | `RES` | (16, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 15 | `IND` | (5, 3) | 1: 1e-14 |
| 16 | `SRL` | (17, 5) | 1: 0.002; 2: 3e-12 |
| 17 | `CAP` | (5, 11) | 1: 2e-11 |
| 18 | `CAP` | (5, 14) | 1: 1e-10 |
| 19 | `CAP` | (3, 9) | 1: 1.5e-12 |
)";

// The one-path table of Orlek_TRQ4F_V0p4. Its MUC2 row is written "^MUC2", so the row's reference
// text keeps the caret while Element() still yields MUC2 for the read-back and the deck.
const char* const kOnePathTRQ4F = R"(
| 1 | `INDQ_Orlek` | (2, 7) | 1: 2.5e-11; 2: 10; 3: 1e9; 4: 0 |
| 2 | `INDQ_Orlek` | (7, 13) | 1: 1.2733333333333333e-10; 2: 10; 3: 1e9; 4: 0 |
| 3 | `INDQ_Orlek` | (12, 6) | 1: 1.1666666666666668e-10; 2: 10; 3: 1e9; 4: 0 |
| 4 | `INDQ_Orlek` | (6, 1) | 1: 2.5e-11; 2: 10; 3: 1e9; 4: 0 |
| 5 | "X4^Orlek_TRQ4F_C2" | (11, 10, 9, 8) | 1: T |
| 6 | `CAP` | (3, 6) | 1: 1.5e-12 |
| 7 | `SRL` | (9, 5) | 1: 0.002; 2: 0 |
| 8 | `IND` | (5, 3) | 1: 1e-13 |
| 9 | `CAP` | (8, 4) | 1: 0.001 |
| 10 | `RES` | (8, 4) | 1: 0.4 |
| 11 | `RES` | (8, 4) | 1: `Zth_Enable` × 1e9 + 1e-18 |
| 12 | "^MUC2" | (12, 13, 11, 10) | 1: 5.833333333333334e-11; 2: 0; 3: 6.366666666666667e-11; 4: 0; 5: 0.0001 |
| 13 | `CAP` | (3, 7) | 1: 1.5e-12 |
)";

// Columns are owner device, row index, reference, nodes and writes. DualPath keeps only the rows
// whose first cell matches its name, so each dual-path device gets two rows on its six terminals.
// Each row passes the device's own Zth_Enable at index 1 and T at index 2.
const char* const kDualPaths = R"(
| `Orlek_TRQ4C_40P_V0p1` | 1 | "LDMOS2^Orlek_TRQ4CL_40P_A1" | (1, 2, 5, 6) | 1: `Zth_Enable`; 2: T |
| `Orlek_TRQ4C_40P_V0p1` | 2 | "LDMOS1^Orlek_TRQ4CL_40P_A1" | (3, 4, 5, 6) | 1: `Zth_Enable`; 2: T |
| `Orlek_TRQ4D_40P_V0p1` | 1 | "LDMOS2^Orlek_TRQ4D_40P_A" | (1, 2, 5, 6) | 1: `Zth_Enable`; 2: T |
| `Orlek_TRQ4D_40P_V0p1` | 2 | "LDMOS1^Orlek_TRQ4D_40P_A" | (3, 4, 5, 6) | 1: `Zth_Enable`; 2: T |
)";

// Columns are the die wrapper's name followed by the ten values written into indices 1 to 10 of
// its single card row. The last value, T, lands at index 10, which CollectCardTemperatures reads
// back. The netlist test checks the first four values of Orlek_TRQ4F_C2 as NCELL, LGF, PCELL and
// DTA.
const char* const kDieWrappers = R"(
| `Orlek_TRQ4CL_40P_C` | 61 | 0.000327 | 4.8e-05 | 0 | 1 | 1 | 0 | 1 | 0 | T |
| `Orlek_TRQ4D_40P_C` | 61 | 0.000327 | 4.8e-05 | 0 | 1 | 1 | 0 | 1 | 0 | T |
| `Orlek_TRQ4F_C2` | 80 | 0.000312 | 4.8e-05 | 0 | 1 | 1 | 0 | 1 | 0 | T |
)";

// ---------------------------------------------------------------------------
// The tables as data.

// A written value: a constant, the device's temperature T, its Zth_Enable,
// or the thermal switch Zth_Enable × 1e9 + 1e-18.
struct WrittenValue {
    // Only Constant uses `value`. The other kinds are resolved per sweep point from the Zth_Enable
    // and temperature handed to At.
    enum Kind { Constant, Temperature, Zth, Switch } kind = Constant;
    double value = 0;
    // Evaluates the written value at one sweep point. For example, Switch at zth 0.5 gives 0.5 ×
    // 1e9 + 1e-18, which rounds to exactly 5e8 in double.
    double At(double zth, double t) const {
        switch (kind) {
            case Temperature: return t;
            case Zth: return zth;
            case Switch: return zth * 1e9 + 1e-18;
            case Constant: break;
        }
        return value;
    }
};

// One table row: the reference as written, the element's node numbers, and the values it writes
// keyed by parameter index. Because the map is ordered, rbegin() gives the highest written index.
struct ComponentRow {
    std::string reference;
    std::vector<int> nodes;
    std::map<int, WrittenValue> writes;
    // Everything after the first caret. With no caret, find returns npos and npos + 1 wraps to 0,
    // so the whole reference is returned. For example, "X4^Orlek_TRQ4D_40P_C" gives
    // Orlek_TRQ4D_40P_C and "INDQ_Orlek" stays as it is.
    std::string Element() const { return reference.substr(reference.find('^') + 1); }
};

// `terminals` is the count of external nodes the device exposes. `nodes` is what its description
// reports. Throughout the test, nodes == 4 is taken to mean a die wrapper.
struct DeviceTable {
    std::string name;
    int terminals = 0;
    int nodes = 0;
    std::vector<ComponentRow> rows;
};

// Strips spaces, backticks and double quotes from both ends only. So "`Zth_Enable` × 1e9 + 1e-18"
// keeps its inner backtick, which ParseValue tolerates by matching only the prefix and the tail.
std::string Trim(std::string s) {
    const auto keep = [](char c) { return c != ' ' && c != '`' && c != '"'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), keep));
    s.erase(std::find_if(s.rbegin(), s.rend(), keep).base(), s.end());
    return s;
}

// Splits one table line on bars. The text before the first bar is discarded. A line ending in a
// bar yields no trailing empty cell, because the final getline extracts nothing and fails.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    return cells;
}

// The raw strings begin and end with a newline, so their first and last lines are empty and are
// skipped here.
std::vector<std::vector<std::string>> TableLines(const char* text) {
    std::vector<std::vector<std::string>> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Cells(line));
    return lines;
}

// The exact name is tested before the prefix, so a plain Zth_Enable is not mistaken for the
// switch. strtod must consume the whole text, or the row is flagged; the value is still returned
// either way.
WrittenValue ParseValue(const std::string& text) {
    if (text == "T") return {WrittenValue::Temperature};
    if (text == "Zth_Enable") return {WrittenValue::Zth};
    if (text.rfind("Zth_Enable", 0) == 0) {
        EXPECT_NE(text.find("× 1e9 + 1e-18"), std::string::npos) << text;
        return {WrittenValue::Switch};
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << text;
    return {WrittenValue::Constant, v};
}

// Drops the opening parenthesis and splits on commas. atoi skips the leading blank and stops at
// the closing parenthesis, so "(15, 1)" gives {15, 1}.
std::vector<int> ParseNodes(const std::string& text) {
    std::vector<int> nodes;
    std::stringstream in(text.substr(1));
    for (std::string n; std::getline(in, n, ',');) nodes.push_back(std::atoi(n.c_str()));
    return nodes;
}

// Entries are split on ';' and then at the first ':'. For example, "1: 2.5e-11; 2: 100" writes
// index 1 = 2.5e-11 and index 2 = 100. A repeated index would overwrite the earlier one.
ComponentRow ParseRow(const std::string& reference, const std::string& nodes, const std::string& written) {
    ComponentRow row{reference, ParseNodes(nodes), {}};
    std::stringstream in(written);
    for (std::string entry; std::getline(in, entry, ';');) {
        const auto colon = entry.find(':');
        row.writes[std::atoi(entry.substr(0, colon).c_str())] = ParseValue(Trim(entry.substr(colon + 1)));
    }
    return row;
}

// The first cell, the row number, is ignored; rows are kept in table order, which CheckLevel
// compares position by position. Every one-path device has 4 terminals.
DeviceTable OnePath(const std::string& name, int nodes, const char* table) {
    DeviceTable e{name, 4, nodes, {}};
    for (const auto& cells : TableLines(table)) e.rows.push_back(ParseRow(cells[1], cells[2], cells[3]));
    return e;
}

// The dual paths report six terminals and six nodes, and each of their rows nests a one-path
// device.
DeviceTable DualPath(const std::string& name) {
    DeviceTable e{name, 6, 6, {}};
    for (const auto& cells : TableLines(kDualPaths))
        if (cells[0] == name) e.rows.push_back(ParseRow(cells[2], cells[3], cells[4]));
    return e;
}

// One component, "^Orlek_TRQ9A" on (1, 2, 3, 4, 4), indices 1 to 10 of the card.
DeviceTable DieWrapper(const std::string& name) {
    // cells[0] is the wrapper's name, so cells[i] is the value for index i. All wrappers are 4
    // terminals and 4 nodes, which is what marks a die elsewhere in this file.
    DeviceTable e{name, 4, 4, {}};
    for (const auto& cells : TableLines(kDieWrappers)) {
        if (cells[0] != name) continue;
        ComponentRow row{"^Orlek_TRQ9A", {1, 2, 3, 4, 4}, {}};
        for (int i = 1; i <= 10; ++i) row.writes[i] = ParseValue(cells[std::size_t(i)]);
        e.rows.push_back(row);
    }
    return e;
}

// Built once on first use. The order of this list is also the registration order that
// RecordsRegisterInTableOrderAndDetachOnUnload expects from the registry.
const std::vector<DeviceTable>& Tables() {
    static const std::vector<DeviceTable> elements = {
        DualPath("Orlek_TRQ4C_40P_V0p1"),
        OnePath("Orlek_TRQ4CL_40P_A1", 19, kOnePathTRQ4CL),
        DieWrapper("Orlek_TRQ4CL_40P_C"),
        OnePath("Orlek_TRQ4D_40P_A", 19, kOnePathTRQ4D),
        DieWrapper("Orlek_TRQ4D_40P_C"),
        DualPath("Orlek_TRQ4D_40P_V0p1"),
        DieWrapper("Orlek_TRQ4F_C2"),
        OnePath("Orlek_TRQ4F_V0p4", 13, kOnePathTRQ4F),
    };
    return elements;
}

// Linear lookup by name. An unknown name throws, which would end the test that asked rather than
// fail one expectation.
const DeviceTable& TableOf(const std::string& name) {
    for (const DeviceTable& e : Tables())
        if (e.name == name) return e;
    throw std::logic_error("no table of element " + name);
}

// ---------------------------------------------------------------------------
// Reading the loaded devices back.

constexpr int kPlugins = 3;
// Each name is loaded as ZAR_BIN_DIR/<name>.so in SetUp.
const char* const kPluginNames[kPlugins] = {"Orlek_TRQ4C_40P", "Orlek_TRQ4D_40P", "Orlek_TRQ4F"};

// The sweep: Zth_Enable 1 (the default), 0, 0.5 and a negative value, each
// with its own temperature.
const std::vector<double> kZth = {1.0, 0.0, 0.5, -0.25};
// Paired with kZth by position, so sweep point p has Zth_Enable kZth[p] and temperature
// kKelvin[p].
const std::vector<double> kKelvin = {300.15, 350.5, 233.15, 400.0};
// Four frequencies, one per sweep point. CollectCardTemperatures uses their count as the number of
// points.
const std::vector<double> kFrequencies = {1e8, 1e9, 2e9, 3e9};

// Returns an empty pointer when the object is null or does not give S_OK, so callers test the
// result instead of the HRESULT.
template <class I>
ComPtr<I> Query(IUnknown* object, REFIID iid) {
    ComPtr<I> out;
    if (object && object->QueryInterface(iid, reinterpret_cast<void**>(out.Put())) != S_OK) out.Reset();
    return out;
}

using zar::test::Components;
using zar::test::ElementOf;
using zar::test::NodesOf;
using zar::test::ParamCount;
using zar::test::ValueOf;

// Fixture that loads the three plugins before each test. It keeps every parameter list it builds
// for as long as the test runs.
class LdmosDevicesTest : public zar::test::ElementLibraryTest {
protected:
    void SetUp() override {
        ElementLibraryTest::SetUp();
        for (const char* plugin : kPluginNames) plugins.Load(std::string(ZAR_BIN_DIR) + "/" + plugin + ".so");
    }

    // Registry lookup by UTF-16 name. After the plugins are unloaded, the test expects nullptr
    // here.
    static IKElementRecord* Record(const std::string& name) {
        return ElementRegistry::Instance().Find(Utf8ToUtf16(name).c_str());
    }

    // The element's components, checked row by row against its table with
    // the device's own values `zth` and `kelvin` per sweep row, and every
    // nested device with the values its row writes into it.
    void CheckLevel(IKNLAgregateModel* aggregate, const DeviceTable& table, const std::vector<double>& zth,
                    const std::vector<double>& kelvin, const std::string& where) {
        // Each nesting level adds its reference path to the trace, so a failure names the level it
        // came from.
        SCOPED_TRACE(where);
        const std::vector<IKModelComponent*> components = Components(aggregate);
        // Rows are matched by position, so a count mismatch would misalign every later row; the
        // check stops here.
        ASSERT_EQ(components.size(), table.rows.size());
        for (std::size_t k = 0; k < components.size(); ++k) {
            SCOPED_TRACE("row " + std::to_string(k + 1));
            IKModelComponent* c = components[k];
            const ComponentRow& row = table.rows[k];
            EXPECT_EQ(ElementOf(c), row.Element());
            EXPECT_EQ(NodesOf(c), row.nodes);
            const int count = ParamCount(c);
            // Index 0 is not compared. Indices 1 to count-1 are, so the highest written index must
            // lie below count.
            ASSERT_GT(count, row.writes.rbegin()->first);
            for (int i = 1; i < count; ++i)
                for (std::size_t p = 0; p < zth.size(); ++p) {
                    const double got = ValueOf(c, i, int(p));
                    const auto w = row.writes.find(i);
                    // Bit for bit; an index the row does not write keeps the unset mark.
                    const double expected = w == row.writes.end() ? DBL_MAX : w->second.At(zth[p], kelvin[p]);
                    EXPECT_EQ(got, expected) << "index " << i << " at point " << p;
                }
            // A component nests only if its element is one of the tables and it exposes a nested
            // aggregate. INDQ_Orlek and the card are not tables, so they are treated as leaves
            // here.
            ComPtr<IKModelComponentEx> ex = Query<IKModelComponentEx>(c, IID_IKModelComponentEx);
            IKNLAgregateModel* nested = nullptr;
            const bool isDevice = std::any_of(Tables().begin(), Tables().end(),
                                              [&](const DeviceTable& e) { return e.name == row.Element(); });
            // A table device that fails to give its nested aggregate is reported; any other
            // component simply moves on to the next row.
            if (!isDevice || !ex || ex->GetNLAgregateModel(&nested) != S_OK || !nested) {
                EXPECT_FALSE(isDevice) << row.Element() << " is a device and must nest";
                continue;
            }
            const DeviceTable& inner = TableOf(row.Element());
            // A die wrapper reads its temperature at 1, the others Zth_Enable at 1 and T at 2.
            std::vector<double> innerZth, innerKelvin;
            for (std::size_t p = 0; p < zth.size(); ++p) {
                // The nested device's inputs are read back from this component at each point
                // rather than recomputed. A die wrapper has no Zth_Enable, so it gets zeros, which
                // its constant-or-T rows never use.
                innerZth.push_back(inner.terminals == 4 && inner.nodes == 4 ? 0.0 : ValueOf(c, 1, int(p)));
                // For a die, T is at index 1. For a one-path device under a dual path, T is at
                // index 2 after Zth_Enable at 1.
                innerKelvin.push_back(ValueOf(c, inner.nodes == 4 ? 1 : 2, int(p)));
            }
            // Recurses with the inner table and the values actually passed down, so an error at
            // any level shows up as a wrong value below it.
            CheckLevel(nested, inner, innerZth, innerKelvin, where + "/" + row.reference);
        }
    }

    // The card of every die below the aggregate, with its SIMULATION_TEMP per point.
    static void CollectCardTemperatures(IKNLAgregateModel* aggregate, std::vector<std::vector<double>>& out) {
        // Records index 10 of each card at every point, which the die wrapper writes from T. It
        // descends into every other nested aggregate but not into the card itself.
        for (IKModelComponent* c : Components(aggregate)) {
            if (ElementOf(c) == "Orlek_TRQ9A") {
                std::vector<double> t;
                for (std::size_t p = 0; p < kFrequencies.size(); ++p) t.push_back(ValueOf(c, 10, int(p)));
                out.push_back(t);
            }
            ComPtr<IKModelComponentEx> ex = Query<IKModelComponentEx>(c, IID_IKModelComponentEx);
            IKNLAgregateModel* nested = nullptr;
            if (ex && ex->GetNLAgregateModel(&nested) == S_OK && nested && ElementOf(c) != "Orlek_TRQ9A")
                CollectCardTemperatures(nested, out);
        }
    }

    // A model of the element on the sweep, its own parameters per point.
    IKElectModel* Create(const DeviceTable& table, zar::host::HostElement& element) {
        // The list is kept in m_params for the rest of the test rather than on the stack.
        zar::test::FakeParameterList& params = m_params.emplace_back();
        params.Add(u"ID", IKParamDef::ElementName, {0.0});
        // Dies take only ID and SIMULATION_TEMPERATURE; the others also take Zth_Enable. That
        // gives the 2 and 3 parameter counts checked against zarsim.
        const bool die = table.nodes == 4;
        if (!die) params.Add(u"Zth_Enable", IKParamDef::Real, kZth);
        params.Add(u"SIMULATION_TEMPERATURE", IKParamDef::Real, kKelvin, 1);
        // hr starts at E_FAIL, so the check passes only if Initialize reports S_OK. Only the count
        // of the element's messages is printed on failure.
        HRESULT hr = E_FAIL;
        IKElectModel* model = Initialize(Record(table.name), &params, kFrequencies, element, hr);
        EXPECT_EQ(hr, S_OK) << table.name << ": " << zar::test::MessageTexts(element).size() << " message(s)";
        return model;
    }

    std::vector<zar::test::FakeParameterList> m_params;
};

// Checks that each compiled description agrees with its table copy in terminals, nodes, row count
// and every reference text, in order.
TEST_F(LdmosDevicesTest, TheDescriptionsNameTheTablesReferences) {
    const struct {
        const char* name;
        const KDeviceDescription& description;
    } devices[] = {
        {"Orlek_TRQ4C_40P_V0p1", KOrlek_TRQ4C_40P_V0p1::s_Description},
        {"Orlek_TRQ4CL_40P_A1", KOrlek_TRQ4CL_40P_A1::s_Description},
        {"Orlek_TRQ4CL_40P_C", KOrlek_TRQ4CL_40P_C::s_Description},
        {"Orlek_TRQ4D_40P_A", KOrlek_TRQ4D_40P_A_SDD::s_Description},
        {"Orlek_TRQ4D_40P_C", KOrlek_TRQ4D_40P_C_SDD::s_Description},
        {"Orlek_TRQ4D_40P_V0p1", KOrlek_TRQ4D_40P_V0p1_SDD::s_Description},
        {"Orlek_TRQ4F_C2", KOrlek_TRQ4F_C2_SDD::s_Description},
        {"Orlek_TRQ4F_V0p4", KOrlek_TRQ4F_V0p4_SDD::s_Description},
    };
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        const DeviceTable& table = TableOf(d.name);
        EXPECT_EQ(d.description.numbTerminals, table.terminals);
        EXPECT_EQ(d.description.numbNodes, table.nodes);
        // The per-row loop below indexes both lists, so unequal sizes stop this device.
        ASSERT_EQ(d.description.rows.size(), table.rows.size());
        // The reference text decides the kind of component: a caret makes it report.
        for (std::size_t k = 0; k < table.rows.size(); ++k)
            EXPECT_EQ(Utf16ToUtf8(WideView(d.description.rows[k].reference)), table.rows[k].reference) << k + 1;
    }
}

// For every table, builds the model on the four-point sweep and checks each level's values bit for
// bit. It also checks that every card sees the swept temperature and that the model answers as a
// shell.
TEST_F(LdmosDevicesTest, EveryElementWritesItsTableAtEverySweepPointThroughEveryLevel) {
    for (const DeviceTable& table : Tables()) {
        zar::host::HostElement element("X1", zar::test::QuietElementOptions());
        IKElectModel* model = Create(table, element);
        ASSERT_NE(model, nullptr) << table.name;
        ComPtr<IKNLAgregateModel> aggregate = Query<IKNLAgregateModel>(model, IID_IKNLAgregateModel);
        ASSERT_TRUE(aggregate) << table.name;
        const bool die = table.nodes == 4;
        // A die's rows never read Zth_Enable, so zeros stand in for it at the top level.
        CheckLevel(aggregate.Get(), table, die ? std::vector<double>(kZth.size(), 0.0) : kZth, kKelvin, table.name);

        // The swept temperature reaches every card unchanged at each point.
        std::vector<std::vector<double>> cards;
        CollectCardTemperatures(aggregate.Get(), cards);
        // A dual-path device holds one card per path, so it has two; every other device has one.
        EXPECT_EQ(cards.size(), table.terminals == 6 ? 2u : 1u) << table.name;
        for (const auto& t : cards) EXPECT_EQ(t, kKelvin) << table.name;
        // Every device holds a shell through its card.
        ComPtr<IKQuerryShell> shell = Query<IKQuerryShell>(model, IID_IKQuerryShell);
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->IsShell(), S_OK) << table.name;
        // The model is released explicitly once this device's checks are done.
        model->Release();
    }
}

// Reads the thermal-switch resistor of Orlek_TRQ4F_V0p4 at each sweep point and compares it
// exactly. This includes the negative Zth_Enable, which gives a negative resistance unchanged.
TEST_F(LdmosDevicesTest, TheThermalSwitchIsWrittenBitForBitAndNeverClamped) {
    // 1 -> 1e9 (+ 1e-18, below its last digit), 0 -> 1e-18, 0.5 -> 5e8, -0.25 -> -2.5e8.
    const double expected[] = {1e9 + 1e-18, 1e-18, 5e8 + 1e-18, -2.5e8 + 1e-18};
    // 1e-18 is far below the spacing of doubles near 5e8, so the sum equals 5e8 exactly, while 0 ×
    // 1e9 leaves 1e-18 itself.
    EXPECT_EQ(expected[1], 1e-18);
    EXPECT_EQ(expected[2], 5e8);
    zar::host::HostElement element("X1", zar::test::QuietElementOptions());
    IKElectModel* model = Create(TableOf("Orlek_TRQ4F_V0p4"), element);
    ASSERT_NE(model, nullptr);
    ComPtr<IKNLAgregateModel> aggregate = Query<IKNLAgregateModel>(model, IID_IKNLAgregateModel);
    // Position 10 is the eleventh row of kOnePathTRQ4F, the RES written from Zth_Enable × 1e9 +
    // 1e-18.
    IKModelComponent* sw = Components(aggregate.Get()).at(10);
    ASSERT_EQ(ElementOf(sw), "RES");
    for (int p = 0; p < 4; ++p) EXPECT_EQ(ValueOf(sw, 1, p), expected[p]) << p;
    model->Release();
}

// Three checks: the registry holds the table devices in table order, zarsim list reports each with
// its node and parameter counts, and unloading removes every record.
TEST_F(LdmosDevicesTest, RecordsRegisterInTableOrderAndDetachOnUnload) {
    std::vector<std::string> names;
    // Records that are not among the tables are ignored, so only the relative order of the tables'
    // devices is compared.
    for (IKElementRecord* record : ElementRegistry::Instance().Records()) {
        const char16_t* name = nullptr;
        record->GetName(&name);
        const std::string n = Utf16ToUtf8(WideView(name));
        if (std::any_of(Tables().begin(), Tables().end(), [&](const DeviceTable& e) { return e.name == n; }))
            names.push_back(n);
    }
    std::vector<std::string> inOrder;
    for (const DeviceTable& e : Tables()) inOrder.push_back(e.name);
    EXPECT_EQ(names, inOrder);

    const zar::test::ZarsimRun run = zar::test::RunZarsim("list", ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const DeviceTable& e : Tables()) {
        const std::string line = "user\\lumped\\" + e.name;
        const auto at = run.output.find(line + " ");
        ASSERT_NE(at, std::string::npos) << e.name;
        // The text from the device's path to the end of its line; the expected fields are looked
        // for only there.
        const std::string rest = run.output.substr(at, run.output.find('\n', at) - at);
        // The parameter count 2 or 3 follows from Create: dies have no Zth_Enable.
        const std::string expected = "nodes=" + std::to_string(e.terminals) + " params=" +
                                     (e.nodes == 4 ? "2" : "3") + " model=6 flags=0x804 branches=-";
        EXPECT_NE(rest.find(expected), std::string::npos) << rest;
    }

    // Unloading detaches the records, the last registered first.
    plugins.UnloadAll();
    for (const DeviceTable& e : Tables()) EXPECT_EQ(Record(e.name), nullptr) << e.name;
}

// Runs zarsim show on every device, tree on one dual-path device, and netlist on Orlek_TRQ4F_V0p4,
// and matches fixed text in their output.
TEST_F(LdmosDevicesTest, ShowTreeAndNetlistOfTheDevices) {
    // Each record, and its own operating-point references first (the merged ones follow).
    const std::map<std::string, std::string> opPoints = {
        {"Orlek_TRQ4C_40P_V0p1", "LDMOS2^Orlek_TRQ4CL_40P_A1, LDMOS1^Orlek_TRQ4CL_40P_A1"},
        {"Orlek_TRQ4CL_40P_A1", "Orlek_TRQ4CL_40P_C"},
        {"Orlek_TRQ4CL_40P_C", "VEZUVOR010"},
        {"Orlek_TRQ4D_40P_A", "X4^VEZUVOR010"},
        {"Orlek_TRQ4D_40P_C", "VEZUVOR010"},
        {"Orlek_TRQ4D_40P_V0p1", "LDMOS2^Orlek_TRQ4D_40P_A, LDMOS1^Orlek_TRQ4D_40P_A"},
        {"Orlek_TRQ4F_C2", "VEZUVOR010"},
        {"Orlek_TRQ4F_V0p4", "X4^Orlek_TRQ4F_C2, MUC2"},
    };
    for (const DeviceTable& e : Tables()) {
        const zar::test::ZarsimRun show = zar::test::RunZarsim("show " + e.name, ZAR_BIN_DIR);
        ASSERT_EQ(show.status, 0) << show.errors;
        const bool die = e.nodes == 4;
        std::vector<std::string> lines = {
            "path         user\\lumped\\" + e.name,
            "symbol       daru@vuvedoz.idu",
            "description  Verilog-A translation",
            "vendor       ZAR",
            "nodes        " + std::to_string(e.terminals),
            "model type   6",
            "record code  1",
            "flags        0x804",
            "device flag  1",
            "branches     -",
            "op points    " + opPoints.at(e.name),
            std::string("parameters   ") + (die ? "2" : "3"),
            "ID                       ElementName  16    0x0        X                    Element ID",
            "SIMULATION_TEMPERATURE   Real         6     0x1        _TEMP                Global Temperature"};
        // Only non-die devices list Zth_Enable.
        if (!die)
            lines.push_back("Zth_Enable               Real         15    0x0        1.000000e+000        Description");
        for (const std::string& line : lines)
            EXPECT_NE(show.output.find(line), std::string::npos) << line << "\n" << show.output;
        // Zth_Enable must be absent exactly when the device is a die.
        EXPECT_EQ(show.output.find("Zth_Enable") == std::string::npos, die) << show.output;
    }

    // Two paths of 19 components each, their dies down to the shells.
    const zar::test::ZarsimRun tree = zar::test::RunZarsim("tree Orlek_TRQ4C_40P_V0p1", ZAR_BIN_DIR);
    ASSERT_EQ(tree.status, 0) << tree.errors;
    // 38 leaves are the 19 components of each of the two paths.
    EXPECT_NE(tree.output.find("6 terminal(s), 38 leaf component(s)"), std::string::npos) << tree.output;
    EXPECT_NE(tree.output.find("Orlek_TRQ4CL_40P_A1(2)/Orlek_TRQ4CL_40P_C(1)/Orlek_TRQ9A(1)/VEZUVOR010(1) shell"),
              std::string::npos)
        << tree.output;
    // Each INDQ_Orlek, a linear aggregate the simulator takes as one leaf, is
    // followed by its ladder in its own numbering (terminals 6 and 7 last).
    EXPECT_NE(tree.output.find("      Orlek_TRQ4CL_40P_A1(1)/INDQ_Orlek(18)/SRL(8)"), std::string::npos)
        << tree.output;
    EXPECT_NE(tree.output.find("      Orlek_TRQ4CL_40P_A1(1)/INDQ_Orlek(18)/RES(1) linear     4 6"), std::string::npos)
        << tree.output;

    // The shell is written through the card with the die's values
    // (PackagedDeviceNetlistTest checks the netlist carries no error).
    const zar::test::ZarsimRun netlist = zar::test::RunZarsim("netlist Orlek_TRQ4F_V0p4 --aplac", ZAR_BIN_DIR);
    // The card's shell line starts with VEZUVOR010 followed by an instance name beginning with x.
    const auto shell = netlist.output.find("VEZUVOR010 x");
    ASSERT_NE(shell, std::string::npos) << netlist.output << netlist.errors;
    const std::string line = netlist.output.substr(shell, netlist.output.find('\n', shell) - shell);
    // The nodes are the die row (11, 10, 9, 8) of kOnePathTRQ4F mapped through the wrapper's (1,
    // 2, 3, 4, 4). NCELL, LGF, PCELL and DTA are the first four values of Orlek_TRQ4F_C2 in
    // kDieWrappers.
    for (const char* text : {" 11 10 9 8 8 ", " NCELL=80 ", " LGF=0.000312 ", " PCELL=4.8e-05 ", " DTA=0 ",
                             " SIMULATION_TEMPERATURE=300.15 ", " IGNOREBUILTINETPARAMS"})
        EXPECT_NE(line.find(text), std::string::npos) << text << "\n" << line;
    // The netlist must start with its #load line.
    EXPECT_EQ(netlist.output.find("#load"), 0u) << netlist.output;
}

// ---------------------------------------------------------------------------
// The package against ngspice: the component tables written as a deck, the
// dies left open.

// INDQ_Orlek as the model's ladder: series L - Lx (Rdc is 0 throughout),
// then the chain of four inductors with the resistors from its head.
std::string Ladder(const std::string& name, const std::string& a, const std::string& b, const ComponentRow& row) {
    // Reads L, Q and the frequency F. With w0 = 2πF, Rx = w0 L / Q and Lx = L / Q. For row 1 of
    // kOnePathTRQ4CL (L 2.5e-11, Q 100, F 2.1e9), Lx = 2.5e-13, the series part is 2.475e-11, and
    // Rx ≈ 3.2987e-3.
    const double L = row.writes.at(1).value, Q = row.writes.at(2).value, F = row.writes.at(3).value;
    // Index 4 is not modelled by this ladder, so each row must write 0 there.
    EXPECT_EQ(row.writes.at(4).value, 0.0);
    const double w0 = F * 6.283185307179586, Rx = w0 * L / Q, Lx = Rx / w0;
    const std::string n4 = name + "_4", n3 = name + "_3", n2 = name + "_2", n1 = name + "_1";
    // Fixed buffer for nine component lines; the short names used here keep it well under 1024.
    char deck[1024];
    std::snprintf(deck, sizeof deck,
                  "L%s_s %s %s %.17g\nL%s_1 %s %s %.17g\nL%s_2 %s %s %.17g\nL%s_3 %s %s %.17g\nL%s_4 %s %s %.17g\n"
                  "R%s_1 %s %s %.17g\nR%s_2 %s %s %.17g\nR%s_3 %s %s %.17g\nR%s_4 %s %s %.17g\n",
                  name.c_str(), a.c_str(), n4.c_str(), L - Lx, name.c_str(), n4.c_str(), n3.c_str(), 8.42921 * Lx,
                  name.c_str(), n3.c_str(), n2.c_str(), 3.06501 * Lx, name.c_str(), n2.c_str(), n1.c_str(),
                  1.08987 * Lx, name.c_str(), n1.c_str(), b.c_str(), 0.395321 * Lx, name.c_str(), n4.c_str(),
                  n3.c_str(), 0.352474 * Rx, name.c_str(), n4.c_str(), n2.c_str(), 1.085 * Rx, name.c_str(),
                  n4.c_str(), n1.c_str(), 2.95174 * Rx, name.c_str(), n4.c_str(), b.c_str(), 14.224 * Rx);
    // Inductors run a → n4 → n3 → n2 → n1 → b. All four resistors hang from n4, the chain's head,
    // to n3, n2, n1 and b.
    return deck;
}

// A series R-L between a and b: a 0 V source where both are 0.
std::string SeriesRL(const std::string& name, const std::string& a, const std::string& b, double r, double l) {
    std::ostringstream out;
    out.precision(17);
    // With both values zero, a 0 V source joins the two nodes, since ngspice would reject a
    // zero-valued R.
    if (r == 0 && l == 0) out << "V" << name << " " << a << " " << b << " 0\n";
    else if (l == 0) out << "R" << name << " " << a << " " << b << " " << r << "\n";
    else if (r == 0) out << "L" << name << " " << a << " " << b << " " << l << "\n";
    else out << "R" << name << " " << a << " " << name << "_m " << r << "\nL" << name << " " << name << "_m " << b
             << " " << l << "\n";
    return out.str();
}

// The deck of one level: node n of the element is `nodeName(n)`.
std::string Deck(const DeviceTable& table, const std::vector<std::string>& terminals, const std::string& prefix,
                 double zth) {
    // Node 0 is ground; nodes 1 to terminals are the caller's nets; all higher nodes are made
    // unique by the prefix.
    const auto node = [&](int n) {
        if (n == 0) return std::string("0");
        if (n <= table.terminals) return terminals[std::size_t(n - 1)];
        return prefix + "n" + std::to_string(n);
    };
    std::ostringstream deck;
    deck.precision(17);
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const ComponentRow& row = table.rows[k];
        // The name is the prefix, c and the row number, so nested levels, which extend the prefix,
        // never collide.
        const std::string name = prefix + "c" + std::to_string(k + 1);
        const std::string element = row.Element();
        // All values are evaluated at 300.15 K with this level's Zth_Enable. Nested levels receive
        // the same zth.
        const auto v = [&](int i) { return row.writes.at(i).At(zth, 300.15); };
        if (element == "INDQ_Orlek") {
            deck << Ladder(name, node(row.nodes[0]), node(row.nodes[1]), row);
        } else if (element == "MUC2") {
            // L1 (with R1) from n1 to n3, L2 (with R2) from n2 to n4, coupled by K with the dots at n1 and n2.
            deck << SeriesRL(name + "a", node(row.nodes[0]), node(row.nodes[2]), v(2), v(1));
            // The coupling line refers to L<name>a and L<name>b, the inductor names SeriesRL gives
            // these branches.
            deck << SeriesRL(name + "b", node(row.nodes[1]), node(row.nodes[3]), v(4), v(3));
            // A zero coupling factor writes no K line, leaving two independent branches.
            if (v(5) != 0) deck << "K" << name << " L" << name << "a L" << name << "b " << v(5) << "\n";
        } else if (element == "CAP") {
            deck << "C" << name << " " << node(row.nodes[0]) << " " << node(row.nodes[1]) << " " << v(1) << "\n";
        } else if (element == "RES" || element == "IND" || element == "SRL") {
            // IND writes only an inductance at index 1; SRL writes R at 1 and L at 2; RES writes
            // only R.
            const double r = element == "IND" ? 0.0 : v(1);
            const double l = element == "RES" ? 0.0 : v(element == "IND" ? 1 : 2);
            // The 1e-18 ohm switch is an ideal short at these tolerances.
            deck << SeriesRL(name, node(row.nodes[0]), node(row.nodes[1]), std::fabs(r) < 1e-12 ? 0.0 : r, l);
        } else if (element.find("_C") != std::string::npos) {
            // The die: a shell, left open.
        } else {
            // A nested device: its nodes are mapped to this level's nets, and its own deck is
            // written under the row's name.
            std::vector<std::string> inner;
            for (int n : row.nodes) inner.push_back(node(n));
            deck << Deck(TableOf(element), inner, name + "_", zth);
        }
    }
    return deck.str();
}

// Y of the element with its shells open against the deck's, every port
// shunted by 50 ohm on both sides. With the die open nothing reaches the
// thermal terminal (the last): its row and column are 0, which ngspice only
// resolves to the rounding of the package's large thermal capacitance, and
// the host to that of its own elimination.
void ExpectMatchesNgspice(const std::string& name, double zth) {
    // Builds the deck with 50 Ω from every terminal to ground. It solves the host's Y at the same
    // frequencies and compares only the electrical ports, the last terminal being thermal.
    SCOPED_TRACE(name + " Zth_Enable=" + std::to_string(zth));
    const DeviceTable& table = TableOf(name);
    // The last terminal is the thermal one; the first n-1 are compared against ngspice.
    const int n = table.terminals, electrical = n - 1;
    std::vector<std::string> terminals;
    std::string shunts;
    for (int t = 1; t <= n; ++t) {
        terminals.push_back(std::to_string(t));
        shunts += "Rport" + std::to_string(t) + " " + std::to_string(t) + " 0 50\n";
    }
    const std::string deck = Deck(table, terminals, "x", zth) + shunts;
    const auto reference = zar::test::NgspiceImpedance(deck, n, 1e8, 6e9, 60);
    // The host places the device with only Zth_Enable set, at exactly the frequencies ngspice
    // returned.
    zar::host::PlacedInstance instance(name,
                                       zar::host::PlacedInstance::ParseSettings({"Zth_Enable=" + std::to_string(zth)}),
                                       reference.frequencies, zar::test::QuietElementOptions());
    const auto points = zar::host::RunLinearAnalysis(instance, 50.0, true);
    ASSERT_EQ(points.size(), reference.frequencies.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const zar::test::ComplexMatrix& y = points[k].y;
        // The host's Y is taken without shunts, so 1/50 added to each diagonal entry gives the
        // shunted network whose inverse impedance ngspice reports.
        const zar::test::ComplexMatrix ports =
            y.topLeftCorner(electrical, electrical) +
            zar::test::ComplexMatrix::Identity(electrical, electrical) / 50.0;
        const zar::test::ComplexMatrix expected =
            reference.impedance[k].inverse().topLeftCorner(electrical, electrical);
        // The comparison is relative, at 1e-9 of the reference's norm.
        EXPECT_LT((ports - expected).norm(), 1e-9 * expected.norm()) << "f=" << points[k].frequency;
        // Zero to the rounding of w Cth (Cth = 1 mF in every path).
        const double roundingOfCth = 1e-15 * 2 * std::numbers::pi * points[k].frequency * 1e-3;
        // Both the thermal row and the thermal column must be zero to this bound.
        EXPECT_LE(y.row(n - 1).norm() + y.col(n - 1).norm(), roundingOfCth) << "f=" << points[k].frequency;
    }
}

// Compares one single-path device, one more, and one dual-path device, each with the switch open
// (Zth_Enable 1 gives 1e9 Ω) and shorted (0). The test is skipped when ngspice is absent.
TEST_F(LdmosDevicesTest, PackagesWithTheShellsOpenMatchNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    for (const char* name : {"Orlek_TRQ4F_V0p4", "Orlek_TRQ4D_40P_A", "Orlek_TRQ4C_40P_V0p1"})
        for (double zth : {1.0, 0.0}) ExpectMatchesNgspice(name, zth);
}

}  // namespace
