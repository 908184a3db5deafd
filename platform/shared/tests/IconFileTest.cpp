// The check that the POSIX layer makes before it hands out an embedded icon.

#include "platform/shared/IconFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/SourceTree.h"

namespace orvane::platform::shared {
namespace {

// A file that cannot be opened gives an empty vector rather than an error, so each test checks its
// icon before relying on it.
std::vector<uint8_t> ReadIcon(int32_t group) {
    std::ifstream file(
        orvane::testing::SourcePath("resources/icon" + std::to_string(group) + ".ico"),
        std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Accepts(const std::vector<uint8_t>& file) {
    return IsSmallSixteenColourIcon(file.data(), static_cast<uint32_t>(file.size()));
}

TEST(IconFile, AcceptsTheModulesIcons) {
    for (int32_t group : {105, 106, 107, 109}) {
        const std::vector<uint8_t> file = ReadIcon(group);
        ASSERT_FALSE(file.empty()) << group;
        EXPECT_TRUE(Accepts(file)) << group;
    }
}

struct Damage {
    const char* name;
    size_t offset;  // of the byte changed
    uint8_t value;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedIcon : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedIcon, IsRefused) {
    std::vector<uint8_t> file = ReadIcon(105);
    // The intact file must pass first, so that the refusal below can come only from the one
    // changed byte.
    ASSERT_TRUE(Accepts(file));
    file.at(GetParam().offset) = GetParam().value;
    EXPECT_FALSE(Accepts(file));
}

// Offsets 0 to 5 are the icon header, 6 to 21 the first directory entry, and the bitmap header
// starts at 22. Fields are little-endian: 0x10 at 19, the second byte of the image offset, makes
// it at least 0x1000 (4096).
INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedIcon,
    ::testing::Values(Damage{"ReservedWord", 0, 1}, Damage{"CursorType", 2, 2},
                      Damage{"NoImages", 4, 0}, Damage{"Width32", 6, 32}, Damage{"Height8", 7, 8},
                      Damage{"EightBitsPerPixel", 12, 8},
                      Damage{"ImageSizeBeyondTheFile", 16, 0x10},
                      Damage{"ImageOffsetBeyondTheFile", 19, 0x10},
                      Damage{"BitmapHeaderSize", 22, 12}, Damage{"BitmapWidth", 26, 32},
                      Damage{"BitmapHeightNotDoubled", 30, 16}, Damage{"BitmapBitsPerPixel", 36, 1},
                      Damage{"Compressed", 38, 2}),
    [](const ::testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

TEST(IconFile, RefusesTruncatedAndMissingFiles) {
    std::vector<uint8_t> file = ReadIcon(105);
    ASSERT_TRUE(Accepts(file));
    EXPECT_FALSE(IsSmallSixteenColourIcon(file.data(), static_cast<uint32_t>(file.size() - 1)));
    // One byte short of the header and one entry: 6 + 16 = 22.
    EXPECT_FALSE(IsSmallSixteenColourIcon(file.data(), 21));
    EXPECT_FALSE(IsSmallSixteenColourIcon(file.data(), 0));
    // A plausible size, so only the null address can cause the refusal: 22 + 40 (bitmap header) +
    // 64 (palette) + 128 (pixels) + 64 (mask) = 318.
    EXPECT_FALSE(IsSmallSixteenColourIcon(nullptr, 318));
}

}  // namespace
}  // namespace orvane::platform::shared
