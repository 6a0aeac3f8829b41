// Where Orlek_TRQ4E_160 looks for its data files: the folder of the module
// "Orlek_TRQ4E_160.dll", asked of the loader once it answers one, followed by
// the file-name part of the name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DataFiles/DataFilePath.h"
#include "platform/text.h"

namespace {

struct LoaderCalls {
    int count = 0;
    std::string module;
    std::string fileName;
    std::size_t size = 0;
    std::string answer;  // the folder, with its trailing separator, or "" for none
};
LoaderCalls g_loader;

void Lookup(char* buffer, std::size_t size, const char* fileName, const char* moduleName) {
    ++g_loader.count;
    g_loader.module = moduleName;
    g_loader.fileName = fileName;
    g_loader.size = size;
    const std::string text = g_loader.answer + fileName;
    text.copy(buffer, size - 1);
    buffer[std::min(text.size(), size - 1)] = '\0';
}

TEST(Orlek_TRQ4E_160DataFolderTest, FolderFollowedByTheFileNamePart) {
    g_loader = LoaderCalls{0, "", "", 0, "/opt/models/"};
    KDataFolder folder("Orlek_TRQ4E_160.dll", Lookup);
    const struct {
        const char16_t* name;
        const char* path;
    } cases[] = {
        {u"Orlek_TRQ4E_160_B_data1.s4p", "/opt/models/Orlek_TRQ4E_160_B_data1.s4p"},
        {u"old\\Orlek_TRQ4E_160_A_data1.s2p", "/opt/models/Orlek_TRQ4E_160_A_data1.s2p"},
        {u"old/Orlek_TRQ4E_160_A_data2.s2p", "/opt/models/Orlek_TRQ4E_160_A_data2.s2p"},
        {u"a/b\\c.s4p", "/opt/models/c.s4p"},
        {u"old\\", "/opt/models/"},
        {u"old/", "/opt/models/"},
        {u"", "/opt/models/"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(folder.PathOf(c.name)), c.path) << c.path;
    // Asked once, for the folder alone, in the loader's buffer of 260 characters.
    EXPECT_EQ(g_loader.count, 1);
    EXPECT_EQ(g_loader.module, "Orlek_TRQ4E_160.dll");
    EXPECT_EQ(g_loader.fileName, "");
    EXPECT_EQ(g_loader.size, 260u);
}

// A module path without a folder leaves the cache empty: the name part alone,
// and the next call asks again.
TEST(Orlek_TRQ4E_160DataFolderTest, NoFolderIsAskedForAgain) {
    g_loader = LoaderCalls{0, "", "", 0, ""};
    KDataFolder folder("Orlek_TRQ4E_160.dll", Lookup);
    EXPECT_EQ(Utf16ToUtf8(folder.PathOf(u"old/x.s4p")), "x.s4p");
    g_loader.answer = "/opt/models/";
    EXPECT_EQ(Utf16ToUtf8(folder.PathOf(u"old/x.s4p")), "/opt/models/x.s4p");
    EXPECT_EQ(g_loader.count, 2);
}

}  // namespace
