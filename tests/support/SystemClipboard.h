// The clipboard as another program reads it, for the tests of what the program copies.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#endif

namespace testsupport {

// The line end that ends each line the program copies, as the platform's programs expect it.
#ifdef _WIN32
inline const QString kClipboardLineEnd = QStringLiteral("\r\n");
#else
inline const QString kClipboardLineEnd = QStringLiteral("\n");
#endif

// The clipboard's text, as another program reads it; a text that names the failure when it cannot
// be read.
//   Windows: the Unicode text as it is, CR LF included (Qt would hand its own copy back, or turn
//   CR LF into LF).
//   X11 (Qt's xcb platform): the bytes another process (ClipboardReader.cpp, CLIPBOARD_READER its
//   path from the test's folder) gets from the clipboard's owner, read as UTF-8. Qt would hand its
//   own copy back, never what went through the X server.
//   Qt's offscreen platform: its clipboard, which lives in the test program alone; no other
//   program can see it.
inline QString SystemClipboardText()
{
#ifdef _WIN32
    if (!OpenClipboard(nullptr))
        return QStringLiteral("<the clipboard cannot be opened>");
    QString text = QStringLiteral("<no Unicode text on the clipboard>");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *characters = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = QString::fromWCharArray(characters);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
#else
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QGuiApplication::clipboard()->text();
    QProcess reader;
    StartBuiltProgram(reader, QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(CLIPBOARD_READER)), {});
    if (!reader.waitForStarted(30000))
        return QStringLiteral("<the clipboard reader cannot be started>");
    // The owner is this program as a rule, and its Qt answers the reader from the event loop: the
    // loop runs while the reader waits for its answer.
    QEventLoop answered;
    QObject::connect(&reader, &QProcess::finished, &answered, &QEventLoop::quit);
    QTimer::singleShot(30000, &answered, &QEventLoop::quit);
    if (reader.state() != QProcess::NotRunning)
        answered.exec();
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        return QStringLiteral("<the clipboard's owner gave no answer>");
    }
    if (reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
        return QString::fromUtf8(reader.readAllStandardOutput());
    if (reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 2)
        return QStringLiteral("<no Unicode text on the clipboard>");
    return QStringLiteral("<the clipboard cannot be read: %1>")
        .arg(QString::fromLocal8Bit(reader.readAllStandardError()).trimmed());
#endif
}

// The clipboard's picture, opaque (Format_RGB32); a null image when it holds none. Windows: CF_DIB
// as a program that pastes a bitmap reads it, the header and the rows as they lie: 32 or 24 bits a
// pixel without compression, bottom-up or (a negative height) top-down; a null image for any other
// kind of bitmap. Elsewhere: Qt's clipboard, which is what other programs are given.
inline QImage SystemClipboardImage()
{
#ifdef _WIN32
    if (!OpenClipboard(nullptr))
        return {};
    QImage image;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const SIZE_T size = GlobalSize(data);
        if (const auto *bytes = static_cast<const unsigned char *>(GlobalLock(data))) {
            BITMAPINFOHEADER header;
            if (size >= sizeof header) {
                std::memcpy(&header, bytes, sizeof header);
                const int width = header.biWidth;
                const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
                const int bits = header.biBitCount;
                const SIZE_T stride = ((static_cast<SIZE_T>(width) * bits + 31) / 32) * 4;
                const SIZE_T offset = header.biSize;
                if (header.biCompression == BI_RGB && (bits == 32 || bits == 24) && width > 0 && height > 0 &&
                    size >= offset + stride * height) {
                    image = QImage(width, height, QImage::Format_RGB32);
                    for (int y = 0; y < height; ++y) {
                        const int row = header.biHeight < 0 ? y : height - 1 - y;
                        const unsigned char *pixel = bytes + offset + stride * row;
                        for (int x = 0; x < width; ++x, pixel += bits / 8)
                            image.setPixel(x, y, qRgb(pixel[2], pixel[1], pixel[0]));
                    }
                }
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return image;
#else
    const QImage image = QGuiApplication::clipboard()->image();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
#endif
}

} // namespace testsupport
