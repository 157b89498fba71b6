#include "ClassicLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

namespace ui {

QPalette ClassicPalette()
{
    const QColor buttonFace(212, 208, 200);
    const QColor highlight3d(255, 255, 255);
    const QColor shadow(128, 128, 128);
    const QColor darkShadow(64, 64, 64);
    const QColor window(255, 255, 255);
    const QColor text(0, 0, 0);
    const QColor grayText(128, 128, 128);
    const QColor selection(10, 36, 106);

    QPalette palette(buttonFace);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, buttonFace);
        palette.setColor(group, QPalette::Button, buttonFace);
        palette.setColor(group, QPalette::Base, window);
        palette.setColor(group, QPalette::AlternateBase, buttonFace);
        palette.setColor(group, QPalette::Light, highlight3d);
        palette.setColor(group, QPalette::Midlight, buttonFace);
        palette.setColor(group, QPalette::Mid, shadow);
        palette.setColor(group, QPalette::Dark, shadow);
        palette.setColor(group, QPalette::Shadow, darkShadow);
        palette.setColor(group, QPalette::WindowText, disabled ? grayText : text);
        palette.setColor(group, QPalette::Text, disabled ? grayText : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? grayText : text);
        palette.setColor(group, QPalette::BrightText, highlight3d);
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, highlight3d);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 255));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    return palette;
}

void ApplyClassicLook()
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    QApplication::setPalette(ClassicPalette());
}

bool EnsureWindowFont(const QString &fontFile)
{
    const QString family = QString::fromLatin1(kWindowFontFamily);
    if (QFontDatabase::hasFamily(family))
        return true;
    if (!fontFile.isEmpty())
        QFontDatabase::addApplicationFont(fontFile);
    return QFontDatabase::hasFamily(family);
}

} // namespace ui
