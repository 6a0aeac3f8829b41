/*
 * Runs a netlist and control block through ngspice in batch mode and returns the numeric rows of
 * the data file the control block writes. The control text names that file with the placeholder
 * DATA, replaced here by a path in a fresh temporary folder. Lines that start with no number give
 * empty rows and are skipped.
 */
#include "support/NgspiceDeck.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zar::test {

std::vector<std::vector<double>> NgspiceRows(const std::string& netlist, const std::string& control) {
    char pattern[] = "/tmp/zar_ngspice_XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) throw std::runtime_error("cannot create a temporary folder for ngspice");
    const std::string deck = std::string(folder) + "/deck.cir", data = std::string(folder) + "/out.txt";
    std::string commands = control;
    // Every DATA is replaced, so "wrdata DATA v(1)" writes into the folder's out.txt.
    for (std::size_t at; (at = commands.find("DATA")) != std::string::npos;) commands.replace(at, 4, data);
    {
        std::ofstream out(deck);
        out << "reference circuit\n" << netlist << "\n";
        out << ".options reltol=1e-10 abstol=1e-18 vntol=1e-14 itl1=500 itl2=500\n";
        out << ".control\nset wr_singlescale\nset numdgt=16\n" << commands << "\n.endc\n.end\n";
    }
    const std::string command = "ngspice -b " + deck + " > " + folder + "/log.txt 2>&1";
    std::system(command.c_str());  // batch mode's exit code says nothing: the data file tells
    std::ifstream in(data);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double value; fields >> value;) row.push_back(value);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    // The folder is removed only after data was read; with no data it stays, so the log the
    // message names can still be read.
    if (rows.empty()) throw std::runtime_error(std::string("ngspice gave no data; see ") + folder + "/log.txt");
    std::filesystem::remove_all(folder);
    return rows;
}

}  // namespace zar::test
