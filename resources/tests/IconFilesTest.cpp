// The four checked-in window icons: one 16 x 16, 16-colour image each, showing two white
// and two black discs on green in the arrangement of its group.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/SourceTree.h"

namespace {

constexpr size_t IMAGE_OFFSET = 22;
constexpr size_t PALETTE_OFFSET = IMAGE_OFFSET + 40;
constexpr size_t COLOUR_BITMAP_OFFSET = PALETTE_OFFSET + 16 * 4;
constexpr size_t MASK_OFFSET = COLOUR_BITMAP_OFFSET + 16 * 8;
constexpr size_t FILE_BYTES = MASK_OFFSET + 16 * 4;

std::vector<uint8_t> ReadIcon(int32_t group) {
    std::ifstream file(
        orvane::testing::SourcePath("resources/icon" + std::to_string(group) + ".ico"),
        std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t Read16(const std::vector<uint8_t>& file, size_t at) {
    return file[at] | file[at + 1] << 8;
}
uint32_t Read32(const std::vector<uint8_t>& file, size_t at) {
    return Read16(file, at) | Read16(file, at + 2) << 16;
}

struct Rgb {
    int red, green, blue;
};

// The colour of pixel (x, y), y counted from the top; bitmaps store the bottom row first.
Rgb Pixel(const std::vector<uint8_t>& file, int32_t x, int32_t y) {
    const uint8_t pair = file[COLOUR_BITMAP_OFFSET + (15 - y) * 8 + x / 2];
    const uint8_t index = x % 2 == 0 ? pair >> 4 : pair & 0xF;
    const size_t entry = PALETTE_OFFSET + index * 4;  // blue, green, red, reserved
    return {file[entry + 2], file[entry + 1], file[entry]};
}

bool IsWhite(Rgb c) {
    return c.red == 255 && c.green == 255 && c.blue == 255;
}
bool IsBlack(Rgb c) {
    return c.red == 0 && c.green == 0 && c.blue == 0;
}
bool IsGreen(Rgb c) {
    return c.green > 0 && c.red == 0 && c.blue == 0;
}

struct Point {
    int32_t x, y;
};

// Pixels at the centre of each disc place: the four quarters, and the four sides.
constexpr Point TOP_LEFT{3, 3}, TOP_RIGHT{12, 3}, BOTTOM_LEFT{3, 12}, BOTTOM_RIGHT{12, 12};
constexpr Point TOP{7, 2}, BOTTOM{8, 13}, LEFT{2, 8}, RIGHT{13, 7};

struct IconPicture {
    int32_t group;
    std::vector<Point> white;
    std::vector<Point> black;
};

void PrintTo(const IconPicture& picture, std::ostream* out) {
    *out << "icon " << picture.group;
}

class IconFile : public ::testing::TestWithParam<IconPicture> {};

TEST_P(IconFile, HoldsOneSixteenBySixteenImageInSixteenColours) {
    const std::vector<uint8_t> file = ReadIcon(GetParam().group);
    ASSERT_EQ(file.size(), FILE_BYTES);
    EXPECT_EQ(Read16(file, 0), 0u);   // reserved
    EXPECT_EQ(Read16(file, 2), 1u);   // an icon
    EXPECT_EQ(Read16(file, 4), 1u);   // one image
    EXPECT_EQ(file[6], 16);           // width
    EXPECT_EQ(file[7], 16);           // height
    EXPECT_EQ(file[8], 16);           // colours
    EXPECT_EQ(Read16(file, 12), 4u);  // bits per pixel
    EXPECT_EQ(Read32(file, 14), FILE_BYTES - IMAGE_OFFSET);
    EXPECT_EQ(Read32(file, 18), IMAGE_OFFSET);
    EXPECT_EQ(Read32(file, IMAGE_OFFSET), 40u);
    EXPECT_EQ(Read32(file, IMAGE_OFFSET + 4), 16u);
    EXPECT_EQ(Read32(file, IMAGE_OFFSET + 8), 32u);  // colour bitmap and mask
    EXPECT_EQ(Read16(file, IMAGE_OFFSET + 14), 4u);
    EXPECT_EQ(Read32(file, IMAGE_OFFSET + 16), 0u);  // uncompressed
    for (size_t at = MASK_OFFSET; at < FILE_BYTES; ++at)
        EXPECT_EQ(file[at], 0) << "opaque";
}

TEST_P(IconFile, ShowsItsDiscsOnGreen) {
    const std::vector<uint8_t> file = ReadIcon(GetParam().group);
    ASSERT_EQ(file.size(), FILE_BYTES);
    for (Point p : GetParam().white)
        EXPECT_TRUE(IsWhite(Pixel(file, p.x, p.y))) << p.x << "," << p.y;
    for (Point p : GetParam().black)
        EXPECT_TRUE(IsBlack(Pixel(file, p.x, p.y))) << p.x << "," << p.y;
    // The board shows between the discs and at the middle.
    EXPECT_TRUE(IsGreen(Pixel(file, 7, 7)));
    EXPECT_TRUE(IsGreen(Pixel(file, 8, 8)));
    int32_t whites = 0;
    int32_t blacks = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            whites += IsWhite(Pixel(file, x, y));
            blacks += IsBlack(Pixel(file, x, y));
        }
    }
    EXPECT_EQ(whites, blacks) << "two discs of each colour, of one size";
}

INSTANTIATE_TEST_SUITE_P(
    Groups, IconFile,
    ::testing::Values(IconPicture{105, {TOP_LEFT, BOTTOM_RIGHT}, {TOP_RIGHT, BOTTOM_LEFT}},
                      IconPicture{106, {TOP, BOTTOM}, {LEFT, RIGHT}},
                      IconPicture{107, {TOP_RIGHT, BOTTOM_LEFT}, {TOP_LEFT, BOTTOM_RIGHT}},
                      IconPicture{109, {LEFT, RIGHT}, {TOP, BOTTOM}}),
    [](const ::testing::TestParamInfo<IconPicture>& picture) {
        return std::to_string(picture.param.group);
    });

}  // namespace
