/*
 * Writes byte vectors to one file and reads them back, checking that nothing is translated or left
 * over, then checks that failures show up as an empty vector or false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"

namespace {

// The tests run in a temporary working directory (CalculatorTestSupport).
TEST(FileBytesTest, WriteThenReadTable) {
    using Bytes = std::vector<unsigned char>;
    Bytes large(100000);
    // 7919 is odd, so the low byte runs through all 256 values before repeating: 0, 239, 222 and
    // so on.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<unsigned char>(i * 7919);
    struct Row {
        const char* what;
        Bytes bytes;
    };
    // One file written again and again: each write replaces what the previous one left, longer
    // or shorter.
    const std::vector<Row> rows = {
        {"text with line ends", {'a', '\r', '\n', 'b', '\n'}},
        {"every byte value",
         [] {
             Bytes all;
             // The counter is an int because an unsigned char would wrap to 0 before reaching 256.
             for (int v = 0; v < 256; ++v) all.push_back(static_cast<unsigned char>(v));
             return all;
         }()},
        {"shorter than before", {0, 0xFF, 0}},
        {"large", large},
        {"empty", {}},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(WriteFileBytes("bytes.bin", row.bytes)) << row.what;
        // The size on disk is checked without the reader, so leftover bytes can't hide behind it.
        EXPECT_EQ(std::filesystem::file_size("bytes.bin"), row.bytes.size()) << row.what;
        EXPECT_EQ(ReadFileBytes("bytes.bin"), row.bytes) << row.what;
    }
    EXPECT_TRUE(ReadFileBytes("no such file").empty());
    EXPECT_FALSE(WriteFileBytes("no such folder/bytes.bin", {1, 2, 3}));
    std::filesystem::create_directory("a folder");
    EXPECT_TRUE(ReadFileBytes("a folder").empty());
    EXPECT_FALSE(WriteFileBytes("a folder", {1, 2, 3}));
}

}  // namespace
