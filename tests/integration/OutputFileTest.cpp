// Result files: complete or reported and removed; two outputs never share a file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "simulator/OutputFile.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using zar::host::CheckOutputFiles;
using zar::host::OutputError;
using zar::host::OutputFile;

// Path puts every file name a test uses inside the fixture's own temporary folder.
class OutputFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_folder.Path(name); }

    zar::test::TempFolder m_folder;
};

// Reads the whole file as one string; a file that cannot be opened reads as empty.
std::string Contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(OutputFileTest, AClosedFileHoldsEverythingWritten) {
    OutputFile file(Path("a.csv"));
    file.Stream() << "frequency,Y11_re\n1e9,0.02\n";
    // The file must hold everything written once Close returns, and the check comes after it.
    file.Close();
    EXPECT_EQ(Contents(Path("a.csv")), "frequency,Y11_re\n1e9,0.02\n");
}

TEST_F(OutputFileTest, AFileAbandonedBeforeItsCloseIsRemoved) {
    {
        OutputFile file(Path("a.s2p"));
        file.Stream() << "# Hz S RI R 50\n";
    }
    // The object left its scope without Close, and that alone must remove the partly written file.
    EXPECT_FALSE(fs::exists(Path("a.s2p")));
}

TEST_F(OutputFileTest, AFileThatCannotBeOpenedIsReported) {
    try {
        // The folder is never created, so the constructor itself must throw, with the system's
        // text for the failed open at the end of the message.
        OutputFile file(Path("no_such_folder/a.csv"));
        FAIL() << "opened a file in a missing folder";
    } catch (const OutputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot open " + Path("no_such_folder/a.csv") + " for writing: No such file or directory");
    }
}

// A full device: the failure is reported, and the device is left alone.
TEST_F(OutputFileTest, AFullDeviceIsReportedAndNotRemoved) {
    OutputFile file("/dev/full");
    // The insertion reports nothing; the test expects the failed write to surface only when Close
    // throws.
    file.Stream() << "1e9,0.02\n";
    try {
        file.Close();
        FAIL() << "a write to /dev/full succeeded";
    } catch (const OutputError& error) {
        EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
    }
    // The failure must not remove the device node itself.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A file that the size limit stops halfway: reported and removed.
TEST_F(OutputFileTest, AFileThatFailsHalfwayIsRemoved) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of ending the
    // test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes against 10000 lines of 44 bytes, 440000 in all, so the writes fail long before
    // the end.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    {
        OutputFile file(Path("big.csv"));
        for (int i = 0; i < 10000; ++i) file.Stream() << "1.000000000000000e+09,2.000000000000000e-02\n";
        try {
            file.Close();
        } catch (const OutputError& error) {
            message = error.what();
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "cannot write " + Path("big.csv") + ": File too large");
    EXPECT_FALSE(fs::exists(Path("big.csv")));
}

TEST_F(OutputFileTest, OutputsNeedNamesOfTheirOwn) {
    std::ofstream(Path("old.csv")) << "x\n";
    // link.csv is a second name for the same file, so telling the two apart means comparing files,
    // not path texts.
    fs::create_hard_link(Path("old.csv"), Path("link.csv"));
    // An empty message means the pair must be accepted. x/../a names a folder x that is never
    // created, yet it still counts as a.
    const struct {
        std::string first, second, message;
    } kCases[] = {
        {Path("a.s2p"), "", "--csv needs a file name"},
        {"", Path("a.csv"), "--touchstone needs a file name"},
        {Path("a"), Path("a"), "--touchstone and --csv name the same file, " + Path("a")},
        {Path("a"), Path("x/../a"), "--touchstone and --csv name the same file, " + Path("x/../a")},
        {Path("old.csv"), Path("link.csv"), "--touchstone and --csv name the same file, " + Path("link.csv")},
        {Path("a.s2p"), Path("a.csv"), ""},
        // Devices are not files that one output could spoil for the other.
        {"/dev/null", "/dev/null", ""},
    };
    for (const auto& c : kCases) {
        std::string message;
        try {
            CheckOutputFiles({{"--touchstone", c.first}, {"--csv", c.second}});
        } catch (const std::invalid_argument& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message) << c.first << " " << c.second;
    }
}

}  // namespace
