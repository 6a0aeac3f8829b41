/*
 * Feeds thousands of randomly mutated copies of a few valid tables through the file opener and
 * checks that each is either read into a consistent table or refused with a message naming the
 * file and a line. Mutate applies one to four random edits to a seed. The test writes each result
 * over one temporary file per process, then either walks every cell through the tabular-data
 * interface or reads the line number out of the thrown error. A fixed generator seed makes every
 * run see the same sequence of cases, and the final counts require both outcomes to be common.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "simulator/TabularData.h"
#include "simulator/TableFile.h"

namespace {

// Valid tables that the mutations start from.
const char* const kSeeds[] = {
    "! magnitude and phase\nF:G:Hz MAG PHS:Deg\n1 0.9 -10\n2 0.8 -20.5\n3 0.7 -31e0\n",
    "RE IM\r\n0.5 -0.5\r\n\r\n# gap\r\n1e-3 +2E+2\r\n",
    ":dBm\n-30\n0\n10\n",
    "X:k:Ohm SCALAR Y::V Z:m\n1 2 3 4\n5 6 7 8\n",
};

// Pieces that mutations insert: separators, comment marks, colons, parts of numbers and junk bytes.
const std::string kPieces[] = {" ",   "\t", "\n",   "\r\n", "!",    "#",  ":",    "::",  "-",    "+",
                               "e",   "E",  ".",    "1e999", "nan", "inf", "0x1", "RE",  "PHS",  "1.5",
                               "-0", std::string(1, '\0'), "\xff\xfe", ",", "1 2 3", "k:Ohm:x:y", "\v"};

std::string Mutate(std::string text, std::mt19937& random) {
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < edits; ++i) {
        // The upper bound is text.size() itself, so an insert can append at the end; on an empty
        // text the only position is 0.
        const std::size_t at = text.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:  // insert a piece
            text.insert(at, kPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(random)]);
            break;
        case 1:  // delete a few bytes
            // At at == size nothing is erased, and a count past the end is clamped by
            // std::string::erase, so no edit can throw.
            text.erase(at, std::uniform_int_distribution<std::size_t>(1, 5)(random));
            break;
        case 2:  // overwrite a byte with any value
            // The guard skips the overwrite when at points one past the last byte.
            if (at < text.size()) text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            break;
        default:  // cut the file short
            // This can cut the text to empty, which the seeds alone never produce.
            text.resize(at);
            break;
        }
    }
    return text;
}

// Every malformed file is refused with a message naming it and a line within
// it; every accepted one answers consistently through the interface.
TEST(TableFileFuzz, MutatedFilesAreReadOrRefusedCleanly) {
    // The process id keeps concurrent test processes from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zar_table_fuzz_" + std::to_string(::getpid()) + ".tab"))
                                 .string();
    // A fixed seed makes a failing case number reproducible across runs.
    std::mt19937 random(20261214);
    constexpr int kCases = 3000;
    int accepted = 0, refused = 0;
    for (int n = 0; n < kCases; ++n) {
        // n % 4 cycles through the four seeds, so each seed starts about 750 cases.
        const std::string text = Mutate(kSeeds[n % std::size(kSeeds)], random);
        // The trace prints the exact mutated text, control bytes included, so a failure can be
        // replayed as a literal.
        SCOPED_TRACE("case " + std::to_string(n) + ": " + ::testing::PrintToString(text));
        // Binary mode keeps \r\n and NUL bytes as written, trunc drops the previous case, and the
        // temporary stream closes at the end of the statement so the file is complete before it is
        // opened.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        try {
            const auto table = zar::host::OpenTabularDataFile(path);
            ++accepted;
            int rows = -1, cols = -1;
            ASSERT_EQ(table->GetNumberRows(&rows), S_OK);
            ASSERT_EQ(table->GetNumberCols(&cols), S_OK);
            // Zero rows is allowed, since a header followed only by comments is a valid table.
            ASSERT_GE(rows, 0);
            ASSERT_GE(cols, 1);
            double value = 0.0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    ASSERT_EQ(table->GetValue(r, c, &value), S_OK);
                    ASSERT_TRUE(std::isfinite(value));
                }
            // One past the last row and one past the last column must both be refused.
            EXPECT_EQ(table->GetValue(rows, 0, &value), E_INVALIDARG);
            EXPECT_EQ(table->GetValue(0, cols, &value), E_INVALIDARG);
        } catch (const zar::host::TableFileError& e) {
            ++refused;
            const std::string message = e.what();
            // rfind with position 0 only matches at the start, so this asserts the message begins
            // with "path:".
            ASSERT_EQ(message.rfind(path + ":", 0), 0u) << message;
            const std::size_t digits = path.size() + 1;
            // atoi reads the digits after "path:" and stops at the following colon.
            const int line = std::atoi(message.c_str() + digits);
            const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            EXPECT_GE(line, 1) << message;
            // lines counts newlines plus one, and the bound allows one more, so a report one past
            // the text's last line still passes.
            EXPECT_LE(line, lines + 1) << message;
        }
    }
    std::filesystem::remove(path);
    // Both outcomes occur, so the mutations reach past the first checks.
    EXPECT_GT(accepted, kCases / 20);
    // With 3000 cases each outcome must occur more than 150 times.
    EXPECT_GT(refused, kCases / 20);
}

}  // namespace
