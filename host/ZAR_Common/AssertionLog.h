#pragma once
// What the common object received: every assertion report of every plug-in,
// and every text printed through it; and the project's unit settings.
#include <string>
#include <vector>

#include "platform/api.h"

namespace zar::host {

struct AssertionReport {
    std::string expression;
    std::string sourceFile;
    int line = 0;
    std::string kind;  // empty when none was given
    std::string module;

    bool operator==(const AssertionReport&) const = default;
};

ZAR_API std::vector<AssertionReport> RecordedAssertions();
ZAR_API void ClearRecordedAssertions();
// A report that came again right after itself is printed once; this prints
// how often it repeated, if it did, and starts afresh. The end of a command,
// and any other report, call it.
ZAR_API void FlushAssertionRepeats();

ZAR_API std::vector<std::string> RecordedTexts();
ZAR_API void ClearRecordedTexts();

// The multiplier the project shows unitType in (UT_ codes 0..16); a negative
// multiplier unsets it. False for a type outside the codes.
ZAR_API bool SetProjectUnitMultiplier(int unitType, int multiplier);

}  // namespace zar::host
