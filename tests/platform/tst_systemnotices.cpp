// Windows tells a running program that the user's settings changed: the decimal separator is read
// again from the user's locale, also while a modal message is open, and the next reading of number
// text uses it. The settings are changed as the regional settings dialog changes them. It also
// tells of new colours and of a screen of another scale.
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"
#include "SystemNotices.h"
#include "UserLocale.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <windows.h>

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4 // Windows 10, version 1703
#endif

namespace {

bool SetUserDecimal(const char *separator)
{
    return SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != 0;
}

enum class Notice { SettingChange, TaskbarCreated };

// What the system sends to every top-level window of the program.
void Announce(QWidget &window, Notice notice)
{
    const HWND hwnd = reinterpret_cast<HWND>(window.winId());
    if (notice == Notice::SettingChange)
        SendMessageW(hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    else
        SendMessageW(hwnd, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

} // namespace

Q_DECLARE_METATYPE(Notice)

class SystemNoticesTest : public QObject {
    Q_OBJECT

    char saved_[8] = {};

private slots:
    void initTestCase()
    {
        QVERIFY(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, sizeof saved_) > 0);
    }
    void cleanupTestCase() { SetUserDecimal(saved_); }
    void cleanup()
    {
        QVERIFY(SetUserDecimal("."));
        calc::SetDecimalSeparator('.');
    }

    void userDecimalSeparator_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<char>("expected");
        QTest::newRow("comma") << QByteArray(",") << ',';
        QTest::newRow("full stop") << QByteArray(".") << '.';
        QTest::newRow("any one character") << QByteArray("'") << '\'';
        QTest::newRow("two characters: the default") << QByteArray("->") << '.';
    }
    void userDecimalSeparator()
    {
        QFETCH(QByteArray, setting);
        QFETCH(char, expected);
        QVERIFY(SetUserDecimal(setting.constData()));
        QCOMPARE(platform::UserDecimalSeparator(), expected);
    }

    void settingsChangeRereadsTheSeparator_data()
    {
        QTest::addColumn<Notice>("notice");
        QTest::addColumn<bool>("duringModalMessage");
        QTest::newRow("settings changed") << Notice::SettingChange << false;
        QTest::newRow("settings changed while a modal message is open") << Notice::SettingChange << true;
        QTest::newRow("taskbar created anew") << Notice::TaskbarCreated << false;
    }
    void settingsChangeRereadsTheSeparator()
    {
        QFETCH(Notice, notice);
        QFETCH(bool, duringModalMessage);
        platform::SystemNoticeWatcher watcher(&calc::RefreshDecimalSeparator);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY(SetUserDecimal(","));
        QCOMPARE(calc::DecimalSeparator(), '.'); // read only when the system announces the change

        char seen = 0;
        if (duringModalMessage) {
            QDialog message(&window);
            message.setWindowModality(Qt::ApplicationModal);
            QTimer::singleShot(0, &message, [&] {
                Announce(window, notice);
                seen = calc::DecimalSeparator();
                message.accept();
            });
            message.exec();
        } else {
            Announce(window, notice);
            seen = calc::DecimalSeparator();
        }
        QCOMPARE(seen, ',');
        QCOMPARE(calc::TextToNumber("2,5"), calc::Div(5, 2));
        QVERIFY_THROWS_EXCEPTION(calc::EConvertError, calc::TextToNumber("2.5"));
    }

    // Which notices tell of new colours: a change of the colour scheme, of the visual theme, and
    // a switch of High Contrast, which comes as a settings change of its own kind.
    void colourNotices_data()
    {
        QTest::addColumn<UINT>("message");
        QTest::addColumn<WPARAM>("wParam");
        QTest::addColumn<bool>("colours");
        QTest::newRow("system colours changed") << UINT(WM_SYSCOLORCHANGE) << WPARAM(0) << true;
        QTest::newRow("visual theme changed") << UINT(WM_THEMECHANGED) << WPARAM(0) << true;
        QTest::newRow("High Contrast switched") << UINT(WM_SETTINGCHANGE) << WPARAM(SPI_SETHIGHCONTRAST) << true;
        QTest::newRow("regional settings changed: no new colours") << UINT(WM_SETTINGCHANGE) << WPARAM(0) << false;
        QTest::newRow("work area changed: no new colours") << UINT(WM_SETTINGCHANGE) << WPARAM(SPI_SETWORKAREA) << false;
    }
    void colourNotices()
    {
        QFETCH(UINT, message);
        QFETCH(WPARAM, wParam);
        QFETCH(bool, colours);
        platform::SystemNoticeWatcher watcher({});
        int heard = 0;
        watcher.OnColoursChanged([&heard] { ++heard; });
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SendMessageW(reinterpret_cast<HWND>(window.winId()), message, wParam, 0);
        if (colours)
            QTRY_COMPARE(heard, 1);
        QTest::qWait(50); // a handler that ran late would show by now
        QCOMPARE(heard, colours ? 1 : 0);
    }

    // A window that is to stand on a screen of another scale. Asked its size there, the watcher
    // answers with the client size the window's handler gives, in the frame the system draws at that
    // resolution; a window the handler does not own is left to the system's rule. Told of the
    // change, the handler lays the window out before Qt moves it, and the window then stands at the
    // place the system suggested with the client size the handler returned, whatever size the
    // suggestion had.
    void scaleNotices_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::newRow("a window the handler lays out") << true;
        QTest::newRow("a window it does not: the system's rule") << false;
    }
    void scaleNotices()
    {
        QFETCH(bool, owned);
        platform::SystemNoticeWatcher watcher({});
        QWidget window;
        window.resize(300, 200);
        const QSize laidOut(420, 260);
        QList<int> asked;
        QList<int> laid;
        QSize sizeWhenLaidOut;
        watcher.OnScaleChanged(
            [&](QWidget *w, int pixelsPerInch) {
                asked << pixelsPerInch;
                return owned && w == &window ? laidOut : QSize();
            },
            [&](QWidget *w, int pixelsPerInch) {
                laid << pixelsPerInch;
                sizeWhenLaidOut = w->size();
                return owned && w == &window ? laidOut : QSize();
            });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const HWND hwnd = reinterpret_cast<HWND>(window.winId());

        SIZE size = {1, 1};
        const LRESULT answered = SendMessageW(hwnd, WM_GETDPISCALEDSIZE, 144, reinterpret_cast<LPARAM>(&size));
        QCOMPARE(asked, QList<int>{144});
        if (owned) {
            RECT frame = {0, 0, laidOut.width(), laidOut.height()};
            AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), 144);
            QVERIFY(answered != 0);
            QCOMPARE(QSize(size.cx, size.cy), QSize(frame.right - frame.left, frame.bottom - frame.top));
        }
        QCOMPARE(window.size(), QSize(300, 200)); // asking changes nothing

        RECT suggested = {40, 30, 40 + 480, 30 + 320};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        QCOMPARE(laid, QList<int>{144});
        QCOMPARE(sizeWhenLaidOut, QSize(300, 200)); // laid out before Qt moved the window
        RECT outer = {};
        GetWindowRect(hwnd, &outer);
        QCOMPARE(QPoint(outer.left, outer.top), QPoint(40, 30));
        RECT client = {};
        GetClientRect(hwnd, &client);
        if (owned) {
            QCOMPARE(QSize(client.right, client.bottom), laidOut);
            QTRY_COMPARE(window.size(), laidOut);
        } else {
            QCOMPARE(QSize(outer.right - outer.left, outer.bottom - outer.top), QSize(480, 320));
        }
    }

    // The control: the same notice without the watcher leaves the separator alone.
    void withoutTheWatcherNothingIsRead()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(SetUserDecimal(","));
        Announce(window, Notice::SettingChange);
        QCOMPARE(calc::DecimalSeparator(), '.');
    }
};

QTEST_MAIN(SystemNoticesTest)
#include "tst_systemnotices.moc"
