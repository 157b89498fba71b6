// Opening the display. Where Qt can start none of its window system plugins (no DISPLAY and no
// Wayland socket, or a display that does not answer) it ends the program with abort(): exit code
// 134 and a core dump, after several lines of its own. The program says so in one line on standard
// error instead and ends with its failure code 1.
#pragma once

#include <QByteArray>

#include <string>

namespace app {

// While one exists, Qt's messages are held back: Qt reports the failure to open a display as a
// fatal message after warnings of its own. A fatal message ends the process with NoDisplayText on
// standard error and exit code 1, the held warnings dropped: while the application object is being
// built, the platform plugin that opens the display is what raises one. Opened() passes the held messages on,
// in their order, to the handler that was installed before, and restores it.
//   DisplayOpening opening(argv[0]);
//   TApplication application(argc, argv);   // opens the display
//   opening.Opened();
class DisplayOpening {
public:
    explicit DisplayOpening(const char *programPath);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

    void Opened();

private:
    bool open_ = true;
};

// What the environment said about the window system when no display could be opened.
struct DisplayEnvironment {
    QByteArray platform;       // QT_QPA_PLATFORM, empty when not set
    QByteArray display;        // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
};

DisplayEnvironment CurrentDisplayEnvironment();

// The one line, without its line end:
//   ("telescope-calc", {"", "", ""})
//     -> "telescope-calc: cannot open a display for its window (DISPLAY is not set, WAYLAND_DISPLAY
//         is not set)"
//   ("telescope-calc", {"xcb", ":5", ""})
//     -> "telescope-calc: cannot open a display for its window (QT_QPA_PLATFORM is \"xcb\",
//         DISPLAY is \":5\", WAYLAND_DISPLAY is not set)"
std::string NoDisplayText(const std::string &programName, const DisplayEnvironment &environment);

} // namespace app
