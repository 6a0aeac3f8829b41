#pragma once
// What the common object received: every assertion report of every plug-in.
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
};

ZAR_API std::vector<AssertionReport> RecordedAssertions();
ZAR_API void ClearRecordedAssertions();

}  // namespace zar::host
