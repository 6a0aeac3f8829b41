#pragma once
// An aggregate written as an equivalent netlist: a sub-circuit of its
// components between its terminal nodes. Each component is written by its
// own model when that model can extract itself (a nested aggregate), or by
// the extractor that "Extract_map.txt" names for its element at the level
// (fitted to the component's admittance at the sweep frequencies up to the
// map's limit), or else as itself: element name, nodes, parameters, record.
// A component's multiplier scales the admittance an extractor fits; written
// as itself, a component whose multiplier is not 1 gets it as a last
// parameter "M" (that many elements in parallel).
class KModelComponent;
struct IKNetlistWriter;
struct IKExtractionControl;

// Answers true. A component whose model cannot give its admittance at a
// frequency an extractor needs throws "Element failed to calculate Y matrix ".
bool ExportAggregateNetlist(IKNetlistWriter* writer, int level, int nTerminals, const int* terminals, int nFreq,
                           const double* frequencies, KModelComponent* first, IKExtractionControl* control);
