#include "simulator/CurvePlot.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace zar::host {
namespace {

// A gnuplot string in single quotes, where a quote is written twice.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string Script(const CurvePlot& plot) {
    std::string s = "set terminal svg size 900,600 dynamic background rgb 'white'\n";
    s += "set output " + Quoted(plot.svgPath) + "\n";
    s += "set datafile separator ','\nset grid\nset key outside right\n";
    s += "set title " + Quoted(plot.title) + " noenhanced\n";
    s += "set xlabel " + Quoted(plot.xLabel) + " noenhanced\n";
    s += "set ylabel " + Quoted(plot.yLabel) + " noenhanced\n";
    s += "plot ";
    for (std::size_t k = 0; k < plot.curves.size(); ++k) {
        const auto& c = plot.curves[k];
        s += (k ? ", \\\n     " : "") + Quoted(plot.csvPath) + " skip 1 every ::" + std::to_string(c.firstRow) +
             "::" + std::to_string(c.lastRow) + " using " + std::to_string(plot.xColumn) + ":" +
             std::to_string(plot.yColumn) + " with linespoints pt 7 ps 0.4 " +
             (c.title.empty() ? std::string("notitle") : "title " + Quoted(c.title) + " noenhanced");
    }
    return s + "\n";
}

}  // namespace

void DrawCurves(const CurvePlot& plot) {
    if (plot.curves.empty()) throw std::runtime_error("no curve to plot");
    char folder[] = "/tmp/zarsim_plot_XXXXXX";
    if (!::mkdtemp(folder)) throw std::runtime_error("cannot create a temporary folder for the plot script");
    const std::string script = std::string(folder) + "/plot.gp";
    {
        std::ofstream out(script);
        out << Script(plot);
        out.close();
        if (!out) {
            std::filesystem::remove_all(folder);
            throw std::runtime_error("cannot write the plot script " + script);
        }
    }
    std::error_code ignored;
    std::filesystem::remove(plot.svgPath, ignored);
    char program[] = "gnuplot";
    std::string scriptArg = script;
    char* argv[] = {program, scriptArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    int status = 0;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(folder, ignored);
    if (spawned == ENOENT || (WIFEXITED(status) && WEXITSTATUS(status) == 127))
        throw std::runtime_error("gnuplot is not installed (scripts/setup.sh installs gnuplot-nox)");
    if (spawned != 0) throw std::runtime_error(std::string("cannot run gnuplot: ") + std::strerror(spawned));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(plot.svgPath))
        throw std::runtime_error("gnuplot failed to write " + plot.svgPath);
}

}  // namespace zar::host
