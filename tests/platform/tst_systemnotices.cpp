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

    // A window told of a screen of another scale: the handler hears which window, the vertical
    // resolution and the outer rectangle suggested, after Qt has moved the window there and its
    // widget knows it.
    void scaleNotice()
    {
        platform::SystemNoticeWatcher watcher({});
        QWidget *heardWindow = nullptr;
        int heardPixelsPerInch = 0;
        QRect heardFrame;
        QRect outerThen;
        QRect clientThen;
        QRect widgetThen;
        watcher.OnScaleChanged([&](QWidget *window, int pixelsPerInch, const QRect &frame) {
            heardWindow = window;
            heardPixelsPerInch = pixelsPerInch;
            heardFrame = frame;
            const HWND hwnd = reinterpret_cast<HWND>(window->winId());
            RECT outer = {};
            GetWindowRect(hwnd, &outer);
            outerThen = QRect(QPoint(outer.left, outer.top), QPoint(outer.right - 1, outer.bottom - 1));
            RECT client = {};
            GetClientRect(hwnd, &client);
            POINT origin = {0, 0};
            ClientToScreen(hwnd, &origin);
            clientThen = QRect(origin.x, origin.y, client.right, client.bottom);
            widgetThen = window->geometry();
        });
        QWidget other;
        other.show();
        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RECT suggested = {40, 30, 40 + 480, 30 + 320};
        SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_DPICHANGED, MAKEWPARAM(140, 144),
                     reinterpret_cast<LPARAM>(&suggested));
        QTRY_COMPARE(heardWindow, &window);
        QCOMPARE(heardPixelsPerInch, 144);
        QCOMPARE(heardFrame, QRect(40, 30, 480, 320));
        // Qt had done its part: the window stands there, and its widget knows where.
        QCOMPARE(outerThen, heardFrame);
        QCOMPARE(widgetThen, clientThen);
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
