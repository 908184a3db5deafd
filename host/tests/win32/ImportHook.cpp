/*
 * Walks the import table of a module already in memory to the slot that holds one function's
 * address, and swaps that address. Names and addresses lie in two parallel arrays, so both are
 * stepped together. DLL names are compared without regard to case, function names exactly.
 */
#include "host/tests/win32/ImportHook.h"

#include <cstring>

namespace orvane::hosttest::win32 {
namespace {

template <typename T>
T* At(HMODULE module, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

}  // namespace

void* HookImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = At<const IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(At<const char>(module, descriptor->Name), dll) != 0) continue;
        // The loader overwrites the address array, so without the separate name array there is
        // nothing left to match.
        if (descriptor->OriginalFirstThunk == 0) continue;
        auto* names = At<IMAGE_THUNK_DATA>(module, descriptor->OriginalFirstThunk);
        auto* addresses = At<IMAGE_THUNK_DATA>(module, descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                At<const IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
                continue;
            }
            DWORD protection = 0;
            if (!::VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function,
                                  PAGE_READWRITE, &protection)) {
                // The slot is unchanged here, though the caller gets the same nullptr as for an
                // import that was not found.
                return nullptr;
            }
            void* const original = reinterpret_cast<void*>(addresses->u1.Function);
            // The slot is writable only for this store; its earlier protection is put back
            // afterwards.
            addresses->u1.Function = reinterpret_cast<uintptr_t>(replacement);
            ::VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection,
                             &protection);
            return original;
        }
    }
    return nullptr;
}

}  // namespace orvane::hosttest::win32
