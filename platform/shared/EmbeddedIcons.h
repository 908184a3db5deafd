#pragma once

#include <cstdint>

namespace orvane::platform::shared {

// One of the module's icon files, carried inside the module (generated at build time
// from resources/iconNNN.ico).
struct EmbeddedIcon {
    int32_t resourceId;
    const uint8_t* bytes;
    uint32_t size;
};

extern const EmbeddedIcon EmbeddedIcons[];
extern const int32_t EMBEDDED_ICON_COUNT;

}  // namespace orvane::platform::shared
