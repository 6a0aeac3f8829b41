#pragma once
// The fatal-error box: the message under the heading "Fatal Error" (unless it
// has one already, in any letter case) and "Press Cancel to Abort", with OK
// and Cancel. Cancel ends the process at once through the terminate handler,
// without unwinding; OK returns.
void ReportFatalError(const char* message);
