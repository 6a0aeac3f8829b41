#pragma once
// Capture of what the host recorded: message boxes and assertion reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZAR_Common/AssertionLog.h"
#include "platform/message_box.h"

namespace zar::test {

// Clears both logs before a test and silences the message-box echo.
class HostCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearRecordedMessageBoxes();
        platform::SetMessageBoxEcho(false);
        host::ClearRecordedAssertions();
    }
    void TearDown() override {
        platform::SetMessageBoxEcho(true);
        platform::SetMessageBoxAnswer(0);
    }

    static std::vector<std::string> AssertionExpressions() {
        std::vector<std::string> out;
        for (const auto& a : host::RecordedAssertions()) out.push_back(a.expression);
        return out;
    }
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> out;
        for (const auto& box : platform::RecordedMessageBoxes()) out.push_back(box.text);
        return out;
    }
};

}  // namespace zar::test
