// stand_in_data DATA-FOLDER SUBCIRCUIT-FOLDER: writes the stand-in Touchstone
// files into DATA-FOLDER/<plug-in>/ and their ngspice subcircuits into
// SUBCIRCUIT-FOLDER/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "standin/StandInData.h"

namespace {

// Creates missing parent folders first and writes in binary mode, so line endings stay as
// generated. The stream is checked after close, so a failed flush counts as a failure.
bool Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "stand_in_data: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stand_in_data DATA-FOLDER SUBCIRCUIT-FOLDER\n");
        return 2;
    }
    bool ok = true;
    // Write is called before && ok, so every file is still attempted after a failure; any failure
    // gives exit code 1. Touchstone files go to a data subfolder of their plug-in's folder.
    for (const auto& network : zar::standin::Networks()) {
        ok = Write(std::filesystem::path(argv[1]) / network.plugin / "data" / network.file,
                   zar::standin::TouchstoneText(network)) && ok;
        ok = Write(std::filesystem::path(argv[2]) / (zar::standin::SubcircuitName(network) + ".cir"),
                   zar::standin::SubcircuitText(network)) && ok;
    }
    return ok ? 0 : 1;
}
