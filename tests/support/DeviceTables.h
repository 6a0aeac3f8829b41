#pragma once
// The component tables of the packaged devices as their documentation
// writes them, one line per component:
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

}  // namespace zar::test
