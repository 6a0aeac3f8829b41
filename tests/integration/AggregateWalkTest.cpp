// The host's walk over aggregates: leaves in depth-first order with their
// paths, nested nonlinear aggregates mapped into the top numbering exactly
// once (by the aggregate when it numbers them, else by the host).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"
#include "Simulate/KNLElectModel.h"
#include "Simulate/KNLModelComponent.h"
#include "platform/com_ptr.h"
#include "sdk/IKExtract_Model.h"
#include "sdk/IKModelComponent.h"
#include "simulator/AggregateWalk.h"
#include "simulator/NetlistWriter.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::host::FlatAggregate;

class KCore : public KNLElectModel {
public:
    static KParamDef s_ParamDefs[];
    KCore() : KNLElectModel(1, 1, false) {}
};
constinit KParamDef KCore::s_ParamDefs[] = {KParamDef::Terminator()};

// Terminals 1, 2; internal 3: CORE on (1, 3) branch 1, the test plug-in's
// TEST_RES (which the extraction map names) on (3, 2).
class KCell : public KNLAgregateModelEx1 {
public:
    KCell()
        : KNLAgregateModelEx1(2, 3, 0),
          res(u"TEST_RES", &m_firstComponent, 3, 2),
          core(u"CORE", &m_firstComponent, 1, 3, 1) {}
    void SetComponentParams(const KIndex& point) override { res.SetRealParam(1, point, 10.0); }
    KModelComponent res;
    KNLModelComponent core;
};

// Terminals 1, 2; internal 3: two cells in series. Ex leaves the numbering of
// its nested aggregates to the simulator; Ex1 does it itself.
template <class Base>
class KChain : public Base {
public:
    KChain()
        : Base(2, 3, 0),
          right(u"R^CELL", &this->m_firstComponent, 3, 2),
          left(u"L^CELL", &this->m_firstComponent, 1, 3) {}
    void SetComponentParams(const KIndex&) override {}
    KNLAgModelComponent right, left;
};

class AggregateWalkTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
    }

    static FlatAggregate Flatten(zar::host::PlacedInstance& instance) {
        auto flat = zar::host::FlattenAggregate(instance.Model(), 2);
        EXPECT_TRUE(flat);
        return flat ? *flat : FlatAggregate{};
    }
    static zar::host::PlacedInstance Place(const char* name) {
        const auto options = zar::test::QuietElementOptions();
        return zar::host::PlacedInstance(name, {}, {1e9}, options);
    }

    zar::host::PluginSet plugins;
    KConcreteEleRecord<KCore> core{2, 0, 6, u"test\\CORE", u"s", u"d", u"ZAR", 1, 0x4000, 0, 0};
    KConcreteEleRecord<KCell> cell{2, 0, 6, u"test\\CELL", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KChain<KNLAgregateModelEx>> chain{2, 0, 6, u"test\\CHAIN", u"s", u"d", u"ZAR", 1, 0x804, 0, 0};
    KConcreteEleRecord<KChain<KNLAgregateModelEx1>> chain1{2, 0, 6, u"test\\CHAIN1", u"s", u"d",
                                                           u"ZAR", 1, 0x804, 0, 0};
};

TEST_F(AggregateWalkTest, NestedAggregatesAreMappedOnceByWhoeverNumbersThem) {
    for (const char* name : {"CHAIN", "CHAIN1"}) {
        SCOPED_TRACE(name);
        auto instance = Place(name);
        for (int pass = 0; pass < 2; ++pass) {  // walking again maps nothing twice
            const FlatAggregate flat = Flatten(instance);
            EXPECT_TRUE(flat.nonlinear);
            EXPECT_EQ(flat.branches, 2);
            ASSERT_EQ(flat.leaves.size(), 4u);
            // The list runs L then R; each cell lists CORE then RES.
            EXPECT_EQ(flat.leaves[0].path, "CELL(1)/CORE(1)");
            EXPECT_EQ(flat.leaves[0].depth, 1);
            EXPECT_EQ(flat.leaves[0].nodes, (std::vector<int>{1, 4}));
            EXPECT_EQ(flat.leaves[0].controlBranches, (std::vector<int>{1}));
            EXPECT_EQ(flat.leaves[1].nodes, (std::vector<int>{4, 3}));
            EXPECT_EQ(flat.leaves[2].path, "CELL(2)/CORE(1)");
            EXPECT_EQ(flat.leaves[2].nodes, (std::vector<int>{3, 5}));
            EXPECT_EQ(flat.leaves[2].controlBranches, (std::vector<int>{2}));
            EXPECT_EQ(flat.leaves[3].nodes, (std::vector<int>{5, 2}));
            EXPECT_EQ(flat.highestNode, 5);
        }
    }
}

// Each nested aggregate writes itself in its own numbering: its terminals
// take the names of its nodes in the chain, its internal node is its own.
TEST_F(AggregateWalkTest, NestedAggregatesWriteTheirNetlistInTheirOwnNumbering) {
    for (const char* name : {"CHAIN", "CHAIN1"}) {
        SCOPED_TRACE(name);
        auto instance = Place(name);
        zar::host::ReturnNestedNumbering(instance.Model(), 2);
        ComPtr<IKExtract_ModelEx> extract;
        ASSERT_EQ(instance.Model()->QueryInterface(IID_IKExtract_ModelEx, reinterpret_cast<void**>(extract.Put())),
                  S_OK);
        zar::host::NetlistWriter writer;
        ASSERT_EQ(extract->ExtractModel(&writer, 0, nullptr), S_OK);
        EXPECT_EQ(writer.Text(),
                  "SUBCKT 1 2\n"
                  "  SUBCKT 1 3\n"
                  "    CORE 1 x1.3\n"
                  "    SUBCKT x1.3 3\n"
                  "      R x1.3 3 10\n"
                  "    ENDS\n"
                  "  ENDS\n"
                  "  SUBCKT 3 2\n"
                  "    CORE 3 x3.3\n"
                  "    SUBCKT x3.3 2\n"
                  "      R x3.3 2 10\n"
                  "    ENDS\n"
                  "  ENDS\n"
                  "ENDS\n");
        EXPECT_TRUE(writer.Errors().empty());
    }
}

TEST_F(AggregateWalkTest, ElementsThatAreNoAggregatesAreNotWalked) {
    auto instance = Place("RES");
    EXPECT_FALSE(zar::host::FlattenAggregate(instance.Model(), 2));
}

}  // namespace
