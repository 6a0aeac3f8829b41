/*
 * Reads a plain-text table into a TableContents. Each line is split into blank-separated fields
 * and comment lines are skipped. The first remaining line becomes the column headers, and every
 * later line becomes one row of finite numbers, appended to one flat row-major vector. Reader
 * holds the stream, the current line and a line counter, so each failure message can name the
 * source and the line. Fail throws TableFileError, which ends parsing at the first fault.
 * ReadTableFile opens the file and hands it to ParseTable, which builds one Reader and runs Read
 * once.
 */
#include "simulator/TableFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <string_view>

namespace zar::host {

namespace {

// '\r' counts as a blank, so the CR of a CR LF line end is dropped as trailing space rather than
// becoming part of the last field.
constexpr std::string_view kBlanks = " \t\r";

// The fields are views into line and never empty. They stay valid only while that string lives; in
// Reader it is m_line, which the next getline overwrites.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(kBlanks, pos)) != std::string_view::npos) {
        // find_first_of gives npos for a field that runs to the end, and min clamps it to the
        // size. For "1.0 2" the second field starts at 4, end becomes 5, and the field is "2".
        const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool IsComment(const std::vector<std::string_view>& fields) {
    // front().front() is never empty, because SplitFields pushes no empty field. Only the first
    // character of the first field counts, so "#x 1" is a comment but "1 #x" is not.
    return fields.empty() || fields.front().front() == '!' || fields.front().front() == '#';
}

// A finite number in C notation, the whole field; an optional leading '+'.
bool ParseNumber(std::string_view field, double& value) {
    // from_chars takes no leading '+', so one is removed first. It is kept when another sign
    // follows, so "+-1" and "++1" still fail rather than read as -1. A lone "+" is not stripped
    // and fails.
    if (field.size() > 1 && field.front() == '+' && field[1] != '-' && field[1] != '+') field.remove_prefix(1);
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check refuses trailing text such as "1.5x". isfinite refuses "inf" and "nan", which
    // from_chars accepts. An out-of-range value fails through its error code.
    return error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

class Reader {
public:
    Reader(std::istream& in, const std::string& sourceName) : m_in(in), m_source(sourceName) {}

    TableContents Read() {
        TableContents table;
        std::vector<std::string_view> fields;
        // An empty or comment-only file fails here, with the line number set one past the last
        // line.
        if (!NextContentLine(fields)) Fail("missing header line: the file holds no column keywords");
        ReadHeader(fields, table.columns);
        while (NextContentLine(fields)) {
            // Every row must hold exactly as many fields as the header has columns. A wider or
            // narrower row fails before any of its values are stored.
            if (fields.size() != table.columns.size())
                Fail("the row holds " + std::to_string(fields.size()) + " numbers, the header names " +
                     std::to_string(table.columns.size()) + " columns");
            for (std::string_view field : fields) {
                double value = 0.0;
                if (!ParseNumber(field, value)) {
                    std::string message = "'";
                    message += field;
                    message += "' is not a finite number";
                    Fail(message);
                }
                // Values go in row by row, so value (r, c) sits at r * columns + c.
                table.values.push_back(value);
            }
            // rows is an int, so the count is checked before the increment rather than allowed to
            // overflow.
            if (table.rows == INT32_MAX) Fail("too many rows");
            ++table.rows;
        }
        return table;
    }

private:
    // The fields of the next line that is not a comment; false at the end.
    bool NextContentLine(std::vector<std::string_view>& fields) {
        while (std::getline(m_in, m_line)) {
            ++m_lineNumber;
            fields = SplitFields(m_line);
            if (!IsComment(fields)) return true;
        }
        ++m_lineNumber;  // messages about the end name the line after the last
        return false;
    }

    void ReadHeader(const std::vector<std::string_view>& fields, std::vector<TableColumn>& columns) {
        for (std::string_view field : fields) {
            std::string_view texts[3];  // keyword, multiplier, unit
            std::size_t count = 0;
            // Splits one header field at its colons into keyword, multiplier and unit. Missing
            // parts stay empty, and ":k" gives an empty keyword.
            for (std::string_view rest = field;;) {
                // This check runs at the start of a pass, so it is reached only after a third
                // colon. "A:B:C" breaks with count 3, while "A:B:C:D" comes back here and fails.
                if (count == 3) Fail("header field '" + std::string(field) + "' has more than KEYWORD:MULTIPLIER:UNIT");
                const std::size_t colon = rest.find(':');
                texts[count++] = rest.substr(0, colon);
                if (colon == std::string_view::npos) break;
                rest.remove_prefix(colon + 1);
            }
            double number = 0.0;
            // Any header field whose keyword reads as a number is refused. This is how a first
            // line of data is caught as a missing header.
            if (ParseNumber(texts[0], number))
                Fail("missing header line: expected column keywords, found the number '" + std::string(texts[0]) +
                     "'");
            // The texts are copied into strings because they are views into m_line, which the next
            // row overwrites.
            columns.push_back(TableColumn{std::string(texts[0]), std::string(texts[1]), std::string(texts[2])});
        }
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw TableFileError(m_source + ":" + std::to_string(m_lineNumber) + ": " + what);
    }

    std::istream& m_in;
    // A reference to the caller's name. The Reader lives only within the one expression in
    // ParseTable, while that string is still alive.
    const std::string& m_source;
    std::string m_line;
    int m_lineNumber = 0;
};

}  // namespace

TableContents ParseTable(std::istream& in, const std::string& sourceName) { return Reader(in, sourceName).Read(); }

TableContents ReadTableFile(const std::string& path) {
    // Binary mode keeps the bytes as they are; the CR of a CR LF line end is removed as a blank by
    // SplitFields.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives the "FILE: ..." form of the message, with no line number.
    if (!in) throw TableFileError(path + ": cannot open the table file");
    return ParseTable(in, path);
}

}  // namespace zar::host
