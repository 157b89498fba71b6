// The colours the system draws its windows and controls in: the user's colour scheme.
#pragma once

#include <QColor>

namespace platform {

// One colour for each part of a classic window that the program draws.
struct SystemColourScheme {
    QColor buttonFace;      // panels, labels' background, buttons (COLOR_BTNFACE)
    QColor buttonText;      // a button's caption (COLOR_BTNTEXT)
    QColor buttonHighlight; // the lit edges of raised frames (COLOR_BTNHIGHLIGHT)
    QColor buttonLight;     // the inner lit edge (COLOR_3DLIGHT)
    QColor buttonShadow;    // the shaded edges (COLOR_BTNSHADOW)
    QColor darkShadow;      // the outer shaded edge, the default button's frame (COLOR_3DDKSHADOW)
    QColor window;          // the face of edit boxes (COLOR_WINDOW)
    QColor windowText;      // text on panels and in edit boxes (COLOR_WINDOWTEXT)
    QColor grayText;        // the text of disabled controls (COLOR_GRAYTEXT)
    QColor highlight;       // selected text's background (COLOR_HIGHLIGHT)
    QColor highlightText;   // selected text (COLOR_HIGHLIGHTTEXT)
    QColor infoBackground;  // tooltips (COLOR_INFOBK)
    QColor infoText;        // (COLOR_INFOTEXT)
    QColor hotTrack;        // hyperlinks (COLOR_HOTLIGHT)
    // A High Contrast theme is on: the user needs these colours to read at all.
    bool highContrast = false;
};

// The scheme in force now.
//   Windows: GetSysColor for each, and SPI_GETHIGHCONTRAST; it changes while the program runs
//   (SystemNoticeWatcher's colour notice says when).
//   Linux: the standard classic scheme (button face 212, 208, 200), always: the desktop has no
//   scheme of button faces and 3D edges to follow.
SystemColourScheme SystemColours();

} // namespace platform
