// The element library's APLAC transform as the simulator meets it: found
// through the item transformer "VIZ_TO_APLAC", whether the library made it
// or the simulator supplied it before the library loaded.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/loader.h"
#include "sdk/IKNetlistParam.h"
#include "sdk/IKTransFormObject.h"
#include "simulator/HostNetlistItem.h"
#include "simulator/ItemTranslation.h"
#include "simulator/PluginSet.h"
#include "translat/KItemTransformer.h"

namespace {

using zar::host::HostNetlistItem;
using zar::host::HostNetlistParam;

// The element library is loaded from the test executable's folder.
const std::string kElementLibrary = zar::platform::ExecutableFolder() + "/Orlek_Ampvault.so";

// A new netlist item for VA:restemp on nodes 1 and 0 with ID, RO = 50 and SIMULATION_TEMPERATURE =
// 300.15; the caller holds its reference and must Release it.
HostNetlistItem* Restemp() {
    return new HostNetlistItem("VA:restemp", "RT1", {"1", "0"},
                               {HostNetlistParam::Text("ID", "RT1"), HostNetlistParam::Real("RO", {50.0}),
                                HostNetlistParam::Real("SIMULATION_TEMPERATURE", {300.15})});
}

// Restarts the global-line cursor, then collects lines until the transformer stops answering S_OK.
std::vector<std::string> GlobalLines(IKItemTransformer* transformer) {
    std::vector<std::string> lines;
    transformer->ResetGlobalLines();
    const char* text = nullptr;
    while (transformer->GetNextGlobalLine(&text) == S_OK) lines.emplace_back(text);
    return lines;
}

TEST(AplacTransformLoadingTest, TheLibraryMakesTheTransformerWhenTheSimulatorHasNone) {
    // Nothing has registered VIZ_TO_APLAC before the library loads.
    ASSERT_EQ(zar::host::FindHostItemTransformer("VIZ_TO_APLAC"), nullptr);
    {
        zar::host::PluginSet plugins;
        // Loading the library creates and registers the transformer; leaving the scope unloads it
        // and the registration goes with it.
        plugins.Load(kElementLibrary);
        IKItemTransformer* transformer = zar::host::FindHostItemTransformer("VIZ_TO_APLAC");
        ASSERT_NE(transformer, nullptr);
        for (const char* name : {"Vosk_SDD5P1", "VEZUVOR010", "DUVUVAV602", "VA:GaN_interconnect", "VA:VADaziz",
                                 "VA:ldiode", "VA:parcap", "VA:restemp", "VA:sclimr", "VA:self_heating_ext"}) {
            IKTransFormObject* object = nullptr;
            // Each of these names is one the library handles and is found with S_OK.
            EXPECT_EQ(transformer->FindTransformObject(name, &object), S_OK) << name;
        }
        IKTransFormObject* object = nullptr;
        // A plain built-in RES is not the library's and answers S_FALSE.
        EXPECT_EQ(transformer->FindTransformObject("RES", &object), S_FALSE);
    }
    EXPECT_EQ(zar::host::FindHostItemTransformer("VIZ_TO_APLAC"), nullptr);
}

// Under the sanitizers this also shows that nothing leaks or dangles across
// the cycles: every item goes with its last reference, and the transformer
// never calls into an unloaded library.
TEST(AplacTransformLoadingTest, ASuppliedTransformerKeepsNoRegistrationOfAnUnloadedLibrary) {
    // Constructing the transformer registers it under its name, so the host finds this object.
    KItemTransformer supplied("VIZ_TO_APLAC", 0);
    ASSERT_EQ(zar::host::FindHostItemTransformer("VIZ_TO_APLAC"), static_cast<IKItemTransformer*>(&supplied));
    IKNetlistItem* source = Restemp();
    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE(cycle);
        {
            zar::host::PluginSet plugins;
            plugins.Load(kElementLibrary);
            IKNetlistItem* result = nullptr;
            // With the library loaded the item is translated: ID is dropped, the other values
            // follow the node list, and IGNOREBUILTINETPARAMS ends the line.
            ASSERT_EQ(supplied.TransformItemEx(source, &result, nullptr, 0, nullptr, "APLAC"), S_OK);
            ASSERT_NE(result, nullptr);
            std::string text = zar::host::NetlistItemText(result);
            EXPECT_EQ(text, "VA:restemp RT1 1 0 SIMULATION_TEMPERATURE=300.15 RO=50 IGNOREBUILTINETPARAMS\n");
            // The test holds the translated item's only reference.
            EXPECT_EQ(result->Release(), 0u);
        }
        IKTransFormObject* object = nullptr;
        // Once the library is unloaded the object is no longer found, and a transform refuses with
        // E_INVALIDARG and clears result, preset to source to show the write.
        EXPECT_EQ(supplied.FindTransformObject("VA:restemp", &object), S_FALSE);
        IKNetlistItem* result = source;
        EXPECT_EQ(supplied.TransformItemEx(source, &result, nullptr, 0, nullptr, "APLAC"), E_INVALIDARG);
        EXPECT_EQ(result, nullptr);
    }
    // Marking the element used yields one #load line naming the APLAC library beside the
    // executable, with its init function.
    supplied.MarkElementUsed("VA:restemp");
    const std::vector<std::string> lines = GlobalLines(&supplied);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "#load \"" + zar::platform::ExecutableFolder() +
                            "/Orlek_Ampvault_APLAC.dll\" TYPE=MODEL INITFUNCTION=init_model_c");
    // After a hundred cycles the test's reference is still the source's last.
    EXPECT_EQ(source->Release(), 0u);
}

// A number unset at every sweep point is a value nobody gave; the writer
// leaves it out of a translated item.
TEST(HostNetlistItemTest, UnsetValues) {
    // The largest double and the largest int mark a value as not given.
    constexpr double kReal = std::numeric_limits<double>::max();
    constexpr int kInteger = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        HostNetlistParam param;
        bool unset;
    };
    // Unset only when every point holds the marker and, for a complex value, both parts do; -max,
    // a text and an empty value list never count.
    const std::vector<Case> cases = {
        {"real", HostNetlistParam::Real("W", {kReal}), true},
        {"real at every point", HostNetlistParam::Real("W", {kReal, kReal}), true},
        {"real at one point", HostNetlistParam::Real("W", {kReal, 1.5e-5}), false},
        {"given real", HostNetlistParam::Real("W", {1.5e-5}), false},
        {"negative largest", HostNetlistParam::Real("W", {-kReal}), false},
        {"integer", HostNetlistParam::Integer("N", {kInteger}), true},
        {"given integer", HostNetlistParam::Integer("N", {kInteger - 1}), false},
        {"complex", HostNetlistParam::Complex("Z", {{kReal, kReal}}), true},
        {"complex half", HostNetlistParam::Complex("Z", {{kReal, 0.0}}), false},
        {"empty text", HostNetlistParam::Text("F", ""), false},
        {"no value", HostNetlistParam::Real("W", {}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.param.IsUnset(), c.unset) << c.name;
}

TEST(HostNetlistItemTest, ScalarsAnswerEveryIndexAndItemsReadAsOneLine) {
    HostNetlistParam scalar = HostNetlistParam::Real("R", {5.0});
    HostNetlistParam array = HostNetlistParam::Integer("N", {1, 2, 3});
    double real = 0.0;
    int integer = 0;
    // A one-value parameter answers any index, 7 included, with its single value.
    EXPECT_EQ(scalar.GetReal(7, &real), S_OK);
    EXPECT_EQ(real, 5.0);
    EXPECT_EQ(array.GetInteger(2, &integer), S_OK);
    EXPECT_EQ(integer, 3);
    // Index 3 is past the three values; an integer read of a real and a text read of a real fail
    // as well.
    EXPECT_EQ(array.GetInteger(3, &integer), E_FAIL);
    EXPECT_EQ(scalar.GetInteger(0, &integer), E_FAIL);
    const char* text = nullptr;
    EXPECT_EQ(scalar.GetString(0, &text), E_FAIL);

    auto* item = new HostNetlistItem("NAME", "I1", {"0", "12", "x1.3"},
                                     {scalar, array, HostNetlistParam::Complex("Z", {{1.0, -2.0}}),
                                      HostNetlistParam::Text("", "BARE")});
    int kind = 0, number = 0;
    // Node 2 is "x1.3", whose kind is 2; only indexes 0 to 2 exist, so index 3 answers
    // E_INVALIDARG.
    item->GetNodeKind(2, &kind);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(item->GetNodeNumber(1, &number), S_OK);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(item->GetNodeNumber(3, &number), E_INVALIDARG);
    // The line is name, id, nodes, then each parameter as NAME=value, arrays joined by ';',
    // complex as re,im, and a nameless one as its bare text.
    EXPECT_EQ(zar::host::NetlistItemText(item), "NAME I1 0 12 x1.3 R=5 N=1;2;3 Z=1,-2 BARE\n");
    EXPECT_EQ(item->Release(), 0u);
}

}  // namespace
