/*
 * Tests KProfileZone, which opens a profiler zone in its constructor and closes it in its
 * destructor, using the profiler of the common object. Zones close in reverse order of
 * construction. A zone the profiler refuses never closes anything, so an enclosing zone stays
 * open. If the profiler cannot be obtained, the next zone asks for it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ZAR_Common/ProfileLog.h"
#include "platform/loader.h"
#include "sdk/IZarRuntimeProfiler.h"
#include "support/HostCapture.h"
#include "utility/RuntimeProfile.h"

namespace {

using zar::host::ProfileEvent;

struct Event {
    char kind;  // 'B' or 'E'
    int zone;
    std::string name;
    friend bool operator==(const Event&, const Event&) = default;
};

// Reduces recorded events to kind, zone and name so that whole sequences can be compared with ==.
std::vector<Event> Events() {
    std::vector<Event> out;
    for (const ProfileEvent& e : zar::host::RecordedProfileEvents())
        out.push_back({e.kind == ProfileEvent::Kind::Begin ? 'B' : 'E', e.zone, e.name});
    return out;
}

class RuntimeProfileTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        // Clears events after the base setup so that each test sees only its own zones.
        zar::host::ClearRecordedProfileEvents();
    }
};

TEST_F(RuntimeProfileTest, TheProfilerIsTheCommonObjects) {
    EXPECT_EQ(GetRuntimeProfiler(), &zar::host::RuntimeProfiler());
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(RuntimeProfileTest, NestedZonesEndInReverseOrder) {
    {
        KProfileZone setup(22, "Device_Setup");
        KProfileZone eval(16, "Device_Eval");
        { KProfileZone dvdt(17, "Device_Eval_DvDt"); }
        // The inner block has already ended, so only setup and eval are open here.
        EXPECT_EQ(zar::host::OpenProfileZones(), 2);
    }
    EXPECT_EQ(Events(), (std::vector<Event>{{'B', 22, "Device_Setup"},
                                            {'B', 16, "Device_Eval"},
                                            {'B', 17, "Device_Eval_DvDt"},
                                            {'E', 17, "Device_Eval_DvDt"},
                                            {'E', 16, "Device_Eval"},
                                            {'E', 22, "Device_Setup"}}));
    EXPECT_EQ(zar::host::OpenProfileZones(), 0);
}

TEST_F(RuntimeProfileTest, AZoneThatDidNotOpenEndsNothing) {
    {
        KProfileZone outer(22, "Device_Setup");
        { KProfileZone refused(16, nullptr); }  // the profiler refuses a zone without a name
    }
    EXPECT_EQ(Events(), (std::vector<Event>{{'B', 22, "Device_Setup"}, {'E', 22, "Device_Setup"}}));

    // A refused zone around an open one must not close the caller's zone.
    zar::host::ClearRecordedProfileEvents();
    // Opens a zone directly, bypassing KProfileZone, to stand for a caller's own zone.
    ASSERT_EQ(zar::host::RuntimeProfiler().ZoneBegin(1, "caller"), S_OK);
    {
        KProfileZone refused(-1, "negative");
        KProfileZone inner(16, "Device_Eval");
    }
    EXPECT_EQ(Events(), (std::vector<Event>{{'B', 1, "caller"}, {'B', 16, "Device_Eval"}, {'E', 16, "Device_Eval"}}));
    // The negative zone was refused, so its destructor closed nothing and the caller's zone is
    // still open.
    EXPECT_EQ(zar::host::OpenProfileZones(), 1);
    EXPECT_EQ(zar::host::RuntimeProfiler().ZoneEnd(), S_OK);
    // With no zone open, a further end is rejected.
    EXPECT_EQ(zar::host::RuntimeProfiler().ZoneEnd(), E_UNEXPECTED);
}

// In a process of its own: the profiler pointer is process-wide.
TEST(RuntimeProfileDeathTest, AMissingProfilerIsAskedForAgainAtTheNextZone) {
    // The threadsafe style runs the child in a fresh process, so it starts without a profiler
    // pointer.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations in the child never reach the parent, so the child reports its result through
    // the exit code. Blocking the common library makes the first zone record nothing. After the
    // filter is cleared, the next zone must fetch the profiler again and record its two events.
    EXPECT_EXIT(
        {
            zar::platform::SetMessageBoxEcho(false);
            zar::platform::SetLoadFilter([](std::string_view file) { return file != "ZAR_Common.so"; });
            { KProfileZone unavailable(22, "Device_Setup"); }
            const bool nothingRecorded = zar::host::RecordedProfileEvents().empty();
            zar::platform::SetLoadFilter({});
            { KProfileZone available(22, "Device_Setup"); }
            std::exit(nothingRecorded && Events().size() == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
