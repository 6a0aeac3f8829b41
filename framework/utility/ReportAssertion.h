#pragma once
// Failed internal checks are reported to the simulator's common object and
// the caller goes on; an assertion never stops the program.
#include "platform/types.h"

// kind: "PF" (index and range checks), "CF" (pointer and state checks) or null.
void ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind);

// The report itself: the expression, source file, line, kind and this
// plug-in's own file name go to the common object. Answers the common
// object's answer, or E_FAIL when it cannot be had.
HRESULT SendAssertionToHost(const char* expression, const char* kind, const char* sourceFile, int line);

// Reports `expression` unless it holds; evaluates to whether it holds.
// unit names the framework source unit in the report ("ele_rcrd", ...).
#define KCHECK(expression, kind, unit) \
    ((expression) ? true : (ReportAssertion(#expression, unit, __LINE__, kind), false))
