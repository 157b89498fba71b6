/*
 * Fills the scheme with fixed colours, so every call returns the same values.
 */
#include "SystemColours.h"

namespace platform {

SystemColourScheme SystemColours()
{
    SystemColourScheme scheme;
    scheme.buttonFace = QColor(212, 208, 200);
    scheme.buttonText = QColor(0, 0, 0);
    scheme.buttonHighlight = QColor(255, 255, 255);
    // Equal to buttonFace, so the inner lit edge merges with the face and only the outer highlight
    // stands out.
    scheme.buttonLight = QColor(212, 208, 200);
    scheme.buttonShadow = QColor(128, 128, 128);
    scheme.darkShadow = QColor(64, 64, 64);
    scheme.window = QColor(255, 255, 255);
    scheme.windowText = QColor(0, 0, 0);
    scheme.grayText = QColor(128, 128, 128);
    scheme.highlight = QColor(10, 36, 106);
    scheme.highlightText = QColor(255, 255, 255);
    scheme.infoBackground = QColor(255, 255, 225);
    scheme.infoText = QColor(0, 0, 0);
    scheme.hotTrack = QColor(0, 0, 128);
    // highContrast keeps its default, false.
    return scheme;
}

} // namespace platform
