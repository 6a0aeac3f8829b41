/*
 * Reads Touchstone S-parameter files into TouchstoneData and interpolates the result by frequency.
 * Read loads the whole file into memory and hands the text to Parse. Parse checks the port count
 * and any .sNp count in the file name, then splits the text into lines, strips comments and feeds
 * each line's words to a Parser. The Parser holds the option state, the current line number for
 * messages and the layout of a frequency group. Each complete group becomes one row-major matrix,
 * and At interpolates between the stored points. Faults found in the file are thrown as
 * TouchstoneError naming the file, and from Parse also the line.
 */
#include "ele_fact/TouchstoneData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string_view>

#include "platform/decimal_text.h"
#include "platform/text.h"

namespace zar::host {
namespace {

// The cast to unsigned char keeps bytes above 0x7F out of the negative range that std::toupper
// does not accept.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The values in force when the file has no option line: frequencies in GHz, magnitude-angle pairs
// and a 50 ohm reference.
struct Format {
    double unit = 1e9;
    std::string pairs = "MA";
    double reference = 50.0;
};

// A word of the file in quotes for a message, its bytes outside printable
// ASCII as \xHH (appended in place: GCC 12 takes "'" + text + "'" for an
// overlapping copy in an optimised build).
std::string Quoted(std::string_view word) {
    std::string quoted(1, '\'');
    quoted += zar::platform::PrintableText(word);
    quoted += '\'';
    return quoted;
}

// The words of a line: runs of bytes between spaces and tabs. Every other
// byte belongs to a word, which must then read as what it stands for.
std::vector<std::string_view> Words(std::string_view line) {
    // Scans alternately over separators and over word bytes, so runs of spaces or tabs give no
    // empty words and a blank line gives none at all.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) return words;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.push_back(line.substr(start, i - start));
    }
}

// Parse creates a Parser per text and advances m_line itself, so every Fail names the line being
// read.
class Parser {
public:
    Parser(const std::string& path, int ports) : m_path(path), m_ports(ports) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw TouchstoneError("Touchstone file '" + m_path + "', line " + std::to_string(m_line) + ": " + what);
    }

    // Keys are case-insensitive and may come in any order, and a later key overrides an earlier
    // one. For example "MHZ RI R 75" sets the unit to 1e6, the pairs to RI and the reference to
    // 75.
    void Option(const std::vector<std::string_view>& words) {
        for (std::size_t k = 0; k < words.size(); ++k) {
            const std::string key = Upper(std::string(words[k]));
            if (key == "HZ" || key == "KHZ" || key == "MHZ" || key == "GHZ")
                m_format.unit = key == "HZ" ? 1.0 : key == "KHZ" ? 1e3 : key == "MHZ" ? 1e6 : 1e9;
            else if (key == "RI" || key == "MA" || key == "DB")
                m_format.pairs = key;
            else if (key == "S")
                continue;
            else if (key == "Y" || key == "Z" || key == "G" || key == "H")
                Fail("only S parameters are read, not " + key);
            else if (key == "R") {
                // R takes the next word as its value, so the loop skips that word. A trailing R
                // with nothing after it fails here.
                if (++k == words.size()) Fail("the option R has no value");
                m_format.reference = Number(words[k]);
                if (!(m_format.reference > 0.0)) Fail("the reference resistance must be positive");
            } else
                Fail("unknown option " + Quoted(words[k]));
        }
    }

    // A decimal number, read to the nearest double: a value too small for
    // one reads as the nearest (0 or a subnormal), one too large is refused.
    double Number(std::string_view word) const {
        // The whole word must be taken up by the decimal form, so "1.5x" or "1,5" is refused
        // rather than read as a prefix.
        if (word.empty() || DecimalNumberLength(word) != word.size()) Fail(Quoted(word) + " is not a number");
        const double value = DecimalNumberValue(word);
        if (!std::isfinite(value)) Fail(Quoted(word) + " is not a finite number");
        return value;
    }

    // Turns one file pair into a complex value. RI is used as read, MA is a magnitude and an angle
    // in degrees, and DB gives magnitude 10^(a/20). For example, DB -6 90 gives magnitude about
    // 0.501 at 90 degrees.
    TouchstoneData::Complex Pair(double a, double b) const {
        const double degrees = std::numbers::pi / 180.0;
        if (m_format.pairs == "RI") return {a, b};
        const double magnitude = m_format.pairs == "MA" ? a : std::pow(10.0, a / 20.0);
        const TouchstoneData::Complex value = std::polar(magnitude, b * degrees);
        // Only the MA and DB forms can overflow here: a DB magnitude of 400 gives 1e20, but 7000
        // overflows pow to infinity.
        if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) {
            char text[80];
            std::snprintf(text, sizeof text, "the pair %.17g %.17g (%s) is out of range", a, b, m_format.pairs.c_str());
            Fail(text);
        }
        return value;
    }

    // The count of numbers line l (from 0) of a group holds.
    int ExpectedOnLine(int l) const {
        // A 2-port or 1-port group is one line holding the frequency and all pairs: 9 numbers for
        // 2 ports, 3 for 1.
        if (m_ports <= 2) return 1 + 2 * m_ports * m_ports;
        const int linesPerRow = (m_ports + 3) / 4;
        const int chunk = l % linesPerRow;
        const int pairs = std::min(4, m_ports - 4 * chunk);
        return 2 * pairs + (l == 0 ? 1 : 0);
    }
    // For example, 6 ports give 6 rows of 2 lines, so 12 lines a group, and 3 ports give 3 lines.
    int LinesPerGroup() const { return m_ports <= 2 ? 1 : m_ports * ((m_ports + 3) / 4); }

    std::string m_path;
    int m_ports;
    int m_line = 0;
    Format m_format;
};

}  // namespace

// Closer closes the descriptor on every exit, including each throw from fail after the open.
TouchstoneData TouchstoneData::Read(const std::string& path, int ports) {
    const auto fail = [&](const std::string& what, int error) {
        throw TouchstoneError("Touchstone file '" + path + "' " + what +
                              (error ? std::string(": ") + std::strerror(error) : std::string()));
    };
    // Not blocking: a named pipe given as the file is refused, not waited on.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) fail("cannot be opened", errno);
    struct Closer {
        int file;
        ~Closer() { ::close(file); }
    } closer{file};
    struct stat status {};
    if (::fstat(file, &status) != 0) fail("cannot be read", errno);
    // The type is checked on the opened descriptor, so the check and the read apply to the same
    // file.
    if (S_ISDIR(status.st_mode)) fail("is a folder, not a file", 0);
    if (!S_ISREG(status.st_mode)) fail("is not a regular file (a device, pipe or socket)", 0);
    std::string text;
    char buffer[65536];
    // The file is read to end of file in blocks, and a read interrupted by a signal is retried
    // rather than reported.
    while (true) {
        const ssize_t n = ::read(file, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot be read", errno);
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return Parse(text, path, ports);
}

TouchstoneData TouchstoneData::Parse(const std::string& text, const std::string& path, int ports) {
    // The bound keeps ports * ports and the expected-number counts well inside int.
    if (ports < 1 || ports > kMaxPorts)
        throw TouchstoneError("Touchstone file '" + path + "': the port count must lie in 1.." +
                              std::to_string(kMaxPorts));
    // A name ending in .sNp states its port count.
    const std::string name = Upper(path.substr(path.find_last_of("/\\") + 1));
    // Only names of the form ...S<digits>P, with at least one character between "S" and "P", are
    // checked. For example, "dir/amp.s2p" becomes "AMP.S2P" with digits "2", and asking for 3
    // ports then throws.
    if (const std::size_t dot = name.rfind(".S"); dot != std::string::npos && name.back() == 'P' &&
                                                   name.size() > dot + 3) {
        const std::string digits = name.substr(dot + 2, name.size() - dot - 3);
        // Names with other text there, such as ".SNP", are not checked. Fewer than six digits
        // keeps std::stoi within int.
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
    const std::string_view all(text);
    // Lines end in LF, CR LF or CR alone.
    for (std::size_t begin = 0; begin < all.size();) {
        // A line ends at the first CR or LF. A CR LF pair is skipped as one ending, so it does not
        // count as an extra empty line.
        const std::size_t end = std::min(all.find_first_of("\r\n", begin), all.size());
        std::string_view line = all.substr(begin, end - begin);
        begin = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++parser.m_line;
        // Everything from the first "!" on is a comment, so a line that holds only a comment gives
        // no words and is skipped.
        if (const std::size_t bang = line.find('!'); bang != std::string_view::npos) line = line.substr(0, bang);
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        if (words[0][0] == '#') {
            // An option line after data fails even when an earlier option line was already read.
            if (!data.m_frequencies.empty() || lineInGroup > 0) parser.Fail("the option line follows data");
            // Only the first option line is applied, and later ones before the data are ignored.
            // "#" may stand alone or be joined to the first key, as in "#GHZ".
            if (!optionSeen) {
                words[0].remove_prefix(1);
                if (words[0].empty()) words.erase(words.begin());
                parser.Option(words);
            }
            optionSeen = true;
            continue;
        }
        std::vector<double> numbers;
        for (const std::string_view word : words) numbers.push_back(parser.Number(word));
        // For 2 ports, a 5-number line at the start of a group whose frequency is not above the
        // last data frequency starts the noise block. For example, after data up to 2 GHz a line
        // "1 ..." is noise. From then on every line is skipped but must still hold 5 numbers.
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
        // The first line of a group carries the frequency, which is scaled to Hz, checked to be
        // finite, non-negative and strictly rising, and then dropped from the numbers.
        if (lineInGroup == 0) {
            const double frequency = numbers[0] * parser.m_format.unit;
            if (!std::isfinite(frequency))
                parser.Fail("the frequency " + std::string(words[0]) + " is out of range");
            if (frequency < 0.0) parser.Fail("a negative frequency");
            if (!data.m_frequencies.empty() && frequency <= data.m_frequencies.back())
                parser.Fail("the frequencies do not rise");
            data.m_frequencies.push_back(frequency);
            values.clear();
            numbers.erase(numbers.begin());
        }
        // values gathers the group's numbers across its lines until they are exactly 2 * N^2 pair
        // values.
        values.insert(values.end(), numbers.begin(), numbers.end());
        if (++lineInGroup < parser.LinesPerGroup()) continue;
        lineInGroup = 0;
        // Pairs are converted only once the group is complete, so any Pair failure names the
        // group's last line.
        std::vector<Complex> s(cells);
        for (std::size_t k = 0; k < cells; ++k) s[k] = parser.Pair(values[2 * k], values[2 * k + 1]);
        // A 2-port line lists S11 S21 S12 S22.
        if (ports == 2) std::swap(s[1], s[2]);
        data.m_s.push_back(std::move(s));
    }
    // Ending in the middle of a group fails, and a file with no data fails as well. This ensures
    // every TouchstoneData holds at least one point, which At relies on.
    if (lineInGroup > 0) parser.Fail("the last frequency point is incomplete");
    if (data.m_frequencies.empty()) throw TouchstoneError("Touchstone file '" + path + "' holds no data");
    // The reference is taken from the first option line, or the 50 ohm default, and applies to the
    // whole file.
    data.m_reference = parser.m_format.reference;
    return data;
}

std::vector<TouchstoneData::Complex> TouchstoneData::At(double frequency) const {
    if (frequency <= m_frequencies.front()) return m_s.front();
    if (frequency >= m_frequencies.back()) return m_s.back();
    // Past the two end checks the frequency lies strictly inside the range, so upper_bound finds k
    // in 1..size-1 with f[k-1] <= frequency < f[k].
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(m_frequencies.begin(), m_frequencies.end(), frequency) -
                                 m_frequencies.begin());
    // For example, points at 1 GHz and 2 GHz and a query at 1.25 GHz give k = 1 and t = 0.25. A
    // query exactly at a stored point gives t = 0, which is that point's matrix.
    const double t = (frequency - m_frequencies[k - 1]) / (m_frequencies[k] - m_frequencies[k - 1]);
    std::vector<Complex> s(m_s[k].size());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = m_s[k - 1][i] + t * (m_s[k][i] - m_s[k - 1][i]);
    return s;
}

}  // namespace zar::host
