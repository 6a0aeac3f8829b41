#include <gtest/gtest.h>

#include "platform/loader.h"
#include "support/HostCapture.h"
#include "utility/ReportAssertion.h"

namespace {

using ReportAssertionTest = zar::test::HostCaptureTest;

TEST_F(ReportAssertionTest, SendsEverythingWithTheReportingModule) {
    EXPECT_EQ(SendAssertionToHost("level>=0 && level<MAX_DEPTH", "PF", "ele_rcrd", 123), S_OK);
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

}  // namespace
