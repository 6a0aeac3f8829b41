#pragma once
// Reading columns of the simulator's data tables (IKTabularData) into values
// of the unit a caller asks for. A column's header gives its kind (keyword
// "RE", "IM", "MAG", "PHS" or "SCALAR", any letter case) and its unit and
// multiplier texts. A complex value stands in one column, or in a pair of
// columns (real and imaginary parts, or magnitude and phase, in either order).
// Every reader answers false with a message in error when it cannot read.
#include <string>
#include <vector>

#include "Schematc/Units.h"
#include "sdk/IKTabularData.h"
#include "sdk/KComplex.h"

enum ColumnKind : int { CK_None = 0, CK_Real = 1, CK_Imag = 2, CK_Mag = 3, CK_Phase = 4, CK_Scalar = 5 };

// Flags of ReadComplexTableColumn.
constexpr int kMagnitudeMayStandAlone = 1;
constexpr int kUnlabelledIsScalar = 2;  // unless the next column is a phase

// Kind, parameter unit code and multiplier of column col. A header whose unit
// texts do not parse gives no unit (PU_None, UMT_None); an unlabelled angle
// column is a phase.
bool GetTableColumnInfo(IKTabularData* table, int col, ColumnKind& kind, int& unit, UnitMultiplier& mult);

// Labels an unlabelled member of a column pair from its partner: two
// unlabelled columns are real and imaginary parts, and an unlabelled column
// beside "RE" ("IM") is the other part.
void CompleteColumnPairKinds(ColumnKind& first, ColumnKind& second);

// The column after the complex value that starts at col: col + 2 when col
// and col + 1 both exist and neither is "SCALAR", else col + 1.
bool GetNextComplexColumn(IKTabularData* table, int col, int& next);

// Column col as doubles in the unit of parameter unit code target (impedance
// in ohms for voltage-power conversions).
bool ReadRealTableColumn(IKTabularData* table, int col, int target, double impedance, std::vector<double>& values,
                         std::string& error);

// The complex value that starts at column col; next (may be null) receives
// the column after the columns read.
bool ReadComplexTableColumn(IKTabularData* table, int col, int target, double impedance,
                            std::vector<KComplex>& values, std::string& error, int* next, int flags);
