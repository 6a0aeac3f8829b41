// The paths of data files beside a module: the folder asked of the loader
// once, only the file-name part of a name used, a folder-less answer retried,
// the loader's 260-character buffer, and the executable's folder for a module
// that is not loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "DataFiles/DataFilePath.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "support/TempFolder.h"

namespace {

// The loader as the folder cache sees it: the answer it gives, and how often
// it was asked.
struct FakeLoader {
    static inline std::string answer;
    static inline int calls = 0;
    static inline std::size_t size = 0;
    static void Lookup(char* buffer, std::size_t bufferSize, const char* fileName, const char* moduleName) {
        ++calls;
        size = bufferSize;
        EXPECT_STREQ(fileName, "");
        EXPECT_STREQ(moduleName, "Orlek_TRQ4A_50.dll");
        std::strncpy(buffer, answer.c_str(), bufferSize - 1);
    }
    static void Reset(std::string folder) {
        answer = std::move(folder);
        calls = 0;
        size = 0;
    }
};

TEST(DataFilePathTest, KeepsOnlyTheFileNamePartOfTheName) {
    FakeLoader::Reset("/models/");
    KDataFolder folder("Orlek_TRQ4A_50.dll", FakeLoader::Lookup);
    const struct {
        const char16_t* name;
        const char16_t* path;
    } cases[] = {
        {u"Orlek_TRQ4A_50_Data1.s2p", u"/models/Orlek_TRQ4A_50_Data1.s2p"},
        {u"old\\x.s3p", u"/models/x.s3p"},
        {u"old/x.s3p", u"/models/x.s3p"},
        {u"a/b\\c/x.s3p", u"/models/x.s3p"},
        {u"old\\", u"/models/"},
        {u"old/", u"/models/"},
        {u"", u"/models/"},
    };
    for (const auto& c : cases) EXPECT_EQ(folder.PathOf(c.name), c.path) << Utf16ToUtf8(c.name);
    // Asked once, with the loader's buffer of 260 characters.
    EXPECT_EQ(FakeLoader::calls, 1);
    EXPECT_EQ(FakeLoader::size, 260u);
}

TEST(DataFilePathTest, AModulePathWithoutAFolderIsAskedForAgain) {
    // A module path without a separator gives no folder: the file-name part
    // alone, and the next call asks again.
    FakeLoader::Reset("");
    KDataFolder folder("Orlek_TRQ4A_50.dll", FakeLoader::Lookup);
    EXPECT_EQ(folder.PathOf(u"old\\x.s3p"), u"x.s3p");
    EXPECT_EQ(folder.PathOf(u"y.s2p"), u"y.s2p");
    EXPECT_EQ(FakeLoader::calls, 2);
    EXPECT_TRUE(folder.Folder().empty());

    FakeLoader::answer = "/models/";
    EXPECT_EQ(folder.PathOf(u"y.s2p"), u"/models/y.s2p");
    EXPECT_EQ(folder.PathOf(u"z.s2p"), u"/models/z.s2p");
    EXPECT_EQ(FakeLoader::calls, 3);
}

TEST(DataFilePathTest, AModuleThatIsNotLoadedGivesTheExecutablesFolder) {
    const std::u16string folder = Utf8ToUtf16(zar::platform::ExecutableFolder() + "/");
    EXPECT_EQ(DataFilePath("NoSuchDataModule.dll", u"old\\Orlek_TRQ4A_50_Data1.s2p"),
              folder + u"Orlek_TRQ4A_50_Data1.s2p");
    EXPECT_EQ(DataFilePath("NoSuchDataModule.dll", u"x.s3p"), folder + u"x.s3p");
}

// A module loaded from a folder whose path is longer than the loader's
// buffer: the path is cut at 259 characters and the folder taken from the
// cut text.
TEST(DataFilePathTest, ALongModulePathIsCutByTheLoader) {
    const zar::test::TempFolder temp("zar_data_folder");
    std::string folder = temp.Path();
    while (folder.size() < 300) folder += "/" + std::string(40, 'f');
    std::filesystem::create_directories(folder);
    const std::string module = folder + "/DataFolderProbe.so";
    std::filesystem::copy_file(std::string(ZAR_TEST_PLUGIN_DIR) + "/../simulators/ZarMath.so", module);
    HMODULE handle = LoadLibraryA(module.c_str());
    ASSERT_NE(handle, nullptr);

    const std::string cut = module.substr(0, 259);
    const std::string expected = cut.substr(0, cut.find_last_of('/') + 1) + "x.s2p";
    ASSERT_LT(expected.size(), folder.size());  // a folder above the module's
    EXPECT_EQ(DataFilePath("DataFolderProbe.dll", u"old/x.s2p"), Utf8ToUtf16(expected));
    FreeLibrary(handle);
}

}  // namespace
