/*
 * Writes a result file through OutputFile; a failed write is reported and answers false, while any
 * other exception from write propagates.
 */
#include "zarsim/ResultFile.h"

#include <cstdio>

#include "simulator/OutputFile.h"
#include "zarsim/Commands.h"

namespace zar::zarsim {

bool WriteResultFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    try {
        host::OutputFile file(path);
        write(file.Stream());
        file.Close();
        return true;
    } catch (const host::OutputError& error) {
        Say(error.what());
        return false;
    }
}

}  // namespace zar::zarsim
