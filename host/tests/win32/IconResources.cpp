/*
 * Rebuilds an icon file from what Windows resources keep apart: a directory for the group and a
 * separate resource for each image. Directory entries name images by resource id but file entries
 * give byte offsets, so the table is rewritten and the images are gathered behind it. The reverse
 * lookup loads the known groups in turn and compares handles.
 */
#include "host/tests/win32/IconResources.h"

#include <cstring>

namespace orvane::hosttest::win32 {
namespace {

// The resource types of an icon group's directory and of its images.
constexpr int32_t GROUP_ICON_TYPE = 14;
constexpr int32_t ICON_IMAGE_TYPE = 3;

// An icon group directory as it is stored in resources, and as it is stored in a file.
#pragma pack(push, 2)
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
// Two-byte packing keeps this at 14 bytes; natural alignment would pad it to 16, and entries after
// the first would be read from the wrong place.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD imageId;  // in resources: the RT_ICON that holds the image
};
struct FileIconEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    DWORD imageOffset;  // in a file: where the image starts
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14 && sizeof(FileIconEntry) == 16);

// The bytes belong to the module and last while it is loaded, so the caller frees nothing. On
// failure `*size` is left as it was.
const BYTE* ResourceBytes(HMODULE module, int32_t id, LPCSTR type, DWORD* size) {
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = ::LoadResource(module, found);
    if (loaded == nullptr) return nullptr;
    *size = ::SizeofResource(module, found);
    return static_cast<const BYTE*>(::LockResource(loaded));
}

template <typename T>
void Append(std::vector<uint8_t>* bytes, const T& value) {
    const auto* start = reinterpret_cast<const uint8_t*>(&value);
    bytes->insert(bytes->end(), start, start + sizeof value);
}

}  // namespace

std::vector<uint8_t> IconFileFromResources(HMODULE module, int32_t group) {
    DWORD groupSize = 0;
    const BYTE* directory =
        ResourceBytes(module, group, MAKEINTRESOURCEA(GROUP_ICON_TYPE), &groupSize);
    if (directory == nullptr || groupSize < sizeof(GroupIconHeader)) return {};
    GroupIconHeader header;
    std::memcpy(&header, directory, sizeof header);
    if (groupSize < sizeof header + header.count * sizeof(GroupIconEntry)) return {};

    std::vector<uint8_t> file;
    Append(&file, header);
    std::vector<uint8_t> images;
    // Images follow the header and the whole table: for two images the first starts at 6 + 2 * 16
    // = 38, and if it has 744 bytes the second starts at 782.
    DWORD offset = sizeof header + header.count * sizeof(FileIconEntry);
    for (WORD index = 0; index < header.count; ++index) {
        GroupIconEntry entry;
        std::memcpy(&entry, directory + sizeof header + index * sizeof entry, sizeof entry);
        DWORD imageSize = 0;
        const BYTE* image =
            ResourceBytes(module, entry.imageId, MAKEINTRESOURCEA(ICON_IMAGE_TYPE), &imageSize);
        if (image == nullptr) return {};
        const FileIconEntry fileEntry{entry.width,    entry.height, entry.colourCount,
                                      entry.reserved, entry.planes, entry.bitCount,
                                      imageSize,      offset};
        Append(&file, fileEntry);
        images.insert(images.end(), image, image + imageSize);
        offset += imageSize;
    }
    file.insert(file.end(), images.begin(), images.end());
    return file;
}

int32_t IconGroupOf(HMODULE module, HICON icon) {
    // LoadIconA returns null for a group it cannot load, which would otherwise match a null
    // `icon`.
    if (icon == nullptr) return 0;
    for (int32_t group : ICON_GROUPS) {
        if (::LoadIconA(module, MAKEINTRESOURCEA(group)) == icon) return group;
    }
    return 0;
}

}  // namespace orvane::hosttest::win32
