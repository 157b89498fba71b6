// Windows only: sees what a test program asks of the system, by putting a function of the test in
// the place of a system function in the program's own import table. Qt is linked statically, so
// its calls go through that table as the program's own do. The replacement stays until Unhook.
//   static int beeps = 0;
//   ImportHook hook("user32.dll", "MessageBeep", +[](UINT) -> BOOL { ++beeps; return TRUE; });
#pragma once

#include <windows.h>

#include <cstring>

class ImportHook {
public:
    template <class Function>
    ImportHook(const char *library, const char *name, Function *replacement)
        : slot_(Find(library, name)), original_(slot_ != nullptr ? *slot_ : nullptr)
    {
        Set(reinterpret_cast<void *>(replacement));
    }
    ~ImportHook() { Set(original_); }
    ImportHook(const ImportHook &) = delete;
    ImportHook &operator=(const ImportHook &) = delete;

    // Whether the program imports the function at all: a test that finds it does not cannot look.
    bool Installed() const { return slot_ != nullptr; }

private:
    static void **Find(const char *library, const char *name)
    {
        auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
        const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
        const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0)
            return nullptr;
        for (auto *module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
             module->Name != 0; ++module) {
            if (_stricmp(reinterpret_cast<const char *>(base + module->Name), library) != 0
                || module->OriginalFirstThunk == 0)
                continue;
            auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->OriginalFirstThunk);
            auto *entries = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++entries) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) == 0)
                    return reinterpret_cast<void **>(&entries->u1.Function);
            }
        }
        return nullptr;
    }

    void Set(void *function)
    {
        if (slot_ == nullptr)
            return;
        DWORD previous = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
        *slot_ = function;
        VirtualProtect(slot_, sizeof *slot_, previous, &previous);
    }

    void **slot_;
    void *original_;
};
