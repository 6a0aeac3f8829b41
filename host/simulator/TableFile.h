#pragma once
// Data tables in plain text files, which a table parameter of a placed
// element names and a model reads column by column.
//
// File format (UTF-8 text; lines end with LF or CR LF):
//
//   ! S-parameter of port 1, magnitude and phase
//   F:G:Hz   MAG   PHS:Deg
//   1.0      0.95  -12.5
//   2.0      0.91  -25.0
//
// - Blank lines, and lines whose first non-blank character is '!' or '#', are
//   comments; they may stand anywhere.
// - The first other line is the header: one field per column, fields
//   separated by blanks or tabs. A field is KEYWORD, KEYWORD:MULTIPLIER or
//   KEYWORD:MULTIPLIER:UNIT. The keyword names the column: RE, IM, MAG, PHS
//   and SCALAR (any letter case) tell a model how columns form complex
//   values; any other word, or none (":k"), makes a plain column. The
//   multiplier (f p n u m c k M G T, mil in ft mi, C K F, Rad Deg, dBm dBW)
//   and the unit (Hz F H Ohm S m Eng Deg s V A W dB) give the unit of the
//   column's numbers; both are optional and are interpreted by the model.
// - Every following line is one row: one finite number per column in C
//   notation (12, -0.5, +3e-9), separated by blanks or tabs.
//
// A file is refused, with a message that names the file and the line, when
// it has no header (the first line holds numbers, or no line is left after
// the comments), when a header field has more than two colons, when a row
// holds more or fewer numbers than the header has columns, or when a field of
// a row is not a finite number. A table may have no rows.
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zar::host {

struct TableColumn {
    std::string keyword;
    std::string multiplier;
    std::string unit;
};

struct TableContents {
    std::vector<TableColumn> columns;
    std::vector<double> values;  // row by row
    int rows = 0;
};

// "FILE:LINE: what is wrong", or "FILE: ..." when the file cannot be read.
struct TableFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the table file at path; throws TableFileError.
TableContents ReadTableFile(const std::string& path);
// Reads a table from in; sourceName names it in messages.
TableContents ParseTable(std::istream& in, const std::string& sourceName);

}  // namespace zar::host
