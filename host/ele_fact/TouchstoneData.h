#pragma once
// A Touchstone (version 1) file of S parameters as the NPORT_F element reads
// it: an option line "# <unit> S <RI|MA|DB> R <ohm>" (defaults GHZ S MA R 50),
// comments from "!" to the end of a line, then one group per frequency: the
// frequency and the N x N matrix as N^2 pairs, row by row. A 2-port group
// stands on one line in the order S11 S21 S12 S22; larger matrices start
// each row on a new line and wrap it after four pairs. The noise block that
// may follow 2-port data (its first frequency not above the last one, five
// numbers a line) is skipped. Frequencies rise strictly. Numbers are
// decimal ("-1.5", ".5e-3", "+2E4"); words stand between spaces and tabs,
// lines end in LF, CR LF or CR. Any other byte outside a comment makes the
// word that holds it unreadable, and is quoted as \xHH in the message.
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/api.h"

namespace zar::host {

struct ZAR_API TouchstoneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ZAR_API TouchstoneData {
public:
    using Complex = std::complex<double>;
    // Enough for every network a schematic holds; keeps the counts in range.
    static constexpr int kMaxPorts = 1000;

    // Reads the file of ports ports. Throws TouchstoneError naming the file
    // (and the line) when it cannot be opened or read (with the system's
    // reason), is not a regular file (a folder, device or pipe: never waited
    // on), is malformed, is not sorted or does not hold a ports-port matrix.
    static TouchstoneData Read(const std::string& path, int ports);
    // The same from text, path naming it in messages.
    static TouchstoneData Parse(const std::string& text, const std::string& path, int ports);

    int Ports() const { return m_ports; }
    double ReferenceOhm() const { return m_reference; }
    const std::vector<double>& Frequencies() const { return m_frequencies; }
    // S at the frequency (Hz), row-major N x N: linear in the real and
    // imaginary parts between the file's points, the end values held beyond.
    std::vector<Complex> At(double frequency) const;
    // S at point k of the file, row-major.
    const std::vector<Complex>& Matrix(std::size_t k) const { return m_s[k]; }

private:
    int m_ports = 0;
    double m_reference = 50.0;
    std::vector<double> m_frequencies;
    std::vector<std::vector<Complex>> m_s;
};

}  // namespace zar::host
