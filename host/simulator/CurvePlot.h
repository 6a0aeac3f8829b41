#pragma once
// A family of curves drawn by gnuplot as an SVG file from the columns of a
// CSV file (one header line): each curve is a run of consecutive data rows.
#include <string>
#include <vector>

namespace zar::host {

struct CurvePlot {
    std::string csvPath;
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

// Runs gnuplot. Throws std::runtime_error when gnuplot is missing, fails or
// writes no file.
void DrawCurves(const CurvePlot& plot);

}  // namespace zar::host
