/*
 * Builds a palette from the system's colour scheme and puts it on the application, first together
 * with the style, later alone when the colours have changed. ClassicPalette reads the scheme again
 * at each call and keeps nothing, so comparing its result with the palette in force is enough to
 * notice a change. The font check stands apart and touches neither style nor palette.
 */
#include "ClassicLook.h"

#include "SystemColours.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

QPalette ClassicPalette()
{
    const platform::SystemColourScheme scheme = platform::SystemColours();
    const QColor link = scheme.highContrast ? scheme.hotTrack : QColor(0, 0, 255);

    // Qt derives a full set of roles from the button colour; a role not set in the loop keeps that
    // derived value.
    QPalette palette(scheme.buttonFace);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The disabled group differs only in its three text roles, which turn grey.
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, scheme.buttonFace);
        palette.setColor(group, QPalette::Button, scheme.buttonFace);
        palette.setColor(group, QPalette::Base, scheme.window);
        palette.setColor(group, QPalette::AlternateBase, scheme.buttonFace);
        palette.setColor(group, QPalette::Light, scheme.buttonHighlight);
        palette.setColor(group, QPalette::Midlight, scheme.buttonLight);
        palette.setColor(group, QPalette::Mid, scheme.buttonShadow);
        palette.setColor(group, QPalette::Dark, scheme.buttonShadow);
        palette.setColor(group, QPalette::Shadow, scheme.darkShadow);
        palette.setColor(group, QPalette::WindowText, disabled ? scheme.grayText : scheme.windowText);
        palette.setColor(group, QPalette::Text, disabled ? scheme.grayText : scheme.windowText);
        palette.setColor(group, QPalette::ButtonText, disabled ? scheme.grayText : scheme.buttonText);
        palette.setColor(group, QPalette::BrightText, scheme.buttonHighlight);
        palette.setColor(group, QPalette::Highlight, scheme.highlight);
        palette.setColor(group, QPalette::HighlightedText, scheme.highlightText);
        palette.setColor(group, QPalette::Link, link);
        palette.setColor(group, QPalette::ToolTipBase, scheme.infoBackground);
        palette.setColor(group, QPalette::ToolTipText, scheme.infoText);
    }
    return palette;
}

void ApplyClassicLook()
{
    // create returns null for a style it does not know, and the current style then stays. The
    // application takes ownership of the one set.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    // Set after the style, so that these colours and not the style's standard palette are in force
    // at the end.
    QApplication::setPalette(ClassicPalette());
}

void ApplySystemColours()
{
    const QPalette palette = ClassicPalette();
    // Each top-level window hears of a change by itself: the second notice finds nothing to do.
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);
}

bool EnsureWindowFont(const QString &fontFile)
{
    // The families as they are named, not hasFamily(): that asks fontconfig to resolve the name as an
    // alias first, some milliseconds at every start for an answer the list already gives.
    const QString family = QString::fromLatin1(kWindowFontFamily);
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return true;
    if (fontFile.isEmpty())
        return false;
    // An id of -1 means the font could not be loaded. A file that loads but holds another family
    // also gives false, though its font stays registered.
    const int id = QFontDatabase::addApplicationFont(fontFile);
    return id != -1 && QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive);
}

} // namespace ui
