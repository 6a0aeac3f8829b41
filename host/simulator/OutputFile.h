#pragma once
// A file that a command writes as its result: complete, or reported and not
// left behind. Every write is checked through the close; a file whose
// writing fails, or that is abandoned before Close (an exception on the
// way), is removed again. Only regular files are removed: a device or pipe
// given as the file (/dev/null, /dev/stdout) is just closed.
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zar::host {

// "cannot write PATH: reason".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OutputFile {
public:
    // Creates or truncates path; throws OutputError when it cannot be opened.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& Stream() { return m_stream; }
    // Flushes and closes; throws OutputError, after removing the file, when
    // any write or the close failed.
    void Close();

private:
    void Remove();

    std::string m_path;
    std::ofstream m_stream;
    bool m_closed = false;
};

// Throws OutputError ("cannot write PATH: not a regular file") when path
// names a folder, a device or a pipe; a regular file or a path that does
// not exist yet passes. For outputs that replace their file whole.
void RequireRegularFile(const std::string& path);

// The files a command is asked to write, as (option, file name) pairs:
// throws std::invalid_argument for an empty file name, and for two options
// that name one file (by any path to it; a device such as /dev/null may
// take both).
void CheckOutputFiles(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace zar::host
