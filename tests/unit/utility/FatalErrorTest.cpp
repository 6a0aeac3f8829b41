/*
 * Checks how fatal errors and host message boxes reach the platform's message-box simulator, which
 * records each box. A fatal error's text gets a "Fatal Error" heading unless it already starts
 * with that phrase in any case, and always gets the Cancel prompt. An OK answer returns to the
 * caller, while Cancel ends the process. Ordinary boxes pass their UTF-8 text, caption and style
 * through unchanged and return whatever answer the simulator was set to give.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/message_box.h"
#include "support/HostCapture.h"
#include "utility/FatalError.h"
#include "utility/HostMessage.h"

namespace {

using zar::platform::RecordedMessageBoxes;

class HostMessageTest : public zar::test::HostCaptureTest {};

TEST_F(HostMessageTest, FatalErrorTextGetsOneHeadingAndThePrompt) {
    const std::string prompt = "\n\nPress Cancel to Abort";
    const std::string longMessage(600, 'x');
    const struct {
        const char* message;
        std::string expected;
    } cases[] = {
        {"Fatal Error: matrix is singular", "Fatal Error: matrix is singular" + prompt},
        {"FATAL ERROR in the core", "FATAL ERROR in the core" + prompt},
        {"fatal errors", "fatal errors" + prompt},
        {"Fatal Erro", "Fatal Error\n\nFatal Erro" + prompt},
        {"Out of memory", "Fatal Error\n\nOut of memory" + prompt},
        {"", "Fatal Error\n\n" + prompt},
        {nullptr, "Fatal Error\n\n" + prompt},
        {longMessage.c_str(), "Fatal Error\n\n" + longMessage + prompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "(null)");
        // Cleared for each case so that exactly one box belongs to this message.
        zar::platform::ClearRecordedMessageBoxes();
        ReportFatalError(c.message);  // answered OK: returns
        const auto boxes = RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.expected);
        EXPECT_EQ(boxes[0].style, 0x11u);  // OK/Cancel with the error icon
        EXPECT_EQ(boxes[0].caption, "");
    }
}

TEST_F(HostMessageTest, MessageBoxesGoThroughTheSimulatorAndAnswerItsButton) {
    // The simulator gives this answer whatever buttons the box has, so even the MB_OK box below
    // returns IDNO.
    zar::platform::SetMessageBoxAnswer(IDNO);
    EXPECT_EQ(ShowHostMessageBox("Gr\xC3\xBC\xC3\x9F" "e", "\xC3\x9C" "berschrift", MB_YESNO), IDNO);
    EXPECT_EQ(ShowHostMessage("plain", MB_OK), IDNO);
    const auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // UTF-8 bytes in the text and caption arrive unchanged.
    EXPECT_EQ(boxes[0].text, "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(boxes[0].caption, "\xC3\x9C" "berschrift");
    EXPECT_EQ(boxes[0].style, MB_YESNO);
    EXPECT_TRUE(boxes[0].owned);
    EXPECT_EQ(boxes[1].text, "plain");
}

TEST(HostMessageDeathTest, CancelInTheFatalErrorBoxEndsTheProcess) {
    // The child turns echo off so the box is not printed. The empty pattern accepts any stderr, so
    // only the process ending is checked.
    EXPECT_DEATH(
        {
            zar::platform::SetMessageBoxEcho(false);
            zar::platform::SetMessageBoxAnswer(IDCANCEL);
            ReportFatalError("Fatal Error: cannot go on");
        },
        "");
}

}  // namespace
