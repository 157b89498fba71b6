// X11 only: another program that reads the clipboard as X programs read it, with nothing of Qt in
// between. It asks the owner of the CLIPBOARD selection for the text as UTF8_STRING and writes the
// bytes it is given, unchanged, to standard output. Exit code 0 with the text; 2 when the clipboard
// holds no text (nobody owns it, or the owner refused the conversion); 1 when the display cannot be
// opened or its answer cannot be read, with the reason on standard error.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply != nullptr ? reply->atom : kNoAtom;
}

int Fail(const char *reason)
{
    std::fprintf(stderr, "clipboard-reader: %s\n", reason);
    return 1;
}

int Read(xcb_connection_t *connection, const xcb_screen_t &screen)
{
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen.root_visual, 0, nullptr);
    const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t incremental = Atom(connection, "INCR");
    const xcb_atom_t property = Atom(connection, "CLIPBOARD_READER_TEXT");
    if (clipboard == kNoAtom || utf8 == kNoAtom || property == kNoAtom)
        return Fail("the display named no atoms");

    // The owner puts the text into the property of this window and says so; with no owner the
    // server itself answers at once, with no property.
    xcb_convert_selection(connection, window, clipboard, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    xcb_atom_t answered = kNoAtom;
    for (;;) {
        const Reply<xcb_generic_event_t> event(xcb_wait_for_event(connection));
        if (event == nullptr)
            return Fail("the display closed the connection");
        if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
            answered = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get())->property;
            break;
        }
    }
    if (answered == kNoAtom)
        return 2;

    // Texts far beyond what the tests copy come in pieces (INCR), which this reader does not take.
    const Reply<xcb_get_property_reply_t> text(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, answered, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    if (text == nullptr)
        return Fail("the property with the text cannot be read");
    if (text->type == incremental)
        return Fail("the text came in pieces (INCR), which this reader does not take");
    if (text->type != utf8 || text->format != 8)
        return Fail("the owner answered with something other than UTF8_STRING");
    const int length = xcb_get_property_value_length(text.get());
    if (std::fwrite(xcb_get_property_value(text.get()), 1, static_cast<std::size_t>(length), stdout)
        != static_cast<std::size_t>(length))
        return Fail("the text cannot be written out");
    return 0;
}

} // namespace

int main()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return Fail("the display named by DISPLAY cannot be opened");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const int result = screens.rem > 0 ? Read(connection, *screens.data) : Fail("the display has no such screen");
    xcb_disconnect(connection);
    return std::fflush(stdout) == 0 ? result : Fail("the text cannot be written out");
}
