// Texts to the common object, system error texts and the reactions to failed
// calls, the floating-point reset and the path joiner.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ZAR_Common/AssertionLog.h"
#include "platform/float_control.h"
#include "support/HostCapture.h"
#include "utility/AppendPath.h"
#include "utility/FloatingPoint.h"
#include "utility/HostReports.h"
#include "utility/SystemErrors.h"

namespace {

class HostReportsTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        // The base setup runs first, then recorded texts are cleared, so each test counts only its
        // own texts.
        HostCaptureTest::SetUp();
        zar::host::ClearRecordedTexts();
    }
};

TEST_F(HostReportsTest, AppendPathJoinsWithOneSeparatorAndCutsToTheBuffer) {
    struct Case {
        const char* folder;
        const char* name;
        int size;
        const char* expected;
    };
    // A single '/' is added only when the folder does not already end in '/' or '\\'. An empty or
    // null folder gives the name alone. With size 8, "folder/" takes 7 characters plus the
    // terminator, and size 10 leaves room for "na".
    const Case cases[] = {
        {"/data/models", "line.txt", 64, "/data/models/line.txt"},
        {"C:\\models\\", "line.txt", 64, "C:\\models\\line.txt"},
        {"/data/", "line.txt", 64, "/data/line.txt"},
        {"", "line.txt", 64, "line.txt"},
        {nullptr, "line.txt", 64, "line.txt"},
        {"folder", "name", 8, "folder/"},
        {"folder", "name", 10, "folder/na"},
        {"folder", "name", 6, "folde"},
        {"folder", "name", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.folder ? c.folder : "(null)") << " size " << c.size);
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        AppendPath(buffer, c.size, c.folder, c.name);
        EXPECT_STREQ(buffer, c.expected);
        // The byte at index size stays '#', so nothing was written at or past the size.
        EXPECT_EQ(buffer[c.size], '#');
    }
}

TEST_F(HostReportsTest, AppendPathBelowOneCharacterWritesNothing) {
    char buffer[4] = {'#', '#', '#', '#'};
    // A size of 0 or below writes nothing at all, not even a terminator.
    AppendPath(buffer + 1, 0, "folder", "name");
    AppendPath(buffer + 1, -5, "folder", "name");
    EXPECT_EQ(std::string(buffer, 4), "####");
}

TEST_F(HostReportsTest, AppendPathAppendsInPlace) {
    char buffer[32] = "/data";
    // The folder and the destination are the same buffer, so joining must read the folder before
    // writing into it.
    AppendPath(buffer, sizeof buffer, buffer, "file.s2p");
    EXPECT_STREQ(buffer, "/data/file.s2p");
}

TEST_F(HostReportsTest, SystemErrorTextsAreCutAtTheLineEnd) {
    EXPECT_STREQ(GetSystemErrorText(E_FAIL), "Unspecified error");
    EXPECT_STREQ(GetSystemErrorText(2), "The system cannot find the file specified.");
    // An unknown code gives the fallback text instead of failing.
    EXPECT_STREQ(GetSystemErrorText(0x12345), "Failed to retrieve error message from system");
}

TEST_F(HostReportsTest, FailedCallsThrowOrAreReportedAndOthersPass) {
    EXPECT_NO_THROW(ThrowIfFailed(S_OK));
    // S_FALSE is a success code, so it passes like S_OK.
    EXPECT_NO_THROW(ThrowIfFailed(S_FALSE));
    try {
        ThrowIfFailed(E_POINTER);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid pointer");
    }
    ReportIfFailed(S_OK);
    ReportIfFailed(S_FALSE);
    EXPECT_TRUE(zar::host::RecordedAssertions().empty());
    // A failure here is recorded as an assertion, with the system error text as its expression,
    // instead of being thrown.
    ReportIfFailed(E_NOINTERFACE);
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "No such interface supported");
    EXPECT_EQ(reports[0].kind, "Failed COM method");
    EXPECT_EQ(reports[0].sourceFile, "zar_xcep");
    EXPECT_EQ(reports[0].line, 99);
}

TEST_F(HostReportsTest, TextsReachTheCommonObject) {
    EXPECT_TRUE(SendTextToHost("hello"));
    EXPECT_TRUE(SendFileLineText("body", "model.cpp", 42));
    EXPECT_TRUE(SendFileLineText(std::string(2000, 'x').c_str(), "long.cpp", 7));
    const auto texts = zar::host::RecordedTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "hello");
    // The file and line heading precedes the body on a line of its own.
    EXPECT_EQ(texts[1], "File: model.cpp    Line: 42\nbody");
    // The 2000-character body is cut so that the whole text is 1023 characters, heading included.
    EXPECT_EQ(texts[2].size(), 1023u);
    // rfind at position 0 checks only whether the text starts with the heading.
    EXPECT_EQ(texts[2].rfind("File: long.cpp    Line: 7\nxxx", 0), 0u);
    EXPECT_TRUE(CheckCommonObjectStatus());
    ReportAssertionW(u"\u00b5 > 0", "units", 12, "PF");
    // The UTF-16 expression arrives as UTF-8: U+00B5 becomes the bytes C2 B5.
    ASSERT_EQ(AssertionExpressions(), (std::vector<std::string>{"\xc2\xb5 > 0"}));
}

TEST_F(HostReportsTest, ResetFloatingPointUnmasksOverflowAndDivisionByZero) {
    std::fenv_t saved;
    ASSERT_EQ(std::fegetenv(&saved), 0);
    const int before = fegetexcept();
    // Enables invalid-operation traps first, so the check shows that the reset turns them off.
    feenableexcept(FE_INVALID);
    ResetFloatingPoint();
    const int enabled = fegetexcept();
    // Reads the control word without changing it.
    const unsigned word = _controlfp(0, 0);
    // The saved environment is restored before any expectation, so later tests run with the
    // original traps whatever the result.
    std::fesetenv(&saved);
    EXPECT_EQ(enabled, FE_OVERFLOW | FE_DIVBYZERO);
    // In this word a set bit masks an exception, so only the overflow and zero-divide bits are
    // cleared.
    EXPECT_EQ(word & _MCW_EM, _MCW_EM & ~(_EM_OVERFLOW | _EM_ZERODIVIDE));
    EXPECT_EQ(fegetexcept(), before);
}

}  // namespace
