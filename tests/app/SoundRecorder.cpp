// Makes the system sound a program asks for visible to its test. Preloaded into the program
// (LD_PRELOAD), this library comes before Qt in the dynamic linker's search, so the program's
// calls of QApplication::beep() land here instead: each writes "sound" on a line of standard
// output, in order with whatever else the program writes there.
#include <QApplication>

#include <cstdio>

void QApplication::beep()
{
    std::fputs("sound\n", stdout);
    std::fflush(stdout);
}
