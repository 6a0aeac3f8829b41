#pragma once
// A family of curves drawn by gnuplot as an SVG file from the columns of
// CSV data (one header line): each curve is a run of consecutive data rows.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zar::host {

struct CurvePlot {
    std::string svgPath;
    std::string title;
    int xColumn = 1;  // from 1
    int yColumn = 2;
    std::string xLabel;  // with the unit, "V(1) [V]"
    std::string yLabel;
    struct Curve {
        std::string title;  // empty: no key entry
        int firstRow = 0;   // data rows from 0, the header not counted
        int lastRow = 0;
    };
    std::vector<Curve> curves;
};

// Runs gnuplot on the data that writeData writes, in a private temporary
// folder, and writes the SVG to svgPath through a checked output file; the
// folder goes whatever happens, and svgPath is only replaced by a complete
// drawing. Throws std::runtime_error (OutputError for svgPath) when gnuplot
// is missing or fails, or a file cannot be written.
void DrawCurves(const CurvePlot& plot, const std::function<void(std::ostream&)>& writeData);

}  // namespace zar::host
