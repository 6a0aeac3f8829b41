/*
 * Measures the port impedance matrix of a linear network by running ngspice once per port in a
 * temporary folder. Each run writes a deck that injects a 1 A AC current into one port, sweeps
 * linearly and writes every port voltage, so the voltages of the run that drives port j fill
 * column j of Z at each frequency. The frequency list is taken from the first run.
 */
#include "support/NgspiceAc.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TempFolder.h"

namespace zar::test {
namespace {

// Serves to attach ngspice's log to an error message.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs one AC sweep driving port `driven`; returns rows of
// frequency followed by (re, im) of every port voltage.
std::vector<std::vector<double>> RunOne(const std::string& folder, const std::string& elements, int numbPorts,
                                        int driven, double start, double stop, int points) {
    const std::string deck = folder + "/deck.cir";
    const std::string data = folder + "/out.txt";
    {
        std::ofstream out(deck);
        out.precision(17);
        out << "reference network\n";
        // The source goes from node 0 into the driven port, so each port voltage per 1 A is one
        // impedance entry.
        out << "Idrive 0 " << driven << " DC 0 AC 1\n";
        out << elements << "\n";
        // A linear network needs no operating point (and may float at DC).
        out << ".options noopac\n.control\nset wr_singlescale\nset numdgt=15\n";
        out << "ac lin " << points << ' ' << start << ' ' << stop << '\n';
        out << "wrdata " << data;
        // With wr_singlescale the file has one frequency column followed by real and imaginary
        // columns per vector, giving 1 + 2 * numbPorts numbers per row.
        for (int p = 1; p <= numbPorts; ++p) out << " v(" << p << ")";
        out << "\n.endc\n.end\n";
        out.close();
        if (!out) throw std::runtime_error("cannot write the ngspice deck " + deck);
    }
    const std::string command = "ngspice -b " + deck + " > " + folder + "/log.txt 2>&1";
    // ngspice's exit code says nothing in batch mode with a control block: the data file tells.
    std::system(command.c_str());
    std::ifstream in(data);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double value;
        while (fields >> value) row.push_back(value);
        // Lines of another width, such as headers, are dropped; the kept rows must number exactly
        // `points`.
        if (row.size() == static_cast<std::size_t>(1 + 2 * numbPorts)) rows.push_back(row);
    }
    if (rows.size() != static_cast<std::size_t>(points))
        throw std::runtime_error("ngspice gave " + std::to_string(rows.size()) + " of " + std::to_string(points) +
                                 " data rows; its output:\n" + ReadAll(folder + "/log.txt"));
    return rows;
}

}  // namespace

// True when "ngspice --version" exits with status 0.
bool NgspiceAvailable() { return std::system("ngspice --version > /dev/null 2>&1") == 0; }

NgspiceSweep NgspiceImpedance(const std::string& elements, int numbPorts, double start, double stop, int points) {
    const TempFolder folder("zar_ngspice");
    NgspiceSweep sweep;
    // Every frequency's matrix is allocated first, so that each run fills only its own column.
    sweep.impedance.assign(points, ComplexMatrix::Zero(numbPorts, numbPorts));
    for (int driven = 1; driven <= numbPorts; ++driven) {
        const auto rows = RunOne(folder.Path(), elements, numbPorts, driven, start, stop, points);
        for (int k = 0; k < points; ++k) {
            if (driven == 1) sweep.frequencies.push_back(rows[k][0]);
            for (int p = 1; p <= numbPorts; ++p)
                sweep.impedance[k](p - 1, driven - 1) = {rows[k][2 * p - 1], rows[k][2 * p]};
        }
    }
    return sweep;
}

}  // namespace zar::test
