#pragma once

#include <cstdint>

namespace orvane::platform::shared {

// Whether `file` is an .ico file whose first image is 16 x 16 pixels at 4 bits per
// pixel (16 colours) and lies wholly inside the file.
bool IsSmallSixteenColourIcon(const uint8_t* file, uint32_t size);

}  // namespace orvane::platform::shared
