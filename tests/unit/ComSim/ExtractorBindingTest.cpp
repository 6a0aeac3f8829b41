// The binding to the simulator's extractors: the files-and-folders object,
// the extractor service under the installation folder, and the holder of
// one extractor object per class.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ComSim/ExtractorService.h"
#include "ComSim/ExtractorsHolder.h"
#include "platform/loader.h"
#include "sdk/IKExtractorService.h"
#include "sdk/IKNetExtractor.h"
#include "sdk/IZarFilesAndFolders.h"
#include "support/HostCapture.h"

namespace {

using ExtractorBindingTest = zar::test::HostCaptureTest;

TEST_F(ExtractorBindingTest, TheInstallationFolderIsTheFolderOfTheExecutable) {
    IZarFilesAndFolders* folders = GetIZarFilesAndFolders();
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(GetIZarFilesAndFolders(), folders);
    const std::string expected = zar::platform::ExecutableFolder();
    char buffer[MAX_PATH] = "junk";
    // The buffer is prefilled so that the test sees the call overwrite it; a size of 0 is accepted
    // here, and the full path is written.
    EXPECT_EQ(folders->GetFolder(IZarFilesAndFolders::kInstallationFolder, buffer, 0), S_OK);
    EXPECT_EQ(std::string(buffer), expected);

    // Too small a buffer gets an empty text, never a cut path.
    std::vector<char> tight(expected.size() + 1);
    EXPECT_EQ(folders->GetFolder(1, tight.data(), static_cast<int>(tight.size())), S_OK);
    EXPECT_EQ(std::string(tight.data()), expected);
    EXPECT_EQ(folders->GetFolder(1, tight.data(), static_cast<int>(tight.size()) - 1), E_FAIL);
    // The failing call still writes an empty text, so a caller never reads a cut path or stale
    // contents.
    EXPECT_EQ(tight[0], '\0');

    // An unknown folder number, a negative size and a null buffer are each refused with their own
    // result.
    EXPECT_EQ(folders->GetFolder(2, buffer, 0), E_INVALIDARG);
    EXPECT_EQ(folders->GetFolder(1, buffer, -1), E_INVALIDARG);
    EXPECT_EQ(folders->GetFolder(1, nullptr, 0), E_POINTER);
    void* same = nullptr;
    EXPECT_EQ(folders->QueryInterface(IID_IZarFilesAndFolders, &same), S_OK);
    EXPECT_EQ(same, folders);
}

TEST_F(ExtractorBindingTest, AMissingMathLibraryIsReportedAndOffersNoExtractors) {
    // A process of its own, so that no earlier binding stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only if every check holds. These checks are: the load filter refuses the
    // math library, the service is null, exactly one assertion with the expected text, kind and
    // source is recorded, one box names the missing library, and a holder built on a second load
    // resolves nothing. The empty matcher accepts any standard error.
    EXPECT_EXIT(
        {
            zar::platform::SetLoadFilter([](std::string_view file) { return file != "ZarMath.so"; });
            zar::platform::SetMessageBoxEcho(false);
            zar::host::ClearRecordedAssertions();
            const bool none = LoadExtractorService() == nullptr;
            const auto reports = zar::host::RecordedAssertions();
            const bool reported = reports.size() == 1 &&
                                  reports[0].expression ==
                                      "simulators\\varerod.dll missing, or its exported functions have changed!" &&
                                  reports[0].kind == "CF" && reports[0].sourceFile == "ExtractorUtilities";
            const auto boxes = zar::platform::RecordedMessageBoxes();
            const bool shown = boxes.size() == 1 && boxes[0].text.find("/simulators/ZarMath.dll") != std::string::npos;
            ExtractorsHolder holder(LoadExtractorService());
            std::exit(none && reported && shown && !holder.GetExtractor("KExtract_OpenShort") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Records the classes asked for; offers a counting object for some of them.
class FakeService final : public IKExtractorService {
public:
    // Counts its references so that a test can check that the holder releases each object it was
    // given exactly once.
    class Object final : public IKNetExtractor {
    public:
        HRESULT QueryInterface(REFIID, void** ppvObject) override {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return ++references; }
        ULONG Release() override { return --references; }
        HRESULT SetFrequencies(int, const double*) override { return S_OK; }
        HRESULT SetYMatrix(int, const KComplex* const*, int) override { return S_OK; }
        HRESULT WriteNetlist(IKNetlistWriter*, int) override { return S_OK; }
        ULONG references = 0;
    };

    // Records every class number asked for. It answers only 1 and 10, each with an added
    // reference, and refuses the rest with a null object.
    HRESULT CreateExtractor(int classNumber, IKNetExtractor** extractor) override {
        asked.push_back(classNumber);
        *extractor = nullptr;
        if (classNumber != 1 && classNumber != 10) return E_INVALIDARG;
        Object& object = classNumber == 1 ? pi : matrixFit;
        object.AddRef();
        *extractor = &object;
        return S_OK;
    }

    std::vector<int> asked;
    Object pi, matrixFit;
};

TEST(ExtractorsHolder, CreatesEveryClassInOrderAndReleasesWhatItHolds) {
    FakeService service;
    {
        ExtractorsHolder holder(&service);
        // The holder asks for thirteen class numbers in exactly this order; the lookups below show
        // that 1 resolves to KExtract_RLC_Pi_TwoPort and 10 to KExtract_MatrixFit.
        EXPECT_EQ(service.asked, (std::vector<int>{0, 1, 3, 4, 5, 6, 19, 8, 10, 9, 13, 11, 15}));
        EXPECT_EQ(holder.GetExtractor("KExtract_RLC_Pi_TwoPort"), &service.pi);
        EXPECT_EQ(holder.GetExtractor("KExtract_MatrixFit"), &service.matrixFit);
        EXPECT_EQ(holder.GetExtractor("KExtract_OpenShort"), nullptr);
        EXPECT_EQ(holder.GetExtractor("NoSuchClass"), nullptr);
        EXPECT_EQ(holder.GetExtractor(nullptr), nullptr);
        // The count is 1, only the reference the service added, so the holder takes no extra
        // reference of its own.
        EXPECT_EQ(service.pi.references, 1u);
    }
    // Leaving the scope destroys the holder, which brings both counts back to 0.
    EXPECT_EQ(service.pi.references, 0u);
    EXPECT_EQ(service.matrixFit.references, 0u);
}

TEST(ExtractorsHolder, WithoutAServiceEveryClassResolvesToNone) {
    ExtractorsHolder holder(nullptr);
    for (const auto& extractorClass : ExtractorsHolder::Classes())
        EXPECT_EQ(holder.GetExtractor(extractorClass.name), nullptr);
}

TEST(ExtractorsHolder, TheRealServiceOffersTheFittingClasses) {
    // Goes through the installed extractor service, so the classes offered depend on the libraries
    // found beside the test program.
    ExtractorsHolder holder(LoadExtractorService());
    std::vector<std::string> offered;
    for (const auto& extractorClass : ExtractorsHolder::Classes())
        if (holder.GetExtractor(extractorClass.name)) offered.emplace_back(extractorClass.name);
    EXPECT_EQ(offered, (std::vector<std::string>{"KExtract_OpenShort", "KExtract_RLC_Pi_TwoPort", "KExtract_3C_Pi_TwoPort",
                                                 "KExtract_3LCGamma_ThreePort", "KExtract_3RCGamma_ThreePort",
                                                 "KExtract_3RLCGamma_ThreePort"}));
}

TEST(ExtractorDescriptions, NineClassesHaveADescription) {
    int described = 0;
    for (const auto& extractorClass : ExtractorsHolder::Classes())
        described += ExtractorDescription(extractorClass.name) != nullptr;
    EXPECT_EQ(described, 9);
    EXPECT_STREQ(ExtractorDescription("KExtract_RLC_Pi_TwoPort"), "Two Ports Pi RLC");
    EXPECT_EQ(ExtractorDescription("KExtract_SmatrixFitDC"), nullptr);
}

}  // namespace
