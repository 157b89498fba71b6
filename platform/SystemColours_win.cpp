/*
 * Reads the scheme from the system on each call and keeps nothing, so a caller sees a colour
 * change only by calling again. Each colour goes through SystemColour, and the flag comes from
 * HighContrastOn.
 */
#include "SystemColours.h"

#include <windows.h>

namespace platform {
namespace {

QColor SystemColour(int index)
{
    // A COLORREF holds red in its lowest byte and blue in its third: 0x00C8D0D4 gives 212, 208,
    // 200.
    const COLORREF colour = GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

bool HighContrastOn()
{
    HIGHCONTRASTW highContrast = {};
    // The system reads cbSize to recognise the structure, so it is set before the query.
    highContrast.cbSize = sizeof highContrast;
    // A failed query counts as High Contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast, &highContrast, 0)
        && (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

} // namespace

SystemColourScheme SystemColours()
{
    SystemColourScheme scheme;
    scheme.buttonFace = SystemColour(COLOR_BTNFACE);
    scheme.buttonText = SystemColour(COLOR_BTNTEXT);
    scheme.buttonHighlight = SystemColour(COLOR_BTNHIGHLIGHT);
    scheme.buttonLight = SystemColour(COLOR_3DLIGHT);
    scheme.buttonShadow = SystemColour(COLOR_BTNSHADOW);
    scheme.darkShadow = SystemColour(COLOR_3DDKSHADOW);
    scheme.window = SystemColour(COLOR_WINDOW);
    scheme.windowText = SystemColour(COLOR_WINDOWTEXT);
    scheme.grayText = SystemColour(COLOR_GRAYTEXT);
    scheme.highlight = SystemColour(COLOR_HIGHLIGHT);
    scheme.highlightText = SystemColour(COLOR_HIGHLIGHTTEXT);
    scheme.infoBackground = SystemColour(COLOR_INFOBK);
    scheme.infoText = SystemColour(COLOR_INFOTEXT);
    scheme.hotTrack = SystemColour(COLOR_HOTLIGHT);
    scheme.highContrast = HighContrastOn();
    return scheme;
}

} // namespace platform
