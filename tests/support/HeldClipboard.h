// Windows only: the clipboard held open by another process (ClipboardHolder.cpp) for as long as an
// object of this class lives. CLIPBOARD_HOLDER is that program's path from the test's folder.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

class HeldClipboard {
public:
    HeldClipboard()
    {
        holder_.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(CLIPBOARD_HOLDER)));
        held_ = holder_.waitForStarted(30000) && holder_.waitForReadyRead(30000)
            && holder_.readLine().trimmed() == "held";
    }
    ~HeldClipboard() { Release(); }
    HeldClipboard(const HeldClipboard &) = delete;
    HeldClipboard &operator=(const HeldClipboard &) = delete;

    // Whether the other process has the clipboard open now.
    bool Held() const { return held_; }

    // The other process closes the clipboard and ends.
    void Release()
    {
        if (holder_.state() == QProcess::NotRunning)
            return;
        holder_.write("\n");
        holder_.closeWriteChannel();
        if (!holder_.waitForFinished(30000)) {
            holder_.kill();
            holder_.waitForFinished();
        }
        held_ = false;
    }

private:
    QProcess holder_;
    bool held_ = false;
};
