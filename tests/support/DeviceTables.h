#pragma once
// The component tables of the packaged devices as the device's component
// table writes them, one line per component:
//   | 5 | "^Orlek_GNW9A_V03" | (13, 14, 12, 11, 11) | 1: 10; 2: 0.0001; 6: T |
// read into rows that tests compare the loaded plug-ins with.
#include <map>
#include <string>
#include <vector>

namespace zar::test {

// A written value: a constant, the device's temperature T, its Zth_Enable,
// or the thermal switch Zth_Enable × 1e9 + 1e-18.
struct TableValue {
    enum Kind { Constant, Temperature, ZthEnable, ThermalSwitch };
    Kind kind = Constant;
    double constant = 0.0;
    double At(double zthEnable, double temperature) const;
};

struct TableRow {
    std::string reference;  // "RES", "^Orlek_GNW9A_V03", "HFET1^..."
    std::vector<int> nodes;
    std::map<int, TableValue> writes;  // by the component's parameter index
    bool Reporting() const { return reference.find('^') != std::string::npos; }
    std::string Element() const { return reference.substr(reference.find('^') + 1); }
    // The text before the caret; empty without one.
    std::string Instance() const { return Reporting() ? reference.substr(0, reference.find('^')) : std::string(); }
};

// Blank lines are skipped; throws std::invalid_argument for a line that is
// not such a row or a value that does not read.
std::vector<TableRow> ReadComponentTable(const std::string& text);
TableValue ReadTableValue(const std::string& text);

// One entry of a list of written values such as
//   1 `L_m` = 2.3e-05, 3 `T_K` = `DTA` + 297, 7 `SIMULATION_TEMPERATURE` = T
// the component's parameter name (empty where the list gives none) and the
// terms of the value's sum, backticks dropped.
struct NamedWrite {
    std::string name;
    std::vector<std::string> terms;
    // Each term a number or a name that `symbols` gives a value; throws
    // std::invalid_argument for another.
    double At(const std::map<std::string, double>& symbols) const;
};

// By the component's parameter index; throws std::invalid_argument for an
// entry that does not read.
std::map<int, NamedWrite> ReadNamedWrites(const std::string& text);
// The terms of "`Rth` + `Rth`" and the like.
NamedWrite ReadWrittenSum(const std::string& name, const std::string& text);

}  // namespace zar::test
