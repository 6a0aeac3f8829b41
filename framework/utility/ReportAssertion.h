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

// Reports `text` unless `expression` holds; evaluates to whether it holds.
// unit names the framework source unit in the report ("ele_rcrd", ...).
// Checks whose report text the simulator's users know give it here, so that
// it does not follow the spelling of the code.
#define KCHECK_TEXT(expression, text, kind, unit) \
    ((expression) ? true : (ReportAssertion(text, unit, __LINE__, kind), false))

// The same, reporting the expression as the code spells it.
#define KCHECK(expression, kind, unit) KCHECK_TEXT(expression, #expression, kind, unit)
