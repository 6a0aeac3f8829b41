/*
 * Writes Touchstone S-parameter text to a stream. The constructor checks the port count, then
 * writes an optional comment line and the option line. Each Write emits the block for one
 * frequency, and WriteNoise emits one noise line for a two-port. Every number goes through Number,
 * which gives one fixed width.
 */
#include "simulator/TouchstoneWriter.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <algorithm>
#include <stdexcept>

namespace zar::host {
namespace {
std::string Number(double value) {
    char text[32];
    // The space flag puts a blank before non-negative numbers. A number such as "
    // 1.000000000000e+09" is then 19 characters wide: sign, digit, point, 12 digits, and a
    // 4-character exponent.
    std::snprintf(text, sizeof text, "% .12e", value);
    return text;
}
}  // namespace

TouchstoneWriter::TouchstoneWriter(std::ostream& out, int numbPorts, double z0, const std::string& comment)
    : m_out(out), m_numbPorts(numbPorts), m_z0(z0) {
    if (numbPorts < 1) throw std::invalid_argument("a Touchstone file needs at least one port");
    if (!comment.empty()) m_out << "! " << comment << '\n';
    // RI means each S entry is written as a real and imaginary pair, and R gives the reference
    // resistance z0.
    m_out << "# Hz S RI R " << Number(z0) << '\n';
}

void TouchstoneWriter::Write(double frequency, const ComplexMatrix& s) {
    if (s.rows() != m_numbPorts || s.cols() != m_numbPorts)
        throw std::invalid_argument("S matrix size does not match the file's port count");
    // Groups of pairs, each group starting a line: the whole matrix for one
    // and two ports (two-port order S11 S21 S12 S22), otherwise each row in
    // pieces of at most four pairs.
    std::vector<std::vector<std::complex<double>>> lines;
    if (m_numbPorts <= 2) {
        lines.push_back(m_numbPorts == 1 ? std::vector{s(0, 0)} : std::vector{s(0, 0), s(1, 0), s(0, 1), s(1, 1)});
    } else {
        // Each matrix row is cut into pieces of at most four pairs. A 6-port gives two lines per
        // row, of 4 and 2 pairs, so 12 lines per frequency.
        for (int r = 0; r < m_numbPorts; ++r)
            for (int c = 0; c < m_numbPorts; c += 4) {
                std::vector<std::complex<double>> piece;
                for (int k = c; k < std::min(c + 4, m_numbPorts); ++k) piece.push_back(s(r, k));
                lines.push_back(std::move(piece));
            }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Continuation lines start with 19 spaces, the width of the frequency number, so their
        // pairs line up under the first line's.
        m_out << (i == 0 ? Number(frequency) : std::string(19, ' '));
        for (const auto& cell : lines[i]) m_out << ' ' << Number(cell.real()) << ' ' << Number(cell.imag());
        m_out << '\n';
    }
}

void TouchstoneWriter::WriteNoise(double frequency, const NoiseParameters& noise) {
    if (m_numbPorts != 2) throw std::invalid_argument("a Touchstone noise block belongs to a two-port");
    // fmin is a ratio converted to dB; 2 gives about 3.01 dB. The angle goes from radians to
    // degrees, and rn is divided by z0, so 25 ohm at 50 ohm writes 0.5.
    m_out << Number(frequency) << ' ' << Number(10.0 * std::log10(noise.fmin)) << ' '
          << Number(std::abs(noise.gammaOpt)) << ' ' << Number(std::arg(noise.gammaOpt) * 180.0 / std::numbers::pi)
          << ' ' << Number(noise.rn / m_z0) << '\n';
}

std::string TouchstoneWriter::Extension(int numbPorts) { return ".s" + std::to_string(numbPorts) + "p"; }

}  // namespace zar::host
