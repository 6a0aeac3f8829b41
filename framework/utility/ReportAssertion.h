#pragma once
// Failed internal checks are reported to the simulator's common object and
// the caller goes on; an assertion never stops the program.

// kind: "PF" (index and range checks), "CF" (pointer and state checks) or null.
void ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind);

// Reports `expression` unless it holds; evaluates to whether it holds.
// unit names the framework source unit in the report ("ele_rcrd", ...).
#define KCHECK(expression, kind, unit) \
    ((expression) ? true : (ReportAssertion(#expression, unit, __LINE__, kind), false))
