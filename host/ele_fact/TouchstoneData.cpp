#include "ele_fact/TouchstoneData.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

namespace zar::host {
namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct Format {
    double unit = 1e9;
    std::string pairs = "MA";
    double reference = 50.0;
};

class Parser {
public:
    Parser(const std::string& path, int ports) : m_path(path), m_ports(ports) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw TouchstoneError("Touchstone file '" + m_path + "', line " + std::to_string(m_line) + ": " + what);
    }

    void Option(std::istringstream& words) {
        std::string word;
        while (words >> word) {
            const std::string key = Upper(word);
            if (key == "HZ" || key == "KHZ" || key == "MHZ" || key == "GHZ")
                m_format.unit = key == "HZ" ? 1.0 : key == "KHZ" ? 1e3 : key == "MHZ" ? 1e6 : 1e9;
            else if (key == "RI" || key == "MA" || key == "DB")
                m_format.pairs = key;
            else if (key == "S")
                continue;
            else if (key == "Y" || key == "Z" || key == "G" || key == "H")
                Fail("only S parameters are read, not " + key);
            else if (key == "R") {
                std::string value;
                if (!(words >> value)) Fail("the option R has no value");
                m_format.reference = Number(value);
                if (!(m_format.reference > 0.0)) Fail("the reference resistance must be positive");
            } else
                Fail("unknown option '" + word + "'");
        }
    }

    double Number(const std::string& word) const {
        const char* begin = word.c_str();
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(begin, &end);
        if (end == begin || *end != '\0') Fail("'" + word + "' is not a number");
        if (!std::isfinite(value) || errno == ERANGE) Fail("'" + word + "' is not a finite number");
        return value;
    }

    TouchstoneData::Complex Pair(double a, double b) const {
        const double degrees = std::numbers::pi / 180.0;
        if (m_format.pairs == "RI") return {a, b};
        const double magnitude = m_format.pairs == "MA" ? a : std::pow(10.0, a / 20.0);
        return std::polar(magnitude, b * degrees);
    }

    // The count of numbers line l (from 0) of a group holds.
    int ExpectedOnLine(int l) const {
        if (m_ports <= 2) return 1 + 2 * m_ports * m_ports;
        const int linesPerRow = (m_ports + 3) / 4;
        const int chunk = l % linesPerRow;
        const int pairs = std::min(4, m_ports - 4 * chunk);
        return 2 * pairs + (l == 0 ? 1 : 0);
    }
    int LinesPerGroup() const { return m_ports <= 2 ? 1 : m_ports * ((m_ports + 3) / 4); }

    std::string m_path;
    int m_ports;
    int m_line = 0;
    Format m_format;
};

}  // namespace

TouchstoneData TouchstoneData::Read(const std::string& path, int ports) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TouchstoneError("Touchstone file '" + path + "' cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw TouchstoneError("Touchstone file '" + path + "' cannot be read");
    return Parse(text.str(), path, ports);
}

TouchstoneData TouchstoneData::Parse(const std::string& text, const std::string& path, int ports) {
    if (ports < 1 || ports > kMaxPorts)
        throw TouchstoneError("Touchstone file '" + path + "': the port count must lie in 1.." +
                              std::to_string(kMaxPorts));
    // A name ending in .sNp states its port count.
    const std::string name = Upper(path.substr(path.find_last_of("/\\") + 1));
    if (const std::size_t dot = name.rfind(".S"); dot != std::string::npos && name.back() == 'P' &&
                                                   name.size() > dot + 3) {
        const std::string digits = name.substr(dot + 2, name.size() - dot - 3);
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
            digits.size() < 6 && std::stoi(digits) != ports)
            throw TouchstoneError("Touchstone file '" + path + "' holds " + digits + " ports, not " +
                                  std::to_string(ports));
    }
    Parser parser(path, ports);
    TouchstoneData data;
    data.m_ports = ports;
    const std::size_t cells = static_cast<std::size_t>(ports) * ports;
    bool optionSeen = false;
    bool noise = false;
    int lineInGroup = 0;
    std::vector<double> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++parser.m_line;
        if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.erase(bang);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first[0] == '#') {
            if (!data.m_frequencies.empty() || lineInGroup > 0) parser.Fail("the option line follows data");
            if (!optionSeen) {
                words.str(line.substr(line.find('#') + 1));
                words.clear();
                parser.Option(words);
            }
            optionSeen = true;
            continue;
        }
        std::vector<double> numbers{parser.Number(first)};
        for (std::string word; words >> word;) numbers.push_back(parser.Number(word));
        if (noise || (lineInGroup == 0 && ports == 2 && numbers.size() == 5 && !data.m_frequencies.empty() &&
                      numbers[0] * parser.m_format.unit <= data.m_frequencies.back())) {
            if (numbers.size() != 5) parser.Fail("a line of the noise block holds 5 numbers");
            noise = true;
            continue;
        }
        const int expected = parser.ExpectedOnLine(lineInGroup);
        if (static_cast<int>(numbers.size()) != expected)
            parser.Fail(std::to_string(numbers.size()) + " numbers where a " + std::to_string(ports) +
                        "-port file has " + std::to_string(expected));
        if (lineInGroup == 0) {
            const double frequency = numbers[0] * parser.m_format.unit;
            if (frequency < 0.0) parser.Fail("a negative frequency");
            if (!data.m_frequencies.empty() && frequency <= data.m_frequencies.back())
                parser.Fail("the frequencies do not rise");
            data.m_frequencies.push_back(frequency);
            values.clear();
            numbers.erase(numbers.begin());
        }
        values.insert(values.end(), numbers.begin(), numbers.end());
        if (++lineInGroup < parser.LinesPerGroup()) continue;
        lineInGroup = 0;
        std::vector<Complex> s(cells);
        for (std::size_t k = 0; k < cells; ++k) s[k] = parser.Pair(values[2 * k], values[2 * k + 1]);
        // A 2-port line lists S11 S21 S12 S22.
        if (ports == 2) std::swap(s[1], s[2]);
        data.m_s.push_back(std::move(s));
    }
    if (lineInGroup > 0) parser.Fail("the last frequency point is incomplete");
    if (data.m_frequencies.empty()) throw TouchstoneError("Touchstone file '" + path + "' holds no data");
    data.m_reference = parser.m_format.reference;
    return data;
}

std::vector<TouchstoneData::Complex> TouchstoneData::At(double frequency) const {
    if (frequency <= m_frequencies.front()) return m_s.front();
    if (frequency >= m_frequencies.back()) return m_s.back();
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(m_frequencies.begin(), m_frequencies.end(), frequency) -
                                 m_frequencies.begin());
    const double t = (frequency - m_frequencies[k - 1]) / (m_frequencies[k] - m_frequencies[k - 1]);
    std::vector<Complex> s(m_s[k].size());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = m_s[k - 1][i] + t * (m_s[k][i] - m_s[k - 1][i]);
    return s;
}

}  // namespace zar::host
