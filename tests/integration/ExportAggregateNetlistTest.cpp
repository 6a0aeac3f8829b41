// The export of an aggregate's components as netlist text: components written
// as themselves carry every parameter but an "ID" row, and only a visible
// element has one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ComSim/ExportAggregateNetlist.h"
#include "Simulate/KAgregateModel.h"
#include "Simulate/KModelComponent.h"
#include "sdk/IKNetlistWriter.h"
#include "simulator/AliasService.h"
#include "simulator/HostElement.h"
#include "simulator/NetlistWriter.h"
#include "simulator/PluginSet.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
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

// A 50 ohm two-terminal element that records the sweep points its
// admittance is asked at and fails at one of them; the map beside the
// executable names an extractor for it at level 1, up to 2 GHz (and, as
// _EXPORT_Y0, up to 0 Hz).
class KExportY : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
    static inline std::vector<int> asked;
    static inline int failRow = -1;

    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override {
        asked.push_back(point->row);
        if (point->row == failRow) return E_FAIL;
        const double g = 1.0 / 50.0;
        m_y(1, 1) = {g, 0};
        m_y(2, 2) = {g, 0};
        m_y(1, 2) = {-g, 0};
        m_y(2, 1) = {-g, 0};
        return HandOut(m_y, rows, size);
    }

private:
    KCmplxMatrix m_y{2, 2};
};
constinit KParamDef KExportY::s_ParamDefs[] = {
    KParamDef(u"A", IKParamDef::Real, 15, 0, u"1", u"Description"),
    KParamDef::Terminator(),
};

// A model that does not extract by itself but does for a writer that
// answers the writer interface: it writes one resistor.
class KExtractsAgain : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
    static inline IKNetlistWriter* askedWith = nullptr;

    HRESULT CanExtractAgain(IKNetlistWriter* writer) override {
        askedWith = writer;
        return S_OK;
    }
    void ExtractNetlist(IKNetlistWriter* writer, int) override {
        const int terminals[] = {1, 2};
        writer->SetExternalNodes(2, terminals);
        writer->WriteResistor(1, 2, 75.0);
        writer->EndSubcircuit();
    }
};
constinit KParamDef KExtractsAgain::s_ParamDefs[] = {KParamDef::Terminator()};

class ExportAggregateNetlistTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        KExportY::asked.clear();
        KExportY::failRow = -1;
        KExtractsAgain::askedWith = nullptr;
    }
    // Writes the components from first at level 1 over 1, 2 and 3 GHz.
    std::string Export(KModelComponent* first) {
        const int terminals[] = {1, 2};
        EXPECT_TRUE(ExportAggregateNetlist(&writer, 1, 2, terminals, 3, frequencies, first, nullptr));
        return writer.Text();
    }

    KConcreteEleRecord<KExportY> exportY{2, 1, 3, u"test\\_EXPORT_Y", u"", u"", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KExportY> exportY0{2, 1, 3, u"test\\_EXPORT_Y0", u"", u"", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KExtractsAgain> again{2, 0, 3, u"test\\_EXTRACTS_AGAIN", u"", u"", u"ZAR", 1, 0x4000, 0, 0};
    const double frequencies[3] = {1e9, 2e9, 3e9};
    zar::host::AliasService aliases;
    zar::host::NetlistWriter writer{&aliases};
};

TEST_F(ExportAggregateNetlistTest, TheExtractorGetsEveryFrequencyUpToItsLimitIncluded) {
    KModelComponent* head = nullptr;
    KModelComponent y(u"_EXPORT_Y", &head, 1, 2);
    y.ResizeParams(1, 1);
    const std::string text = Export(head);
    EXPECT_EQ(KExportY::asked, (std::vector<int>{0, 1}));
    // The extractor's equivalent of 50 ohm, not the element itself.
    EXPECT_NE(text.find("R 1 2 50"), std::string::npos) << text;
    EXPECT_EQ(text.find("_EXPORT_Y"), std::string::npos) << text;
    EXPECT_TRUE(writer.Errors().empty());
}

TEST_F(ExportAggregateNetlistTest, AnAdmittanceMissingWithinTheLimitStopsTheExport) {
    struct Case {
        int failRow;
        bool stops;
    };
    // 2 GHz equals the limit and is asked for; 3 GHz lies beyond it and is not.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SetUp();
        KExportY::failRow = c.failRow;
        KModelComponent* head = nullptr;
        KModelComponent y(u"_EXPORT_Y", &head, 1, 2);
        y.ResizeParams(1, 1);
        const int terminals[] = {1, 2};
        std::string error = "none";
        try {
            ExportAggregateNetlist(&writer, 1, 2, terminals, 3, frequencies, head, nullptr);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.stops ? "Element failed to calculate Y matrix " : "none") << c.failRow;
        writer = zar::host::NetlistWriter(&aliases);
    }
}

// The error reaches the aggregate's catch: the aggregate reports it and the
// extraction answers E_FAIL.
class KExportAggregate : public KAgregateModel {
public:
    KExportAggregate() : KAgregateModel(2, 2, false), y(u"_EXPORT_Y", &m_firstComponent, 1, 2) {}
    void SetComponentParams(const KIndex& point) override { y.SetRealParam(0, point, 1.0); }
    KModelComponent y;
};

TEST_F(ExportAggregateNetlistTest, TheAggregateReportsAnAdmittanceItsComponentCannotGive) {
    KExportY::failRow = 1;
    zar::host::HostElement element("X1", zar::test::QuietElementOptions());
    zar::host::Sweep sweep({1e9, 2e9, 3e9});
    zar::test::FakeParameterList params;
    KExportAggregate aggregate;
    ASSERT_EQ(aggregate.Initialize(&sweep, &params, &element), S_OK);
    EXPECT_EQ(aggregate.CanExtract(), S_OK);
    EXPECT_EQ(aggregate.ExtractModel(&writer, 1, nullptr), E_FAIL);
    ASSERT_FALSE(element.Messages().empty());
    EXPECT_EQ(element.Messages().back().text, "Element failed to calculate Y matrix ");
}

TEST_F(ExportAggregateNetlistTest, WithALimitOfZeroTheExtractorGetsNoMatricesAndTheComponentIsWrittenAsItself) {
    KModelComponent* head = nullptr;
    KModelComponent y(u"_EXPORT_Y0", &head, 1, 2);
    y.ResizeParams(1, 1);
    y.SetRealParam(0, KIndex{}, 4.0);
    const std::string text = Export(head);
    EXPECT_TRUE(KExportY::asked.empty());
    // The extractor was called, had nothing to fit and wrote nothing.
    ASSERT_EQ(writer.Errors().size(), 1u);
    EXPECT_EQ(writer.Errors()[0], "KExtract_RLC_Pi_TwoPort: no frequencies were given");
    EXPECT_NE(text.find("_EXPORT_Y0 1 2 A=4"), std::string::npos) << text;
}

TEST_F(ExportAggregateNetlistTest, AModelThatExtractsForThisWriterWritesItself) {
    KModelComponent* head = nullptr;
    KModelComponent component(u"_EXTRACTS_AGAIN", &head, 2, 1);
    const std::string text = Export(head);
    EXPECT_EQ(KExtractsAgain::askedWith, static_cast<IKNetlistWriter*>(&writer));
    // Its own scope, with the component's nodes as its terminals.
    EXPECT_NE(text.find("R 2 1 75"), std::string::npos) << text;
    EXPECT_EQ(text.find("_EXTRACTS_AGAIN"), std::string::npos) << text;
}

TEST_F(ExportAggregateNetlistTest, AnAliasOfKindOneWritesTheComponentAsItselfUnderItsAlias) {
    aliases.SetAlias("_EXPORT_Y", 1, "YLOAD");
    aliases.SetAlias("_EXTRACTS_AGAIN", 1, "");
    KModelComponent* head = nullptr;
    KModelComponent y(u"_EXPORT_Y", &head, 1, 2);
    KModelComponent component(u"_EXTRACTS_AGAIN", &head, 2, 0);
    y.ResizeParams(1, 1);
    y.SetRealParam(0, KIndex{}, 2.0);
    const std::string text = Export(head);
    // Neither the map's extractor nor the model's own extraction is asked.
    EXPECT_TRUE(KExportY::asked.empty());
    EXPECT_EQ(KExtractsAgain::askedWith, nullptr);
    EXPECT_NE(text.find("YLOAD 1 2 A=2  ; element _EXPORT_Y"), std::string::npos) << text;
    // An empty alias name leaves the element's own name.
    EXPECT_NE(text.find("_EXTRACTS_AGAIN 2 0"), std::string::npos) << text;

    // Another kind goes the usual way; its name is not used.
    zar::host::AliasService other;
    other.SetAlias("_EXPORT_Y", 3, "YLOAD");
    writer = zar::host::NetlistWriter(&other);
    const std::string extracted = Export(head);
    EXPECT_EQ(KExportY::asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(extracted.find("YLOAD"), std::string::npos) << extracted;
}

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
    // The map beside the executable names an extractor for the test plug-in's
    // TEST_IND at level 1 with a limit below every frequency: the extractor
    // gets no data.
    zar::host::PluginSet plugins;
    plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
    KModelComponent* head = nullptr;
    KModelComponent coil(u"TEST_IND", &head, 1, 2);
    coil.ResizeParams(1, 1);
    coil.SetRealParam(1, KIndex{}, 3e-9);
    zar::host::AliasService aliases;
    zar::host::NetlistWriter writer(&aliases);
    const int terminals[] = {1, 2};
    const double frequencies[] = {1e9};
    EXPECT_TRUE(ExportAggregateNetlist(&writer, 1, 2, terminals, 1, frequencies, head, nullptr));
    EXPECT_NE(writer.Text().find("TEST_IND 1 2 L=3e-09"), std::string::npos) << writer.Text();
    EXPECT_EQ(writer.Errors(), std::vector<std::string>{"KExtract_RLC_Pi_TwoPort: no frequencies were given"});
}

}  // namespace
