// "Extract_map.txt": reading entries, comments and levels, the lookup by
// element and level, and malformed files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ComSim/ExtractMap.h"
#include "ComSim/IKAvailableNetExtractors.h"
#include "platform/loader.h"
#include "sdk/IKNetExtractor.h"
#include "support/HostCapture.h"

namespace {

// Stands for an extractor object; only its identity matters here.
class FakeExtractor final : public IKNetExtractor {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT SetFrequencies(int, const double*) override { return S_OK; }
    HRESULT SetYMatrix(int, const KComplex* const*, int) override { return S_OK; }
    HRESULT WriteNetlist(IKNetlistWriter*, int) override { return S_OK; }
};

// Knows every extractor class of the map except the radial stub.
class FakeExtractors final : public IKAvailableNetExtractors {
public:
    // Returns null for the radial stub so that the map sees an unresolvable class. Any other name
    // gets a map node that is created on first use; std::map keeps each node's address fixed, so
    // the same name always yields the same pointer.
    IKNetExtractor* GetExtractor(const char* className) override {
        const std::string name = className;
        if (name == "KExtract_RadialStub") return nullptr;
        return &m_objects[name];
    }
    // Yields the same object that GetExtractor handed the map, so tests can compare pointers.
    IKNetExtractor* Of(const std::string& name) { return &m_objects[name]; }

private:
    std::map<std::string, FakeExtractor> m_objects;
};

// Each test gets its own fake extractors; Read parses a map from text held in memory instead of a
// file.
class ExtractMapTest : public zar::test::HostCaptureTest {
protected:
    ExtractMap Read(const std::string& text) {
        std::istringstream in(text);
        return ExtractMap(&extractors, in);
    }
    FakeExtractors extractors;
};

struct Lookup {
    const char* name;
    int level;
    const char* extractorClass;  // null: none
    double limit;
};

TEST_F(ExtractMapTest, LevelsAreFilledUpwardsAndLookupsFallBackToTheDefault) {
    std::ifstream in(ZAR_TEST_FIXTURE_DIR "/extract_map_levels.txt");
    ASSERT_TRUE(in);
    const ExtractMap map(&extractors, in);
    const Lookup lookups[] = {
        {"MYEL", 0, "KExtract_MatrixFit", 5e9},  // absent: the default, the first resolvable entry
        {"MYEL", 1, nullptr, 0.0},               // below the first level read: no extractor
        {"MYEL", 2, "KExtract_MatrixFit", 5e9},
        {"MYEL", 3, "KExtract_MatrixFit", 5e9},  // a copy of level 2
        {"MYEL", 4, "KExtract_OpenShort", 1e9},
        {"MYEL", 5, "KExtract_OpenShort", 1e9},  // lowered to the largest level
        {"MYEL", 1000, "KExtract_OpenShort", 1e9},
    };
    for (const Lookup& l : lookups) {
        // Preset to -1 so that a limit Find leaves unwritten stays visible. A known key writes 0
        // at an empty level, as level 1 shows here, while an unknown key writes nothing.
        double limit = -1;
        EXPECT_EQ(map.Find(l.name, l.level, &limit), l.extractorClass ? extractors.Of(l.extractorClass) : nullptr)
            << l.level;
        EXPECT_EQ(limit, l.limit) << l.level;
    }
    const ExtractMapEntry* entry = map.Entry("MYEL");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->LargestLevel(), 4);
    // Level 0 is not stored even though Find at level 0 answers with the default, so Find treats 0
    // as a request for the default rather than as a stored level.
    EXPECT_EQ(entry->Level(0), nullptr);
    EXPECT_EQ(entry->Level(1)->description, "No Description");
    EXPECT_EQ(entry->Level(3)->description, "N-port Rational Approx.");
    EXPECT_EQ(entry->Level(4)->description, "Open Short");
    // Reading the fixture must not raise any message box.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ExtractMapTest, AnElementThatIsNotAKeyHasNoExtractorAtAnyLevel) {
    // The limit is preset to 7 so that the loop can show that Find leaves it untouched for a key
    // that is not in the map.
    const ExtractMap map = Read("MYEL KExtract_OpenShort 0 1e9\n");
    for (int level : {-1, 0, 1, 4}) {
        double limit = 7.0;
        EXPECT_EQ(map.Find("OTHER", level, &limit), nullptr);
        EXPECT_EQ(limit, 7.0);
    }
    // A null name is answered with null, and a null limit pointer is accepted.
    EXPECT_EQ(map.Find(nullptr, 0, nullptr), nullptr);
}

struct MapCase {
    const char* name;
    const char* text;
    std::vector<Lookup> lookups;
};

class ExtractMapCaseTest : public ExtractMapTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(ExtractMapCaseTest, ReadsTheEntries) {
    // Each case compares the extractor pointer and the limit at every listed lookup; -1 as the
    // limit means Find must not write it.
    const ExtractMap map = Read(GetParam().text);
    for (const Lookup& l : GetParam().lookups) {
        double limit = -1;
        EXPECT_EQ(map.Find(l.name, l.level, &limit), l.extractorClass ? extractors.Of(l.extractorClass) : nullptr)
            << l.name << " level " << l.level;
        EXPECT_EQ(limit, l.limit) << l.name << " level " << l.level;
    }
    EXPECT_TRUE(BoxTexts().empty());
}

// Each test is named after param.name, so every case name must be a unique C++ identifier.
INSTANTIATE_TEST_SUITE_P(
    Files, ExtractMapCaseTest,
    ::testing::Values(
        MapCase{"CommentsSkipTheRestOfTheirLine",
                "* A B 1 2\n!C KExtract_OpenShort 0 1\nA KExtract_OpenShort 0 3e9 ! a remark after the entry\n",
                // A "!" after an entry is read as the next key, and so starts a comment too.
                {{"A", 0, "KExtract_OpenShort", 3e9}, {"C", 0, nullptr, -1}, {"*", 0, nullptr, -1}}},
        MapCase{"EntriesMaySpanLinesAndShareThem",
                "A KExtract_OpenShort\n 0\n 1e9 B KExtract_MatrixFit 1 2e9\n",
                {{"A", 0, "KExtract_OpenShort", 1e9}, {"B", 1, "KExtract_MatrixFit", 2e9}}},
        MapCase{"ALaterEntryOfTheSameLevelReplacesTheEarlier",
                "A KExtract_OpenShort 1 1e9\nA KExtract_MatrixFit 1 4e9\n",
                {{"A", 1, "KExtract_MatrixFit", 4e9}, {"A", 0, "KExtract_OpenShort", 1e9}}},
        MapCase{"AnUnknownClassGivesALevelWithoutExtractor",
                "A KExtract_RadialStub 0 1e9\nA KExtract_TJunction 2 3e9\n",
                // The default is the first entry that resolves: level 2's.
                {{"A", 0, nullptr, 1e9}, {"A", 1, nullptr, 1e9}, {"A", 2, "KExtract_TJunction", 3e9}}},
        MapCase{"SignsAndExponentsAreRead", "A KExtract_OpenShort +2 +1.5E+9\nB KExtract_OpenShort -1 0\n",
                {{"A", 2, "KExtract_OpenShort", 1.5e9}, {"B", -1, "KExtract_OpenShort", 0.0}}},
        MapCase{"AnEmptyFileHasNoKeys", "", {{"A", 0, nullptr, -1}}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractMapTest, DescriptionsComeFromTheClassTableOrTheClassName) {
    // Level 0 uses a class the fake cannot resolve, level 1 a class from the description table,
    // and level 2 a class that exists nowhere.
    const ExtractMap map = Read("A KExtract_RadialStub 0 1\nA KExtract_3RLCGamma_ThreePort 1 1\nA Unknown 2 1\n");
    const ExtractMapEntry* entry = map.Entry("A");
    ASSERT_NE(entry, nullptr);
    // A class without a table description is described by its own name, whether or not an
    // extractor resolves.
    EXPECT_EQ(entry->Level(0)->description, "KExtract_RadialStub");
    EXPECT_EQ(entry->Level(1)->description, "Three Ports");
    EXPECT_EQ(entry->Level(2)->description, "Unknown");
}

struct MalformedCase {
    const char* name;
    const char* text;
    const char* box;
};

class ExtractMapMalformedTest : public ExtractMapTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(ExtractMapMalformedTest, IsShownAndEndsTheReadingWithoutAStoredEntry) {
    const ExtractMap map = Read(std::string("GOOD KExtract_OpenShort 0 1e9\n") + GetParam().text +
                                "\nLATER KExtract_OpenShort 0 1e9\n");
    double limit = 0;
    EXPECT_EQ(map.Find("GOOD", 0, &limit), extractors.Of("KExtract_OpenShort"));
    EXPECT_EQ(map.Entry("BAD"), nullptr);
    // Reading stops at the bad entry: GOOD before it stays, the bad key is not stored, and LATER
    // after it is never read.
    EXPECT_EQ(map.Entry("LATER"), nullptr);
    // Exactly one box is raised, so a bad entry is reported once and is not reported again for the
    // text after it.
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExtractMapMalformedTest,
    ::testing::Values(
        MalformedCase{"LevelNotAnInteger", "BAD KExtract_OpenShort two 1e9",
                      "Extract_map.txt, line 2: the level \"two\" of BAD is not an integer. "
                      "The rest of the file is ignored."},
        MalformedCase{"LevelWithTrailingText", "BAD KExtract_OpenShort 2x 1e9",
                      "Extract_map.txt, line 2: the level \"2x\" of BAD is not an integer. "
                      "The rest of the file is ignored."},
        MalformedCase{"LimitNotANumber", "BAD KExtract_OpenShort 1\n\nfast",
                      "Extract_map.txt, line 4: the frequency limit \"fast\" of BAD is not a finite number. "
                      "The rest of the file is ignored."},
        MalformedCase{"LimitNotFinite", "BAD KExtract_OpenShort 1 nan",
                      "Extract_map.txt, line 2: the frequency limit \"nan\" of BAD is not a finite number. "
                      "The rest of the file is ignored."}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractMapTest, AnEntryCutShortByTheEndOfTheFileIsShown) {
    for (const char* text : {"GOOD KExtract_OpenShort 0 1e9\nBAD", "GOOD KExtract_OpenShort 0 1e9\nBAD X",
                             "GOOD KExtract_OpenShort 0 1e9\nBAD X 1"}) {
        // Cleared on each pass so that the single box counted below belongs to this text alone.
        zar::platform::ClearRecordedMessageBoxes();
        const ExtractMap map = Read(text);
        EXPECT_NE(map.Entry("GOOD"), nullptr);
        EXPECT_EQ(map.Entry("BAD"), nullptr);
        ASSERT_EQ(BoxTexts().size(), 1u) << text;
        EXPECT_EQ(BoxTexts()[0], "Extract_map.txt, line 2: the entry of BAD is incomplete. "
                                 "The rest of the file is ignored.");
    }
}

TEST_F(ExtractMapTest, TheFileLiesBesideTheSimulatorsExecutable) {
    EXPECT_EQ(ExtractMap::DefaultPath(), zar::platform::ExecutableFolder() + "/Extract_map.txt");
}

}  // namespace
