/*
 * Decides whether a block of bytes is an icon file whose first image is 16 x 16 with 16 colours.
 * The checks run from the directory to its first entry and then to the bitmap header, each proving
 * that the bytes the next one reads exist. Further images are not looked at.
 */
#include "platform/shared/IconFile.h"

namespace orvane::platform::shared {
namespace {

constexpr uint32_t DIRECTORY_BYTES = 6;
constexpr uint32_t ENTRY_BYTES = 16;
constexpr uint32_t BITMAP_HEADER_BYTES = 40;
constexpr uint32_t ICON_TYPE = 1;
constexpr uint32_t PIXELS = 16;
constexpr uint32_t BITS_PER_PIXEL = 4;
constexpr uint32_t PALETTE_BYTES = 16 * 4;
constexpr uint32_t COLOUR_BITMAP_BYTES = PIXELS * PIXELS * BITS_PER_PIXEL / 8;
constexpr uint32_t MASK_BITMAP_BYTES = PIXELS * 4;  // one bit per pixel, rows of 32 bits
// 40 + 64 + 128 + 64 = 296 bytes.
constexpr uint32_t IMAGE_BYTES =
    BITMAP_HEADER_BYTES + PALETTE_BYTES + COLOUR_BITMAP_BYTES + MASK_BITMAP_BYTES;

// Little-endian fields, read byte by byte: the file has no alignment.
uint32_t Read16(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8;
}
uint32_t Read32(const uint8_t* at) {
    return Read16(at) | Read16(at + 2) << 16;
}

}  // namespace

bool IsSmallSixteenColourIcon(const uint8_t* file, uint32_t size) {
    if (file == nullptr || size < DIRECTORY_BYTES + ENTRY_BYTES) return false;
    if (Read16(file) != 0 || Read16(file + 2) != ICON_TYPE || Read16(file + 4) == 0) {
        return false;
    }
    const uint8_t* entry = file + DIRECTORY_BYTES;
    const uint32_t imageBytes = Read32(entry + 8);
    const uint32_t imageOffset = Read32(entry + 12);
    if (entry[0] != PIXELS || entry[1] != PIXELS || Read16(entry + 6) != BITS_PER_PIXEL) {
        return false;
    }
    // The offset is compared first so that the subtraction cannot wrap. With a size of 318 and an
    // offset of 22, exactly 296 bytes remain, just enough.
    if (imageBytes < IMAGE_BYTES || imageOffset > size || imageBytes > size - imageOffset) {
        return false;
    }
    // At least 296 bytes follow this address, so the header fields can be read.
    const uint8_t* header = file + imageOffset;
    return Read32(header) == BITMAP_HEADER_BYTES && Read32(header + 4) == PIXELS &&
           Read32(header + 8) == 2 * PIXELS &&  // the colour bitmap and the mask
           Read16(header + 12) == 1 && Read16(header + 14) == BITS_PER_PIXEL &&
           Read32(header + 16) == 0;  // uncompressed
}

}  // namespace orvane::platform::shared
