// The branch decision table over every combination of its eight switches,
// against a transcription of the table row by row and against the summary of
// when a branch is open.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "models/BranchTopology.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;
using Switches = std::array<int, 9>;  // s[1] .. s[8]; s[0] unused
using Outputs = std::array<int, 6>;   // t1 .. t6

// Each row pairs a condition on the switches with the six outputs the table gives when that
// condition holds.
struct Row {
    const char* name;
    std::function<bool(const Switches&)> applies;
    std::function<Outputs(const Switches&)> outputs;
};

// The table, one row per case; "takes sN" hands the switch value on unchanged.
const std::vector<Row>& Table() {
    // Built once on first call; every later call returns the same rows.
    static const std::vector<Row> rows = {
        {"X and Y", [](const Switches& s) { return (s[4] || s[7]) && (s[6] || s[8]); },
         [](const Switches&) { return Outputs{0, 0, 0, 0, 0, 0}; }},
        {"X, not Y", [](const Switches& s) { return (s[4] || s[7]) && !(s[6] || s[8]); },
         [](const Switches& s) {
             // A switch is set when it is nonzero. For example, with s4 set, s3 = 0 and s5 = 1 the
             // row gives {1, 0, 1, 0, 1, 0}. t1 is 1 only when s3 is zero, t2 needs s3, s1 and s2
             // all set, and t5 is 1 whenever s4 is set and otherwise takes s5.
             return Outputs{s[3] == 0 ? 1 : 0, (s[3] && s[1] && s[2]) ? 1 : 0, s[5], s[3], s[4] ? 1 : s[5], s[3]};
         }},
        {"Y, not X, s6 set", [](const Switches& s) { return !(s[4] || s[7]) && (s[6] || s[8]) && s[6]; },
         [](const Switches& s) { return Outputs{1, 0, s[5], s[3], s[5], 1}; }},
        {"Y, not X, s6 clear", [](const Switches& s) { return !(s[4] || s[7]) && (s[6] || s[8]) && !s[6]; },
         [](const Switches& s) { return Outputs{1, s[3] == 0 ? 1 : 0, s[5], s[3], s[5], s[3]}; }},
        {"neither, s3 set, s5 clear", [](const Switches& s) { return !(s[4] || s[7] || s[6] || s[8]) && s[3] && !s[5]; },
         [](const Switches&) { return Outputs{1, 0, 0, 1, 0, 1}; }},
        {"neither, s3 clear, s5 set", [](const Switches& s) { return !(s[4] || s[7] || s[6] || s[8]) && !s[3] && s[5]; },
         [](const Switches&) { return Outputs{1, 0, 1, 0, 1, 0}; }},
        {"neither, otherwise",
         [](const Switches& s) { return !(s[4] || s[7] || s[6] || s[8]) && !(s[3] && !s[5]) && !(!s[3] && s[5]); },
         [](const Switches&) { return Outputs{1, 0, 0, 0, 0, 0}; }},
    };
    return rows;
}

// When a branch is open, as a summary of the table.
int OpenBySummary(const Switches& s) {
    // The branch is open exactly when t5 is 0, and this function rebuilds that outcome from X =
    // s4|s7 and Y = s6|s8 alone.
    const bool x = s[4] || s[7], y = s[6] || s[8];
    if (x && y) return 1;
    // With only X set, t5 is 1 if s4 is set and is s5 otherwise, so the branch is open only when
    // s4 is clear and s5 is zero.
    if (x) return s[4] ? 0 : (s[5] == 0);
    if (y) return s[5] == 0;
    // With neither X nor Y set, t5 is 1 only for s3 clear and s5 set.
    return !(s[3] == 0 && s[5] != 0);
}

Outputs Resolve(const Switches& s) {
    // The -1 entries show any output the call leaves unwritten.
    Outputs t{-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(ResolveBranchTopology(s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], &t[0], &t[1], &t[2], &t[3],
                                    &t[4], &t[5]),
              0);
    return t;
}

// Every combination of the switches drawn from `values`.
std::vector<Switches> AllSwitches(const std::vector<int>& values) {
    // Starts from one all-zero combination, and each of the eight passes multiplies the count by
    // values.size(). That gives 2^8 = 256 combinations for {0, 1} and 3^8 = 6561 for {0, -2, 5}.
    // s[0] stays 0.
    std::vector<Switches> out(1, Switches{});
    for (int k = 1; k <= 8; ++k) {
        std::vector<Switches> next;
        for (const auto& s : out)
            for (int v : values) {
                Switches t = s;
                t[k] = v;
                next.push_back(t);
            }
        out = next;
    }
    return out;
}

std::string Describe(const Switches& s) {
    std::string text;
    for (int k = 1; k <= 8; ++k) text += std::to_string(s[k]) + (k < 8 ? "," : "");
    return text;
}

TEST(BranchTopology, EveryCombinationFollowsItsRowOfTheTable) {
    // The second set checks that any nonzero value counts as set and that the "takes sN" outputs
    // pass values such as -2 or 5 through unchanged.
    for (const std::vector<int>& values : {std::vector<int>{0, 1}, std::vector<int>{0, -2, 5}}) {
        for (const Switches& s : AllSwitches(values)) {
            SCOPED_TRACE(Describe(s));
            int matching = 0;
            for (const Row& row : Table()) {
                if (!row.applies(s)) continue;
                ++matching;
                EXPECT_EQ(Resolve(s), row.outputs(s)) << row.name;
            }
            // Exactly one matching row for every combination means the rows neither overlap nor
            // leave a case uncovered.
            EXPECT_EQ(matching, 1);
            const int open = IsBranchOpen(s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
            EXPECT_EQ(open, Resolve(s)[4] == 0 ? 1 : 0);
            EXPECT_EQ(open, OpenBySummary(s));
            EXPECT_EQ(BranchTopologyFlag3(s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]), Resolve(s)[2]);
            // Stops at the first failing combination, so one mistake does not repeat across
            // thousands of combinations.
            if (HasFailure()) return;
        }
    }
}

TEST(BranchTopology, ReferenceExamples) {
    // s4 and s5 set fall in "X, not Y", where t5 = 1 (closed) and t3 takes s5 = 1.
    EXPECT_EQ(IsBranchOpen(0, 0, 0, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(BranchTopologyFlag3(0, 0, 0, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(IsBranchOpen(0, 0, 0, 0, 1, 0, 0, 0), 0);
    // All switches clear fall in "neither, otherwise", where t5 = 0, so the branch is open.
    EXPECT_EQ(IsBranchOpen(0, 0, 0, 0, 0, 0, 0, 0), 1);
}

class BranchTopologyChecks : public HostCaptureTest {};

TEST_F(BranchTopologyChecks, MissingOutputIsReportedAndTheOthersWritten) {
    int t[6] = {-1, -1, -1, -1, -1, -1};
    // With the t3 pointer null, the call still returns 0 and writes the other five outputs of the
    // "X, not Y" row. t3 keeps its -1, and the omission shows up as one recorded assertion read
    // below through RecordedAssertions().
    EXPECT_EQ(ResolveBranchTopology(0, 0, 0, 1, 1, 0, 0, 0, &t[0], &t[1], nullptr, &t[3], &t[4], &t[5]), 0);
    EXPECT_EQ((std::vector<int>(t, t + 6)), (std::vector<int>{1, 0, -1, 0, 1, 0}));
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "t1 && t2 && t3 && t4 && t5 && t6");
    EXPECT_EQ(reports[0].sourceFile, "mod_func");
    EXPECT_EQ(reports[0].kind, "CF");
}

}  // namespace
