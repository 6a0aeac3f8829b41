// The table builder of the packaged devices on a small description of its
// own: components built in row order with their kinds, instance names and
// nodes; every value written at every sweep point from the device's own
// parameters, bit for bit, with no check and no clamp; values a row does not
// name left unset; a nested table device fed by its parent.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNoCacheElectModel.h"
#include "TableDevice/KTableDevice.h"
#include "platform/text.h"
#include "simulator/HostElement.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using namespace device_writes;

// A two-terminal element with three reals and an integer to write into.
class KProbe : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex&) override { return 1.0; }
};
constinit KParamDef KProbe::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"A", IKParamDef::Real, 15, 0, u"7", u"Description"),
    KParamDef(u"B", IKParamDef::Real, 15, 0, u"7", u"Description"),
    KParamDef(u"C", IKParamDef::Real, 15, 0, u"7", u"Description"),
    KParamDef(u"N", IKParamDef::Integer, 15, 0, u"7", u"Description"),
    KParamDef::Terminator(),
};

// Own parameters: 1 temperature. One reporting probe on its terminals.
constexpr KDeviceRow kInnerRows[] = {{u"^TD_PROBE", {1, 2}, {Own(1, 1), OwnPlus(2, 1, -25)}}};
constexpr KDeviceDescription kInner{2, 2, 1, kInnerRows};

class KInner final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    KInner() : KTableDevice(kInner) {}
};
constinit KParamDef KInner::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"T", IKParamDef::Real, 6, 1, u"_TEMP", u"Global Temperature"),
    KParamDef::Terminator(),
};

// Own parameters: 1 switch, 2 temperature. Terminals 1 to 3, internal node 4.
constexpr KDeviceRow kOuterRows[] = {
    {u"TD_PROBE", {1, 4}, {ThermalSwitch(1, 1), Const(2, 0), Const(3, -1.7976666666666665e-10)}},
    {u"P7^TD_PROBE", {4, 0}, {Own(1, 2), OwnTwice(3, 1), IntConst(4, -2.9)}},
    {u"IN^TD_INNER", {4, 3}, {Own(1, 2)}},
    {u"TD_PROBE", {2, 3}, {}},
};
constexpr KDeviceDescription kOuter{3, 4, 2, kOuterRows};

class KOuter final : public KTableDevice {
public:
    KOuter() : KTableDevice(kOuter) {}
};

const std::vector<double> kSwitch = {1.0, 0.0, 0.5, -3.0};
const std::vector<double> kKelvin = {300.15, 350.5, 233.15, 400.0};

double Real(KModelComponent& c, int i, int row) {
    double v = 0;
    const KIndex point{row, 0};
    c.GetParamData(i)->GetReal(&point, &v);
    return v;
}

int Integer(KModelComponent& c, int i, int row) {
    int v = 0;
    const KIndex point{row, 0};
    c.GetParamData(i)->GetInteger(&point, &v);
    return v;
}

class TableDeviceTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        params.Add(u"ID", IKParamDef::ElementName, {0.0});
        params.Add(u"SW", IKParamDef::Real, kSwitch);
        params.Add(u"T", IKParamDef::Real, kKelvin, 1);
    }

    KConcreteEleRecord<KProbe> probe{2, 5, 3, u"test\\TD_PROBE", u"s", u"d", u"ZAR", 1, 0x800, 0, 0};
    KConcreteEleRecord<KInner> inner{2, 2, 6, u"test\\TD_INNER", u"s", u"d", u"ZAR", 1, 0x804, 0, 1};
    zar::test::FakeParameterList params;
    zar::host::Sweep sweep{{1e8, 1e9, 2e9, 3e9}};
    zar::host::HostElement element{"X1", zar::test::QuietElementOptions()};
};

TEST_F(TableDeviceTest, ComponentsAreBuiltInRowOrderWithTheirKindsAndNodes) {
    KOuter device;
    ASSERT_EQ(device.NumbComponents(), 4u);
    const struct {
        const char* element;
        bool reports;
        const char* instance;  // of a reporting component; null when it has none
        std::vector<int> nodes;
    } expected[] = {
        {"TD_PROBE", false, nullptr, {1, 4}},
        {"TD_PROBE", true, "P7", {4, 0}},
        {"TD_INNER", true, "IN", {4, 3}},
        {"TD_PROBE", false, nullptr, {2, 3}},
    };
    // The aggregate's list runs from the last component built.
    IKModelComponent* listed = nullptr;
    ASSERT_EQ(device.GetNextComponent(&listed), S_OK);
    EXPECT_EQ(listed, &device.Component(3));
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        KModelComponent& c = device.Component(k);
        const char16_t* name = nullptr;
        c.GetElementName(&name);
        EXPECT_EQ(Utf16ToUtf8(WideView(name)), expected[k].element);
        EXPECT_EQ(dynamic_cast<KNLAgModelComponent*>(&c) != nullptr, expected[k].reports);
        if (expected[k].instance) {
            ASSERT_TRUE(c.InstanceName().has_value());
            EXPECT_EQ(*c.InstanceName(), expected[k].instance);
        }
        EXPECT_EQ(c.Nodes(), expected[k].nodes);
    }
}

TEST_F(TableDeviceTest, EveryValueIsWrittenAtEveryPointAsTheRowSaysIt) {
    KOuter device;
    ASSERT_EQ(device.Initialize(&sweep, &params, &element), S_OK) << zar::test::MessageTexts(element).size();
    KModelComponent& first = device.Component(0);
    KModelComponent& second = device.Component(1);
    KModelComponent& silent = device.Component(3);
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const double sw = kSwitch[std::size_t(p)], t = kKelvin[std::size_t(p)];
        // The switch: own × 1e9 + 1e-18, neither clamped nor rounded otherwise.
        EXPECT_EQ(Real(first, 1, p), sw * 1e9 + 1e-18);
        EXPECT_EQ(Real(first, 2, p), 0.0);  // a zero is written, not left unset
        EXPECT_EQ(Real(first, 3, p), -1.7976666666666665e-10);
        EXPECT_EQ(Integer(first, 4, p), INT_MAX);  // a value the row does not name stays unset
        EXPECT_EQ(Real(second, 1, p), t);
        EXPECT_EQ(Real(second, 2, p), DBL_MAX);
        EXPECT_EQ(Real(second, 3, p), sw + sw);
        EXPECT_EQ(Integer(second, 4, p), -2);  // truncated toward zero
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(Real(silent, i, p), DBL_MAX) << i;
        EXPECT_EQ(Integer(silent, 4, p), INT_MAX);
    }
    EXPECT_EQ(Real(first, 1, 0), 1e9 + 1e-18);
    EXPECT_EQ(Real(first, 1, 1), 1e-18);
    EXPECT_EQ(Real(first, 1, 2), 5e8 + 1e-18);
    EXPECT_EQ(Real(first, 1, 3), -3e9);
}

TEST_F(TableDeviceTest, ANestedTableDeviceTakesWhatItsParentWritesAtEachPoint) {
    KOuter device;
    ASSERT_EQ(device.Initialize(&sweep, &params, &element), S_OK);
    IKNLAgregateModel* nested = nullptr;
    ASSERT_EQ(static_cast<KNLAgModelComponent&>(device.Component(2)).GetNLAgregateModel(&nested), S_OK);
    auto* innerDevice = dynamic_cast<KInner*>(nested);
    ASSERT_NE(innerDevice, nullptr);
    KModelComponent& leaf = innerDevice->Component(0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Real(leaf, 1, p), kKelvin[std::size_t(p)]) << p;
        EXPECT_EQ(Real(leaf, 2, p), kKelvin[std::size_t(p)] - 25) << p;
    }
}

}  // namespace
