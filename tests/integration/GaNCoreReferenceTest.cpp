// The GaN core element against the model's reference values: currents and
// charges of a second implementation of the equations, written apart from
// this code, at six parameter sets and six biases each
// (fixtures/gan_core_reference.csv), and its eight large-signal noise sources
// at the same cases (fixtures/gan_noise_reference.csv). Evaluated through the
// element library as the simulator runs it: currents and charges by the
// value-only and the first-derivative instances, the noise as the simulator
// receives it.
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

// One row of a reference: the settings, the nine branch voltages and the
// other columns by name ("I(DS)", "Q(GS)", "thermal0 branch", ...) as text.
struct ReferenceCase {
    int line = 0;
    std::string name;
    std::vector<std::string> settings;
    std::vector<double> voltages;
    std::map<std::string, std::string> outputs;

    double Number(const std::string& column) const {
        const auto found = outputs.find(column);
        if (found != outputs.end()) return std::stod(found->second);
        ADD_FAILURE() << "line " << line << " has no column " << column;
        return 0.0;
    }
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
            if (header[k].rfind("V(", 0) == 0)
                c.voltages.push_back(std::stod(fields[k]));
            else
                c.outputs[header[k]] = fields[k];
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

    // The core placed with the case's settings, as the simulator places it.
    static PlacedInstance Place(const ReferenceCase& c) {
        return PlacedInstance("_VADaziz_VA", PlacedInstance::ParseSettings(c.settings), {0.0},
                              zar::test::QuietElementOptions());
    }

    zar::host::PluginSet plugins;
};

// Within 1e-9 relative of the reference, or within floor where the
// reference is below it in magnitude.
double Tolerance(double expected, double floor, double limit) {
    return std::fabs(expected) < floor ? limit : 1e-9 * std::fabs(expected);
}

// Every output within 1e-9 relative of the reference, or within 1e-21 where
// the reference is below 1e-12 in magnitude.
TEST_F(GaNCoreReferenceTest, OutputsMatchTheModelsReferenceValues) {
    const std::vector<ReferenceCase> cases = ReadReference(ZAR_TEST_FIXTURE_DIR "/gan_core_reference.csv");
    ASSERT_EQ(cases.size(), 36u);
    for (const ReferenceCase& c : cases) {
        ASSERT_EQ(c.voltages.size(), kBranchNames.size()) << "line " << c.line;
        ASSERT_EQ(c.outputs.size(), 15u) << "line " << c.line;
        PlacedInstance instance = Place(c);
        zar::host::NonlinearEvaluator evaluator(instance.Model(), instance.Record());
        for (int order : {0, 1}) {
            const auto results = evaluator.Evaluate(0, {c.voltages}, order);
            for (const auto& [column, text] : c.outputs) {
                const double expected = std::stod(text);
                const bool charge = column[0] == 'Q';
                const std::string branch = column.substr(2, column.size() - 3);
                const auto found = std::find(kBranchNames.begin(), kBranchNames.end(), branch);
                ASSERT_NE(found, kBranchNames.end()) << column;
                const auto& result = results[static_cast<std::size_t>(found - kBranchNames.begin())];
                ASSERT_TRUE(!charge || result.charge) << column;
                const double actual = charge ? result.charge->values[0] : result.current.values[0];
                EXPECT_NEAR(actual, expected, Tolerance(expected, 1e-12, 1e-21))
                    << column << " of " << c.name << " (line " << c.line << "), order " << order;
            }
        }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

// Each noise source as the simulator receives it at one time sample: on the
// diagonal entry of its branch, mean |value| / 4kT0 times f to the minus its
// exponent, at 1 MHz and 1 GHz, and nothing elsewhere. Within 1e-9 relative
// of the reference, or within 1e-30 where the reference is below 1e-21.
TEST_F(GaNCoreReferenceTest, NoiseSourcesMatchTheModelsReferenceValues) {
    const std::vector<ReferenceCase> cases = ReadReference(ZAR_TEST_FIXTURE_DIR "/gan_noise_reference.csv");
    ASSERT_EQ(cases.size(), 36u);
    const std::vector<std::string> kSources = {"thermal0", "thermal1", "flicker2", "thermal3",
                                               "thermal4", "thermal5", "shot6",    "shot7"};
    const std::vector<std::pair<double, std::string>> kFrequencies = {{1e6, "S(1MHz)"}, {1e9, "S(1GHz)"}};
    for (const ReferenceCase& c : cases) {
        ASSERT_EQ(c.voltages.size(), kBranchNames.size()) << "line " << c.line;
        ASSERT_EQ(c.outputs.size(), 5 * kSources.size()) << "line " << c.line;
        PlacedInstance instance = Place(c);
        zar::host::NonlinearEvaluator evaluator(instance.Model(), instance.Record());
        const auto sources = evaluator.Noise(0, {c.voltages}, {kFrequencies[0].first, kFrequencies[1].first});
        ASSERT_EQ(sources.size(), kSources.size()) << "line " << c.line;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            const std::string& source = kSources[s];
            EXPECT_EQ(sources[s].name, source);
            const auto branch = std::find(kBranchNames.begin(), kBranchNames.end(), c.outputs.at(source + " branch"));
            ASSERT_NE(branch, kBranchNames.end()) << source << " (line " << c.line << ")";
            const std::size_t b = static_cast<std::size_t>(branch - kBranchNames.begin());
            for (std::size_t f = 0; f < kFrequencies.size(); ++f) {
                const auto& entries = sources[s].perFrequency[f];
                const double expected = c.Number(source + " " + kFrequencies[f].second);
                for (std::size_t i = 0; i < entries.size(); ++i)
                    for (std::size_t j = 0; j < entries[i].size(); ++j) {
                        const double want = i == b && j == b ? expected : 0.0;
                        EXPECT_NEAR(entries[i][j].real(), want, Tolerance(want, 1e-21, 1e-30))
                            << source << " [" << kBranchNames[i] << "][" << kBranchNames[j] << "] at "
                            << kFrequencies[f].second << " of " << c.name << " (line " << c.line << ")";
                        EXPECT_EQ(entries[i][j].imag(), 0.0);
                    }
            }
        }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

}  // namespace
