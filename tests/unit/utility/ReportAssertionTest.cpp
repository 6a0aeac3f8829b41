/*
 * Tests how assertion reports are recorded and printed. Every report is recorded with its
 * expression, source file, line, kind and the module that reported it. Printing to stderr folds
 * identical consecutive reports into one printed line, followed by a repeat count. A text sent to
 * the host, a message box or an explicit flush writes any pending count before its own line.
 */
#include <gtest/gtest.h>

#include <string>

#include "ZAR_Common/AssertionLog.h"
#include "platform/loader.h"
#include "platform/message_box.h"
#include "support/HostCapture.h"
#include "utility/HostMessage.h"
#include "utility/HostReports.h"
#include "utility/ReportAssertion.h"

namespace {

using ReportAssertionTest = zar::test::HostCaptureTest;

TEST_F(ReportAssertionTest, SendsEverythingWithTheReportingModule) {
    EXPECT_EQ(SendAssertionToHost("level>=0 && level<MAX_DEPTH", "PF", "ele_rcrd", 123), S_OK);
    // A null kind is recorded as an empty kind.
    ReportAssertion("Unit not recognized", "units", 7, nullptr);
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "level>=0 && level<MAX_DEPTH");
    EXPECT_EQ(reports[0].sourceFile, "ele_rcrd");
    EXPECT_EQ(reports[0].line, 123);
    EXPECT_EQ(reports[0].kind, "PF");
    // The framework is linked into this program, so the program reports.
    EXPECT_EQ(reports[0].module, zar::platform::ExecutablePath());
    EXPECT_EQ(reports[1].kind, "");
    EXPECT_EQ(reports[1].line, 7);
}

// Printed once, then counted: a different report, a text, a message box or
// the flush prints the count; every report is still recorded.
TEST_F(ReportAssertionTest, ARepeatedReportIsPrintedOnceWithItsCount) {
    // Flushes any count still pending from earlier tests so that the captured output starts clean.
    zar::host::FlushAssertionRepeats();
    testing::internal::CaptureStderr();
    // Four identical reports print once. The different report "b" then prints "repeated 3 more
    // times".
    for (int i = 0; i < 4; ++i) ReportAssertion("a", "units", 1, "CF");
    ReportAssertion("b", "units", 2, nullptr);
    ReportAssertion("a", "units", 1, "CF");
    ReportAssertion("a", "units", 1, "CF");
    // The kind is part of what counts as the same report, so PF starts a new run after CF.
    ReportAssertion("a", "units", 1, "PF");
    ReportAssertion("a", "units", 1, "PF");
    SendTextToHost("t");
    // The text "t" has already flushed the count, so this identical report prints anew instead of
    // being counted.
    ReportAssertion("a", "units", 1, "PF");
    ReportAssertion("a", "units", 3, "PF");
    ReportAssertion("a", "units", 3, "PF");
    ReportAssertion("a", "units", 3, "PF");
    // Writes "repeated 2 more times" for the line-3 run. The next two reports then start a new
    // printed run.
    zar::host::FlushAssertionRepeats();
    ReportAssertion("a", "units", 3, "PF");
    ReportAssertion("a", "units", 3, "PF");
    zar::platform::SetMessageBoxEcho(true);
    ShowHostMessageBox("box", "title", 0);
    // The message box has already flushed the last count, so this flush prints nothing.
    zar::host::FlushAssertionRepeats();
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string in = " in " + zar::platform::ExecutablePath() + "\n";
    const std::string expected[] = {
        "[assertion] a (units:1, CF)",
        "[assertion] repeated 3 more times: a (units:1, CF)",
        "[assertion] b (units:2)",
        "[assertion] a (units:1, CF)",
        "[assertion] repeated 1 more time: a (units:1, CF)",
        "[assertion] a (units:1, PF)",
        "[assertion] repeated 1 more time: a (units:1, PF)",
        "[text] t",
        "[assertion] a (units:1, PF)",
        "[assertion] a (units:3, PF)",
        "[assertion] repeated 2 more times: a (units:3, PF)",
        "[assertion] a (units:3, PF)",
        "[assertion] repeated 1 more time: a (units:3, PF)",
        "[message box] title: box",
    };
    std::string lines;
    // Only assertion lines carry the " in <executable>" suffix.
    for (const std::string& line : expected) lines += line.starts_with("[assertion]") ? line + in : line + "\n";
    EXPECT_EQ(printed, lines);
    // Counting by call: 4+1+2+2+1+3+2 = 15. Folding affects printing only.
    EXPECT_EQ(zar::host::RecordedAssertions().size(), 15u);
}

}  // namespace
