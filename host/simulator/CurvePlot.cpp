/*
 * Draws curves in four steps: it writes the CSV data and a gnuplot script into a private temporary
 * folder, runs gnuplot on the script with posix_spawnp, and copies the SVG it produced to the
 * requested path. The folder object is created first, so its destructor removes the data, the
 * script and the drawing on every return or throw. Script builds one plot clause per curve,
 * picking that curve's rows with gnuplot's every ::first::last after skipping the header line.
 */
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

#include "simulator/OutputFile.h"

extern char** environ;

namespace zar::host {
namespace {

// A gnuplot string in single quotes, where a quote is written twice.
std::string Quoted(const std::string& text) {
    // Example: the text it's becomes 'it''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A folder of this process alone, removed with what it holds when the object goes.
class PrivateFolder {
public:
    PrivateFolder() {
        const char* base = std::getenv("TMPDIR");
        const std::string folder = base && *base ? base : "/tmp";
        // mkdtemp overwrites the trailing XXXXXX in place, which is why it gets the string's own
        // writable buffer.
        m_path = folder + "/zarsim_plot_XXXXXX";
        if (!::mkdtemp(m_path.data()))
            throw std::runtime_error("cannot create a temporary folder for the plot in " + folder + ": " +
                                     std::strerror(errno));
    }
    ~PrivateFolder() {
        // Errors are discarded because a destructor must not throw while an exception may already
        // be in flight.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    std::string Path(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    OutputFile file(path);
    write(file.Stream());
    file.Close();
}

std::string Script(const CurvePlot& plot, const std::string& csvPath, const std::string& svgPath) {
    std::string s = "set terminal svg size 900,600 dynamic background rgb 'white'\n";
    s += "set output " + Quoted(svgPath) + "\n";
    s += "set datafile separator ','\nset grid\nset key outside right\n";
    s += "set title " + Quoted(plot.title) + " noenhanced\n";
    s += "set xlabel " + Quoted(plot.xLabel) + " noenhanced\n";
    s += "set ylabel " + Quoted(plot.yLabel) + " noenhanced\n";
    s += "plot ";
    for (std::size_t k = 0; k < plot.curves.size(); ++k) {
        const auto& c = plot.curves[k];
        // For a curve with rows 10 to 19 this writes every ::10::19 using xColumn:yColumn. Rows
        // are counted after the skipped header, matching Curve's rows from 0. noenhanced keeps
        // gnuplot from reading underscores or carets in titles as markup.
        s += (k ? ", \\\n     " : "") + Quoted(csvPath) + " skip 1 every ::" + std::to_string(c.firstRow) +
             "::" + std::to_string(c.lastRow) + " using " + std::to_string(plot.xColumn) + ":" +
             std::to_string(plot.yColumn) + " with linespoints pt 7 ps 0.4 " +
             (c.title.empty() ? std::string("notitle") : "title " + Quoted(c.title) + " noenhanced");
    }
    return s + "\n";
}

}  // namespace

void DrawCurves(const CurvePlot& plot, const std::function<void(std::ostream&)>& writeData) {
    if (plot.curves.empty()) throw std::runtime_error("no curve to plot");
    const PrivateFolder folder;
    const std::string csv = folder.Path("data.csv"), svg = folder.Path("plot.svg"), script = folder.Path("plot.gp");
    WriteFile(csv, writeData);
    WriteFile(script, [&](std::ostream& out) { out << Script(plot, csv, svg); });
    char program[] = "gnuplot";
    std::string scriptArg = script;
    char* argv[] = {program, scriptArg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly rather than setting errno.
    const int spawned = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    int status = 0;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    // Some posix_spawnp implementations report a failed exec only as child exit status 127, so
    // both forms are read as gnuplot missing.
    if (spawned == ENOENT || (WIFEXITED(status) && WEXITSTATUS(status) == 127))
        throw std::runtime_error("gnuplot is not installed (scripts/setup.sh installs gnuplot-nox)");
    if (spawned != 0) throw std::runtime_error(std::string("cannot run gnuplot: ") + std::strerror(spawned));
    std::ifstream drawing(svg, std::ios::binary);
    // A zero exit that left no SVG file still counts as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !drawing)
        throw std::runtime_error("gnuplot failed to draw " + plot.svgPath);
    // The copy happens only after gnuplot succeeded, so a failed run never touches svgPath.
    WriteFile(plot.svgPath, [&](std::ostream& out) {
        out << drawing.rdbuf();
        if (drawing.bad()) throw OutputError("cannot read the drawing of " + plot.svgPath + " back");
    });
}

}  // namespace zar::host
