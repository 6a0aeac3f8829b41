// The GaN core element against the model's reference values: currents and
// charges of a second implementation of the equations, written apart from
// this code, at six parameter sets and six biases each
// (fixtures/gan_core_reference.csv). Evaluated through the element library as
// the simulator runs it, by the value-only and the first-derivative
// instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/loader.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::PlacedInstance;

const std::vector<std::string> kBranchNames = {"BG", "NOI2Ground", "NOIGround", "TINTGND", "GS",
                                               "DS", "SB",         "DB",        "GD"};

// One row of the reference: the settings, the nine branch voltages and the
// outputs by column name ("I(DS)", "Q(GS)", ...).
struct ReferenceCase {
    int line = 0;
    std::string name;
    std::vector<std::string> settings;
    std::vector<double> voltages;
    std::map<std::string, double> outputs;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
    return fields;
}

// A line without its end: the file may end its lines with CR LF.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

std::vector<ReferenceCase> ReadReference(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!ReadLine(file, line)) return {};
    const std::vector<std::string> header = Split(line, ',');
    std::vector<ReferenceCase> cases;
    for (int number = 2; ReadLine(file, line); ++number) {
        const std::vector<std::string> fields = Split(line, ',');
        if (fields.size() != header.size()) {
            ADD_FAILURE() << path << " line " << number << ": " << fields.size() << " fields";
            continue;
        }
        ReferenceCase c;
        c.line = number;
        c.name = fields[0];
        c.settings = Split(fields[1], ';');
        for (std::size_t k = 2; k < fields.size(); ++k) {
            const double value = std::stod(fields[k]);
            if (header[k].rfind("V(", 0) == 0)
                c.voltages.push_back(value);
            else
                c.outputs[header[k]] = value;
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

class GaNCoreReferenceTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(zar::platform::ExecutableFolder() + "/Orlek_Ampvault.so");
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }

    zar::host::PluginSet plugins;
};

// Every output within 1e-9 relative of the reference, or within 1e-21 where
// the reference is below 1e-12 in magnitude.
TEST_F(GaNCoreReferenceTest, OutputsMatchTheModelsReferenceValues) {
    const std::vector<ReferenceCase> cases = ReadReference(ZAR_TEST_FIXTURE_DIR "/gan_core_reference.csv");
    ASSERT_EQ(cases.size(), 36u);
    for (const ReferenceCase& c : cases) {
        ASSERT_EQ(c.voltages.size(), kBranchNames.size()) << "line " << c.line;
        ASSERT_EQ(c.outputs.size(), 15u) << "line " << c.line;
        PlacedInstance instance("_VADaziz_VA", PlacedInstance::ParseSettings(c.settings), {0.0},
                                zar::test::QuietElementOptions());
        zar::host::NonlinearEvaluator evaluator(instance.Model(), instance.Record());
        for (int order : {0, 1}) {
            const auto results = evaluator.Evaluate(0, {c.voltages}, order);
            for (const auto& [column, expected] : c.outputs) {
                const bool charge = column[0] == 'Q';
                const std::string branch = column.substr(2, column.size() - 3);
                const auto found = std::find(kBranchNames.begin(), kBranchNames.end(), branch);
                ASSERT_NE(found, kBranchNames.end()) << column;
                const auto& result = results[static_cast<std::size_t>(found - kBranchNames.begin())];
                ASSERT_TRUE(!charge || result.charge) << column;
                const double actual = charge ? result.charge->values[0] : result.current.values[0];
                const double tolerance = std::fabs(expected) < 1e-12 ? 1e-21 : 1e-9 * std::fabs(expected);
                EXPECT_NEAR(actual, expected, tolerance)
                    << column << " of " << c.name << " (line " << c.line << "), order " << order;
            }
        }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

}  // namespace
