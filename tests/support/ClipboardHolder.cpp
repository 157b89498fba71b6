// Windows only: another program that holds the clipboard open, as a clipboard viewer or a slow
// program may. It opens the clipboard, says "held" on standard output, and lets go when its
// standard input ends or gives a line; then it ends.
#include <windows.h>

#include <cstdio>

int main()
{
    if (!OpenClipboard(nullptr)) {
        std::puts("failed");
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
    CloseClipboard();
    return 0;
}
