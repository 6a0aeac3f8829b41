/*
 * Tests Windows shell and user helpers: PathFindFileNameA, in-place case conversion limited to
 * ASCII, and GetComputerNameA, whose host name comes from a replaceable source so that each length
 * and buffer-size edge can be forced.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/shell.h"

namespace {

TEST(ShellTest, FileNamePartFollowsTheLastSeparatorThatIsFollowedByAName) {
    const struct {
        const char* path;
        const char* part;
    } cases[] = {
        {"\\\\HOST\\D$\\x\\y:z", "z"}, {"C:\\data\\a.s2p", "a.s2p"}, {"C:a.s2p", "a.s2p"}, {"dir\\", "dir\\"},
        {"a\\b\\\\", "b\\\\"},          {"x//y", "y"},                {"/opt/zar/lib.so", "lib.so"},
        {"plain", "plain"},             {"C:", "C:"},                 {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(PathFindFileNameA(c.path), c.part) << c.path;
    EXPECT_EQ(PathFindFileNameA(nullptr), nullptr);
}

TEST(ShellTest, CaseConversionChangesAsciiLettersOnly) {
    std::string text = "aZ09_\xC3\xA9x";
    EXPECT_EQ(std::string(CharUpperA(text.data())), "AZ09_\xC3\xA9X");
    // Conversion works in place on text's buffer, so the lowercase call starts from the uppercased
    // string; bytes at or above 0x80 stay unchanged.
    EXPECT_EQ(std::string(CharLowerA(text.data())), "az09_\xC3\xA9x");
    EXPECT_EQ(CharUpperA(nullptr), nullptr);
}

TEST(ShellTest, ComputerNameHasAtMostFifteenCharacters) {
    // On success size becomes the name length; a name that does not fit sets it to length plus
    // one, as 3 becomes 4; a 16-character name fails even with room for 17; no name or an empty
    // name leaves size as it was.
    const struct {
        std::optional<std::string> host;
        DWORD size;
        BOOL ok;
        DWORD sizeAfter;
    } cases[] = {
        {"PC1", 16, 1, 3},
        {std::string(15, 'h'), 16, 1, 15},
        {std::string(16, 'h'), 17, 0, 17},
        {"PC1", 3, 0, 4},
        {std::nullopt, 16, 0, 16},
        {"", 16, 0, 16},
    };
    for (const auto& c : cases) {
        zar::platform::SetComputerNameSource([&] { return c.host; });
        char buffer[32] = "unset";
        DWORD size = c.size;
        EXPECT_EQ(GetComputerNameA(buffer, &size), c.ok) << c.host.value_or("(none)");
        EXPECT_EQ(size, c.sizeAfter);
        if (c.ok) {
            EXPECT_EQ(std::string(buffer), *c.host);
        }
    }
    // An empty source restores the real host name, which varies by machine, so only consistency
    // with the returned size is checked.
    zar::platform::SetComputerNameSource({});
    char buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof buffer;
    if (GetComputerNameA(buffer, &size)) {
        EXPECT_EQ(size, std::string(buffer).size());
    }
}

}  // namespace
