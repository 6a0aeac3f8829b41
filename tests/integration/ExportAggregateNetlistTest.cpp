// The export of an aggregate's components as netlist text: components written
// as themselves carry every parameter but an "ID" row, and only a visible
// element has one.
#include <gtest/gtest.h>

#include <string>

#include "ComSim/ExportAggregateNetlist.h"
#include "Simulate/KModelComponent.h"
#include "simulator/AliasService.h"
#include "simulator/NetlistWriter.h"
#include "support/HostCapture.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

// A hidden core: no "ID" row, its first row is a model parameter.
class KExportCore : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
};
constinit KParamDef KExportCore::s_ParamDefs[] = {
    KParamDef(u"A", IKParamDef::Real, 15, 0, u"1", u"Description"),
    KParamDef(u"B", IKParamDef::Real, 15, 0, u"2", u"Description"),
    KParamDef::Terminator(),
};

class ExportAggregateNetlistTest : public zar::test::HostCaptureTest {};

TEST_F(ExportAggregateNetlistTest, ComponentsWrittenAsThemselvesKeepEveryModelParameter) {
    KConcreteEleRecord<KExportCore> record(2, 2, 3, u"user\\lumped\\_EXPORT_CORE", u"", u"", u"ZAR", 1, 0x4000, 0, 0);
    KModelComponent* head = nullptr;
    KModelComponent core(u"_EXPORT_CORE", &head, 2, 0);
    KModelComponent coil(u"SRL", &head, 1, 2);  // a visible built-in: row 0 is its ID
    for (KModelComponent* c : {&core, &coil}) c->ResizeParams(1, 1);
    core.SetRealParam(0, KIndex{}, 1.5);
    core.SetRealParam(1, KIndex{}, 2.5);
    coil.SetRealParam(1, KIndex{}, 2.0);
    coil.SetRealParam(2, KIndex{}, 3e-9);

    zar::host::AliasService aliases;
    zar::host::NetlistWriter writer(&aliases);
    const int terminals[] = {1, 2};
    EXPECT_TRUE(ExportAggregateNetlist(&writer, 0, 2, terminals, 0, nullptr, head, nullptr));
    const std::string& text = writer.Text();
    EXPECT_NE(text.find("_EXPORT_CORE 2 0 A=1.5 B=2.5"), std::string::npos) << text;
    EXPECT_NE(text.find("SRL 1 2 R=2 L=3e-09"), std::string::npos) << text;
    EXPECT_EQ(text.find("ID="), std::string::npos) << text;
    EXPECT_TRUE(writer.Errors().empty());
}

TEST_F(ExportAggregateNetlistTest, AComponentTheExtractorCannotWriteIsWrittenAsItself) {
    // The map beside the executable names an extractor for IND at level 1
    // with a limit below every frequency: the extractor gets no data.
    KModelComponent* head = nullptr;
    KModelComponent coil(u"IND", &head, 1, 2);
    coil.ResizeParams(1, 1);
    coil.SetRealParam(1, KIndex{}, 3e-9);
    zar::host::AliasService aliases;
    zar::host::NetlistWriter writer(&aliases);
    const int terminals[] = {1, 2};
    const double frequencies[] = {1e9};
    EXPECT_TRUE(ExportAggregateNetlist(&writer, 1, 2, terminals, 1, frequencies, head, nullptr));
    EXPECT_NE(writer.Text().find("IND 1 2 L=3e-09"), std::string::npos) << writer.Text();
}

}  // namespace
