#include "simulator/OutputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zar::host {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return error ? std::string(": ") + std::strerror(error) : std::string(); }

// One regular file, or one that is not made yet, behind both paths. A
// device or pipe named twice (/dev/null) spoils nothing.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino && S_ISREG(first.st_mode);
    // Not made yet: the same path once ".", ".." and links of the folders are resolved.
    std::error_code error;
    const fs::path firstPath = fs::weakly_canonical(fs::absolute(a, error), error);
    if (error) return a == b;
    const fs::path secondPath = fs::weakly_canonical(fs::absolute(b, error), error);
    return error ? a == b : firstPath == secondPath;
}

}  // namespace

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {
    errno = 0;
    m_stream.open(m_path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_stream.is_open()) {
        m_closed = true;  // nothing was made that could be removed
        throw OutputError("cannot open " + m_path + " for writing" + Reason(errno));
    }
}

OutputFile::~OutputFile() {
    if (m_closed) return;
    m_stream.close();
    Remove();
}

void OutputFile::Close() {
    if (m_closed) return;
    m_closed = true;
    // A write that failed on the way left its error number; otherwise the
    // flush or the close says why.
    int error = m_stream.good() ? 0 : errno;
    errno = 0;
    if (m_stream.good() && !m_stream.flush()) error = errno;
    const bool written = m_stream.good();
    errno = 0;
    m_stream.close();
    if (written && !m_stream.fail()) return;
    if (error == 0) error = errno;
    Remove();
    throw OutputError("cannot write " + m_path + Reason(error));
}

void OutputFile::Remove() {
    std::error_code error;
    if (fs::is_regular_file(m_path, error)) fs::remove(m_path, error);
}

void RequireRegularFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw OutputError("cannot write " + path + ": not a regular file");
}

void CheckOutputFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].second.empty()) throw std::invalid_argument(files[i].first + " needs a file name");
        for (std::size_t j = 0; j < i; ++j)
            if (SameFile(files[j].second, files[i].second))
                throw std::invalid_argument(files[j].first + " and " + files[i].first + " name the same file, " +
                                            files[i].second);
    }
}

}  // namespace zar::host
