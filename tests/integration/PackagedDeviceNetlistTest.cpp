// The netlists of the packaged devices as a user asks zarsim for them, with
// the product beside it: the extraction map there belongs to the tests and
// names none of the product's elements, so every component of a device is
// written without an extractor's error.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "support/ZarsimRun.h"

namespace {

struct NetlistCase {
    const char* device;
    const char* options;
};

void PrintTo(const NetlistCase& c, std::ostream* os) { *os << c.device << c.options; }

class PackagedDeviceNetlistTest : public testing::TestWithParam<NetlistCase> {};

TEST_P(PackagedDeviceNetlistTest, IsWrittenWithoutErrors) {
    const NetlistCase& c = GetParam();
    const zar::test::ZarsimRun run = zar::test::RunZarsim(std::string("netlist ") + c.device + c.options, ZAR_BIN_DIR);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("SUBCKT"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("* error:"), std::string::npos) << run.output;
}

// Devices that hold the simulator's RES, CAP and IND, at once and nested.
INSTANTIATE_TEST_SUITE_P(Devices, PackagedDeviceNetlistTest,
                         testing::Values(NetlistCase{"Orlek_TRQ4B_10P_V0p1", " --aplac"},
                                         NetlistCase{"Orlek_TRQ4C_40P_V0p1", " --aplac"},
                                         NetlistCase{"Orlek_TRQ4D_40P_V0p1", " --aplac"},
                                         NetlistCase{"Orlek_TRQ4E_160_V1p1", " --aplac"},
                                         NetlistCase{"Orlek_TRQ4F_V0p4", " --aplac"},
                                         NetlistCase{"Orlek_TRQ4B_10P_V0p1", ""},
                                         NetlistCase{"Orlek_TRQ4C_40P_V0p1", " --level 2"}),
                         [](const testing::TestParamInfo<NetlistCase>& info) {
                             std::string name = std::string(info.param.device) + info.param.options;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
