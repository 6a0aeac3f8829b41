/*
 * Tests the layer that offers Windows-style module loading, module lookup and environment calls on
 * top of shared objects and the process environment. ModuleFileName swaps a .dll suffix of any
 * case for .so and leaves other names alone. Loaded modules are then found by their Windows names.
 * Test seams can refuse loads or hide exports until they are reset with an empty function. The
 * environment and current-directory calls are checked against the Windows buffer-size conventions.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/environment.h"
#include "platform/loader.h"

namespace {

using namespace zar::platform;

TEST(Loader, MapsWindowsModuleNamesToSharedObjects) {
    EXPECT_EQ(ModuleFileName("ele_fact.dll"), "ele_fact.so");
    EXPECT_EQ(ModuleFileName("ZarMath.DLL"), "ZarMath.so");
    EXPECT_EQ(ModuleFileName("/a/b/Orlek_Ampvault.dll"), "/a/b/Orlek_Ampvault.so");
    EXPECT_EQ(ModuleFileName("libm.so.6"), "libm.so.6");
}

TEST(Loader, NullModuleIsTheExecutable) {
    char path[4096];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    EXPECT_EQ(std::string(path), ExecutablePath());
    EXPECT_NE(ExecutablePath().find("unit_tests"), std::string::npos);
    char16_t wide[8];
    // With room for 8 units, 7 characters are copied and the eighth slot holds the terminator,
    // which the returned count leaves out.
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide, 8), 7u);  // cut and terminated
    EXPECT_EQ(std::char_traits<char16_t>::length(wide), 7u);
}

TEST(Loader, FindsLoadedModulesByWindowsNameAndTheirFiles) {
    // A plain name is found beside the executable, then by name once loaded.
    HMODULE module = LoadLibraryA("ele_fact.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleA("ele_fact.dll"), module);
    char path[4096];
    GetModuleFileNameA(module, path, sizeof path);
    EXPECT_EQ(std::string(path), ExecutableFolder() + "/ele_fact.so");
    EXPECT_EQ(GetModuleHandleFromAddress(reinterpret_cast<const void*>(GetProcAddress(module, "ZAR_GetEleRecord"))),
              module);
    EXPECT_EQ(GetModuleHandleA("no_such_module.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("no_such_module.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(Loader, TestSeamsRefuseLoadsAndHideExports) {
    // The filter sees the mapped .so file name, not the .dll name given to LoadLibraryA.
    SetLoadFilter([](std::string_view file) { return file != "ele_fact.so"; });
    EXPECT_EQ(LoadLibraryA("ele_fact.dll"), nullptr);
    // An empty function removes the filter, so the same load then succeeds.
    SetLoadFilter({});
    HMODULE module = LoadLibraryA("ele_fact.dll");
    ASSERT_NE(module, nullptr);
    // The resolver intercepts one name and hands every other to DefaultSymbolResolver, so only
    // that export vanishes.
    SetSymbolResolver([](void* handle, const char* name) {
        return std::strcmp(name, "ZAR_GetEleRecord") == 0 ? nullptr : DefaultSymbolResolver(handle, name);
    });
    EXPECT_EQ(GetProcAddress(module, "ZAR_GetEleRecord"), nullptr);
    EXPECT_NE(GetProcAddress(module, "ZAR_AttachEleRecord"), nullptr);
    SetSymbolResolver({});
    EXPECT_NE(GetProcAddress(module, "ZAR_GetEleRecord"), nullptr);
}

TEST(Environment, VariablesAndCurrentDirectoryFollowTheWindowsContract) {
    ASSERT_TRUE(SetEnvironmentVariableA("ZAR_TEST_VARIABLE", "value"));
    char small[3];
    // A buffer that is too small gets back the size needed including the terminator (6 for value);
    // a fitting one gets the length without it (5).
    EXPECT_EQ(GetEnvironmentVariableA("ZAR_TEST_VARIABLE", small, sizeof small), 6u);  // size needed
    char big[16];
    EXPECT_EQ(GetEnvironmentVariableA("ZAR_TEST_VARIABLE", big, sizeof big), 5u);
    EXPECT_STREQ(big, "value");
    // A null value deletes the variable, after which the lookup returns 0.
    ASSERT_TRUE(SetEnvironmentVariableA("ZAR_TEST_VARIABLE", nullptr));
    EXPECT_EQ(GetEnvironmentVariableA("ZAR_TEST_VARIABLE", big, sizeof big), 0u);

    char before[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA("/"));
    char now[8];
    // The root path has length 1, which fits in the 8-byte buffer.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof now, now), 1u);
    EXPECT_STREQ(now, "/");
    EXPECT_FALSE(SetCurrentDirectoryA("/no/such/folder"));
    // Restores the starting directory so later tests run where they expect.
    ASSERT_TRUE(SetCurrentDirectoryA(before));
}

}  // namespace
