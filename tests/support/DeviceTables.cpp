/*
 * Reads the text of device component tables and of lists of named written values into TableRow and
 * NamedWrite values, and evaluates those values. ReadComponentTable splits the text into lines,
 * each line into bar-separated cells, the node cell into integers and the write cell into
 * index:value pairs that ReadTableValue classifies. ReadNamedWrites splits its text on commas and
 * hands each entry's name and sum text to ReadWrittenSum. A piece that does not read throws
 * std::invalid_argument instead of being skipped, and so does an index written twice in one row or
 * list.
 */
#include "support/DeviceTables.h"

#include <sstream>
#include <stdexcept>

namespace zar::test {
namespace {

// Strips spaces, backticks and double quotes from both ends, not tabs; ` "^X" ` gives ^X, and text
// made only of those characters gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" `\"");
    const auto last = text.find_last_not_of(" `\"");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// std::getline drops a trailing empty part, so "a,b," gives two parts while "a,,b" keeps the empty
// middle one; empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// std::stoi skips leading whitespace and throws when no digits follow; a remainder that Trim does
// not empty throws, so "12 " reads as 12 but "12x" throws.
int Integer(const std::string& text) {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (Trim(text.substr(used)).size()) throw std::invalid_argument("not an integer: " + text);
    return value;
}

}  // namespace

// The switch never yields exactly zero: a zthEnable of 1 gives 1e9 + 1e-18, and 0 gives 1e-18.
double TableValue::At(double zthEnable, double temperature) const {
    switch (kind) {
        case Temperature: return temperature;
        case ZthEnable: return zthEnable;
        case ThermalSwitch: return zthEnable * 1e9 + 1e-18;
        case Constant: break;
    }
    return constant;
}

// Backticks are removed inside the text too, so "`T`" reads as T. The three symbolic forms must
// match exactly, single spaces included. Anything else must be one number that std::stod consumes
// whole: "1e-3" reads, "1e-3 V" throws.
TableValue ReadTableValue(const std::string& text) {
    std::string value = Trim(text);
    std::erase(value, '`');
    if (value == "T") return {TableValue::Temperature};
    if (value == "Zth_Enable") return {TableValue::ZthEnable};
    if (value == "Zth_Enable \u00d7 1e9 + 1e-18") return {TableValue::ThermalSwitch};
    std::size_t used = 0;
    const double number = std::stod(value, &used);
    if (used != value.size()) throw std::invalid_argument("not a value: " + text);
    return {TableValue::Constant, number};
}

// Each term is looked up as a symbol first, and only otherwise read as a number; terms {"DTA",
// "297"} with DTA = 3 sum to 300.
double NamedWrite::At(const std::map<std::string, double>& symbols) const {
    double sum = 0.0;
    for (const std::string& term : terms) {
        if (const auto symbol = symbols.find(term); symbol != symbols.end()) {
            sum += symbol->second;
            continue;
        }
        std::size_t used = 0;
        const double number = std::stod(term, &used);
        if (used != term.size()) throw std::invalid_argument("not a value: " + term);
        sum += number;
    }
    return sum;
}

NamedWrite ReadWrittenSum(const std::string& name, const std::string& text) {
    NamedWrite write{name, {}};
    std::string rest = text;
    std::erase(rest, '`');
    // Splits only on " + " with its spaces: "`Rth` + `Rth`" gives the terms Rth and Rth, "a+b"
    // stays one term, and empty text gives a single empty term.
    for (std::size_t at = 0;;) {
        const std::size_t plus = rest.find(" + ", at);
        write.terms.push_back(Trim(rest.substr(at, plus == std::string::npos ? std::string::npos : plus - at)));
        if (plus == std::string::npos) break;
        at = plus + 3;
    }
    return write;
}

std::map<int, NamedWrite> ReadNamedWrites(const std::string& text) {
    std::map<int, NamedWrite> writes;
    for (const std::string& entry : Split(text, ',')) {
        // An entry reads as an index before the first backtick, a name between the two backticks
        // and a sum after the " = " that follows them. "1 `L_m` = 2.3e-05" gives index 1, name L_m
        // and the term 2.3e-05. An entry without two backticks and " = " throws.
        const auto tick = entry.find('`');
        const auto close = tick == std::string::npos ? tick : entry.find('`', tick + 1);
        const auto equals = close == std::string::npos ? close : entry.find(" = ", close);
        if (equals == std::string::npos) throw std::invalid_argument("not a named value: " + entry);
        const int index = Integer(entry.substr(0, tick));
        if (!writes.emplace(index, ReadWrittenSum(entry.substr(tick + 1, close - tick - 1), entry.substr(equals + 3)))
                 .second)
            throw std::invalid_argument("index written twice: " + text);
    }
    return writes;
}

// A row such as "| 5 | \"^X\" | (1, 2) | 1: 10; 6: T |" splits into exactly five cells, because
// the bar that ends it adds no sixth: an empty cell, the number, which is not read, the reference,
// the nodes and the writes.
std::vector<TableRow> ReadComponentTable(const std::string& text) {
    std::vector<TableRow> rows;
    for (const std::string& line : Split(text, '\n')) {
        if (Trim(line).empty()) continue;
        const std::vector<std::string> cells = Split(line, '|');
        if (cells.size() != 5 || !Trim(cells[0]).empty()) throw std::invalid_argument("not a component row: " + line);
        TableRow row;
        row.reference = Trim(cells[2]);
        const std::string nodes = Trim(cells[3]);
        // The node cell must be parenthesised; "()" gives no parts and so an empty node list.
        if (nodes.size() < 2 || nodes.front() != '(' || nodes.back() != ')')
            throw std::invalid_argument("not a node list: " + line);
        for (const std::string& n : Split(nodes.substr(1, nodes.size() - 2), ',')) row.nodes.push_back(Integer(n));
        // Each ';' part needs a colon, so a blank write cell throws and every row must write at
        // least one value.
        for (const std::string& w : Split(cells[4], ';')) {
            const auto colon = w.find(':');
            if (colon == std::string::npos) throw std::invalid_argument("not a written value: " + w);
            const int index = Integer(w.substr(0, colon));
            if (!row.writes.emplace(index, ReadTableValue(w.substr(colon + 1))).second)
                throw std::invalid_argument("index written twice: " + line);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zar::test
