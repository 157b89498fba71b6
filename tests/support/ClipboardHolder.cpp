// Windows only: another program that holds the clipboard open, as a clipboard viewer or a slow
// program may. It opens the clipboard, says "held" on standard output, and lets go when its
// standard input ends or gives a line; then it ends. The clipboard is opened for a window of its
// own: Wine lets another program open a clipboard that was opened for no window.
#include <windows.h>

#include <cstdio>

int main()
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr || !OpenClipboard(window)) {
        std::puts("failed");
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
    CloseClipboard();
    DestroyWindow(window);
    return 0;
}
