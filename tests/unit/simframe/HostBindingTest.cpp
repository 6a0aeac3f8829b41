/*
 * Tests the binding of host-library exports and the cached host objects. LoadHostProc and
 * BindHostExport load a library and look up an export, and they report failures as message boxes
 * unless asked to stay quiet. Plain names are retried from the folder named by the daruva
 * variable. GetModuleDirFile and GetModuleDirectory build paths from a module's folder. The
 * fixture clears daruva after each test so the retry does not carry into others.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/environment.h"
#include "platform/loader.h"
#include "support/HostCapture.h"
#include "simframe/HostBinding.h"
#include "utility/ModulePath.h"

namespace {

using zar::platform::RecordedMessageBoxes;

class HostBindingTest : public zar::test::HostCaptureTest {
protected:
    void TearDown() override {
        SetEnvironmentVariableA("daruva", nullptr);
        HostCaptureTest::TearDown();
    }
    static std::string CurrentDirectory() {
        char buffer[4096];
        GetCurrentDirectoryA(sizeof buffer, buffer);
        return buffer;
    }
};

TEST_F(HostBindingTest, LoadHostProcShowsWhatIsMissingUnlessQuiet) {
    // The third argument true suppresses the message box.
    EXPECT_EQ(LoadHostProc("no_such_library.dll", "Anything", true), nullptr);
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    EXPECT_EQ(LoadHostProc("no_such_library.dll", "Anything", false), nullptr);
    EXPECT_NE(LoadHostProc("ele_fact.dll", "ZAR_GetEleRecord", false), nullptr);
    EXPECT_EQ(LoadHostProc("ele_fact.dll", "NoSuchExport", false), nullptr);
    const auto boxes = RecordedMessageBoxes();
    // Only the missing library and the missing export are reported; the successful lookup adds no
    // box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Unable to load no_such_library.dll, this file is required to run properly.");
    EXPECT_EQ(boxes[0].caption, "ZAR Design Environment");
    EXPECT_TRUE(boxes[0].owned);
    EXPECT_EQ(boxes[1].text,
              "Unable to find NoSuchExport in ele_fact.dll.\nMake sure the version of ele_fact.dll is current.");
}

TEST_F(HostBindingTest, PlainNamesAreRetriedFromTheDaruvaFolder) {
    const std::string before = CurrentDirectory();
    // Without daruva, the plain name is not found beside the executable.
    EXPECT_EQ(LoadHostProc("test_elements.dll", "NoSuchExport", true), nullptr);

    SetEnvironmentVariableA("daruva", ZAR_TEST_PLUGIN_DIR);
    // Found there (the library loads; it lacks the export), and the directory is restored.
    EXPECT_EQ(LoadHostProc("test_elements.dll", "NoSuchExport", false), nullptr);
    EXPECT_EQ(CurrentDirectory(), before);
    ASSERT_EQ(BoxTexts().size(), 1u);
    // rfind at 0 checks that the text begins with the prefix.
    EXPECT_EQ(BoxTexts()[0].rfind("Unable to find NoSuchExport", 0), 0u);
    // An absolute path is not retried.
    EXPECT_EQ(LoadHostProc("/no/such/folder/test_elements.dll", "NoSuchExport", true), nullptr);
    // Unloads the plugin so later lookups in this process do not find it already loaded.
    if (HMODULE plugin = GetModuleHandleA("test_elements.dll")) FreeLibrary(plugin);
}

TEST_F(HostBindingTest, CachedHostObjectsAreObtainedOnce) {
    IZarCommonObject* common = ZAR_GetCommonObject();
    ASSERT_NE(common, nullptr);
    // The second call returns the same pointer, so the object is cached.
    EXPECT_EQ(ZAR_GetCommonObject(), common);
    EXPECT_NE(GetIZarUserIO(), nullptr);
}

TEST_F(HostBindingTest, BindHostExportTriesTheDecoratedNameAndReportsFailures) {
    // The prefix and suffix join into ZAR_GetEleRecord, which ele_fact exports.
    EXPECT_NE(BindHostExport("ele_fact.dll", "ZAR_Get", "EleRecord", 8), nullptr);
    EXPECT_EQ(BindHostExport("ele_fact.dll", "ZAR_GetFactory_", "INoSuchInterface", 8), nullptr);
    EXPECT_EQ(BindHostExport("no_such_library.dll", "ZAR_GetFactory_", "X", 8), nullptr);
    const auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // A bind failure names the prefix and the library; a load failure names the full path in the
    // executable's folder.
    EXPECT_EQ(boxes[0].text, "Unable to bind to ZAR_GetFactory_ in ele_fact.dll");
    EXPECT_EQ(boxes[0].caption, "Initialization Error");
    EXPECT_EQ(boxes[1].text, "Unable to load " + zar::platform::ExecutableFolder() + "/no_such_library.dll");
}

TEST_F(HostBindingTest, ModuleDirFileCutsSafelyAndKeepsBareNames) {
    char buffer[4096];
    GetModuleDirFile(buffer, sizeof buffer, "ele_fact.dll", nullptr);
    EXPECT_EQ(std::string(buffer), zar::platform::ExecutableFolder() + "/ele_fact.dll");
    // When the module name equals the file name, the path still lands in the executable's folder.
    GetModuleDirFile(buffer, sizeof buffer, "ele_fact.dll", "ele_fact.dll");
    EXPECT_EQ(std::string(buffer), zar::platform::ExecutableFolder() + "/ele_fact.dll");
    char small[8];
    std::memset(small, 'x', sizeof small);
    GetModuleDirFile(small, sizeof small, "ele_fact.dll", nullptr);
    // An 8-byte buffer cannot hold the path; the result is cut and still terminated inside the
    // buffer.
    EXPECT_LT(std::strlen(small), sizeof small);
    // No module of that name is loaded: the simulator's folder.
    GetModuleDirFile(buffer, sizeof buffer, "file.txt", "no_such_module.dll");
    EXPECT_EQ(std::string(buffer), zar::platform::ExecutableFolder() + "/file.txt");
}

TEST_F(HostBindingTest, ModuleDirectoryIsComputedOnce) {
    const std::string first = GetModuleDirectory(GetModuleHandleA(nullptr));
    EXPECT_EQ(first, zar::platform::ExecutableFolder());
    // Another module yields the first result, because the directory is worked out once and then
    // reused.
    EXPECT_EQ(std::string(GetModuleDirectory(GetModuleHandleA("libc.so.6"))), first);
}

}  // namespace
