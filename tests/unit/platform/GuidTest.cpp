/*
 * Checks that MakeGuid parses the hyphenated hexadecimal form at compile time into the GUID
 * fields, whatever the letter case, and that GuidToString formats it back in braces. It also
 * checks that equality notices a change in the first or the last byte.
 */
#include <gtest/gtest.h>

#include "platform/guid.h"

namespace {

TEST(Guid, ParsesTheRegistryNotation) {
    constexpr GUID g = MakeGuid("5B0B39C6-DA25-11D1-9C8A-00A0C982B3B6");
    EXPECT_EQ(g.Data1, 0x5B0B39C6u);
    EXPECT_EQ(g.Data2, 0xDA25);
    EXPECT_EQ(g.Data3, 0x11D1);
    const std::uint8_t tail[8] = {0x9C, 0x8A, 0x00, 0xA0, 0xC9, 0x82, 0xB3, 0xB6};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g.Data4[i], tail[i]);
    EXPECT_EQ(GuidToString(g), "{5B0B39C6-DA25-11D1-9C8A-00A0C982B3B6}");
    EXPECT_EQ(MakeGuid("5b0b39c6-da25-11d1-9c8a-00a0c982b3b6"), g);
}

TEST(Guid, DiffersInAnyByte) {
    constexpr GUID a = MakeGuid("7587AC21-5F3A-4F5D-802D-BABD3B195223");
    constexpr GUID b = MakeGuid("7587AC22-5F3A-4F5D-802D-BABD3B195223");
    constexpr GUID c = MakeGuid("7587AC21-5F3A-4F5D-802D-BABD3B195224");
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(IsEqualIID(a, a));
}

}  // namespace
