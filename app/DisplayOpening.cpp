/*
 * Replaces Qt's message handler while the application object is being built, storing ordinary
 * messages and turning a fatal one into a single line and an exit. The constructor installs the
 * handler; Opened() puts the former one back and replays the store through it, and the destructor
 * calls Opened() for a caller that left early. The state is kept at file level because a Qt
 * handler is a plain function with no object to carry it, so two of these objects must not be
 * alive at once.
 */
#include "DisplayOpening.h"

#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

// A message as Qt gave it, its context copied: Qt's context points into strings that need not
// outlive the call.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

// Process-wide like Qt's own message handler; only the thread that builds the application object
// writes them, and only while a DisplayOpening exists.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;
std::string programName;

// HoldOrEnd stores a missing context string as an empty one; this turns it back into null for the
// replay.
const char *OrNull(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // Qt aborts right after this handler returns; this handler does not return.
        const std::string line = NoDisplayText(programName, CurrentDisplayEnvironment()) + "\n";
        // std::_Exit runs no exit handlers and need not flush stdio, so both streams are flushed
        // by hand.
        std::fflush(stdout);
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.file ? context.file : "", context.line,
                            context.function ? context.function : "",
                            context.category ? context.category : "", text});
}

QByteArray Quoted(const QByteArray &value) { return '"' + value + '"'; }

} // namespace

DisplayOpening::DisplayOpening(const char *programPath)
{
    const std::string path = programPath != nullptr ? programPath : "";
    // "/usr/bin/telescope-calc" gives "telescope-calc"; a path without a slash is kept whole, and
    // a null path gives an empty name.
    const std::size_t slash = path.find_last_of('/');
    programName = slash == std::string::npos ? path : path.substr(slash + 1);
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(&HoldOrEnd);
}

DisplayOpening::~DisplayOpening() { Opened(); }

void DisplayOpening::Opened()
{
    // Makes a second call harmless: the destructor after an explicit Opened() neither installs nor
    // replays anything.
    if (!open_)
        return;
    open_ = false;
    // Restored before the replay, so that a message raised during it goes straight to that handler
    // and not into the store.
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages = std::move(heldMessages);
    heldMessages.clear();
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(OrNull(message.file), message.line, OrNull(message.function),
                                         OrNull(message.category));
        previousHandler(message.type, context, message.text);
    }
}

DisplayEnvironment CurrentDisplayEnvironment()
{
    // qgetenv returns an empty array for an unset variable and for one set to nothing, so
    // NoDisplayText words both cases alike.
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
}

std::string NoDisplayText(const std::string &name, const DisplayEnvironment &environment)
{
    QByteArray facts;
    if (!environment.platform.isEmpty())
        facts += "QT_QPA_PLATFORM is " + Quoted(environment.platform) + ", ";
    facts += environment.display.isEmpty() ? QByteArray("DISPLAY is not set")
                                           : "DISPLAY is " + Quoted(environment.display);
    facts += environment.waylandDisplay.isEmpty() ? QByteArray(", WAYLAND_DISPLAY is not set")
                                                  : ", WAYLAND_DISPLAY is " + Quoted(environment.waylandDisplay);
    return name + ": cannot open a display for its window (" + facts.toStdString() + ")";
}

} // namespace app
