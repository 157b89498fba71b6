// The Windows program as a user meets it: started as a process, it shows its window with the
// application title and the stored client size, Enter computes the inputs it opens with, and closing
// the window or ending the session ends it with exit code 0. Everything is seen from outside, through
// the window system, as another program would see it.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace {

const wchar_t kTitle[] = L"Расчет параметров телескопа";

// The program of this build; TELESCOPE_PROGRAM is its path from this test's folder.
QString ProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(TELESCOPE_PROGRAM));
}

// The visible top-level window of the process with the program's title.
HWND ProgramWindow(qint64 processId)
{
    struct Search {
        DWORD processId;
        HWND found = nullptr;
    } search{static_cast<DWORD>(processId)};
    EnumWindows(
        [](HWND hwnd, LPARAM parameter) -> BOOL {
            auto *search = reinterpret_cast<Search *>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t title[64] = {};
            GetWindowTextW(hwnd, title, 64);
            if (owner == search->processId && IsWindowVisible(hwnd) && wcscmp(title, kTitle) == 0) {
                search->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pixels of a rectangle of the window's client area, as the window drew them.
QImage Grab(HWND hwnd, const QRect &rect)
{
    HDC window = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, rect.width(), rect.height());
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, rect.width(), rect.height(), window, rect.x(), rect.y(), SRCCOPY);
    SelectObject(memory, previous);

    QImage image(rect.size(), QImage::Format_RGB32);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = rect.width();
    info.bmiHeader.biHeight = -rect.height(); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, UINT(rect.height()), image.bits(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, window);
    return image;
}

// Whether any pixel of the image has the colour.
bool Holds(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

// Whether anything is drawn on the white inside of a box: text shows as darker pixels.
bool HasText(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                return true;
    return false;
}

// The inside of the seven output boxes (41 x 21 at 96 pixels per inch), within their sunken frames.
const QList<QRect> kOutputBoxes = {
    {384, 104, 41, 21}, {384, 128, 41, 21}, {512, 176, 41, 21}, {672, 200, 41, 21},
    {672, 224, 41, 21}, {672, 248, 41, 21}, {672, 272, 41, 21},
};
QRect Inside(const QRect &box) { return box.adjusted(3, 3, -3, -3); }

class Program {
public:
    // showCommand: what the launcher writes into the start-up information, if anything.
    explicit Program(const QStringList &arguments = {}, int showCommand = -1)
    {
        if (showCommand >= 0) {
            process_.setCreateProcessArgumentsModifier([showCommand](QProcess::CreateProcessArguments *launch) {
                launch->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
                launch->startupInfo->wShowWindow = static_cast<WORD>(showCommand);
            });
        }
        process_.start(ProgramPath(), arguments);
    }
    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QProcess &Process() { return process_; }
    HWND Window()
    {
        if (hwnd_ == nullptr && process_.waitForStarted()
            && !QTest::qWaitFor([this] { return (hwnd_ = ProgramWindow(process_.processId())) != nullptr; }, 60000))
            return nullptr;
        return hwnd_;
    }

private:
    QProcess process_;
    HWND hwnd_ = nullptr;
};

void PressEnter(HWND hwnd)
{
    PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(hwnd, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

enum class Ending { CloseMessage, WindowMenuClose, SessionEnd };

// The colours of the scheme that the window is drawn in, by their names in the registry
// (HKCU\Control Panel\Colors).
const wchar_t *const kSchemeColours[] = {L"ButtonFace", L"Window", L"WindowText",
                                         L"GrayText", L"ButtonHilight", L"ButtonShadow"};
using Scheme = std::vector<COLORREF>; // in the order of kSchemeColours

// A scheme far from the standard one, with no colour twice.
const Scheme kSchemeAtStart = {RGB(200, 220, 240), RGB(250, 240, 200), RGB(120, 0, 60),
                               RGB(0, 120, 0), RGB(255, 255, 0), RGB(0, 0, 160)};

// Colour values of one registry key, by name; each written or removed here is put back afterwards.
class ColourValues {
public:
    explicit ColourValues(const wchar_t *path)
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    ~ColourValues()
    {
        for (const auto &[name, value] : saved_) {
            if (value.empty())
                RegDeleteValueW(key_, name.c_str());
            else
                Write(name, value);
        }
        RegCloseKey(key_);
    }
    ColourValues(const ColourValues &) = delete;
    ColourValues &operator=(const ColourValues &) = delete;

    void Set(const wchar_t *name, COLORREF colour)
    {
        Save(name);
        Write(name, QStringLiteral("%1 %2 %3").arg(GetRValue(colour)).arg(GetGValue(colour)).arg(GetBValue(colour))
                        .toStdWString());
    }
    void Remove(const wchar_t *name)
    {
        Save(name);
        RegDeleteValueW(key_, name);
    }

private:
    void Save(const wchar_t *name)
    {
        wchar_t value[32] = {};
        DWORD size = sizeof value - sizeof value[0];
        const bool had = RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE *>(value), &size)
            == ERROR_SUCCESS;
        saved_.emplace_back(name, had ? std::wstring(value) : std::wstring());
    }
    void Write(const std::wstring &name, const std::wstring &value)
    {
        RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    HKEY key_ = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> saved_;
};

// The user's colours in the registry, which a program reads as it starts under Wine; put back
// afterwards. Wine keeps the colours of its running session in a key of its own, which a program
// reads first: those of the scheme are taken out of it meanwhile. (Windows reads the registry's at
// log-on only.)
class RegistryScheme {
public:
    explicit RegistryScheme(const Scheme &scheme)
    {
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            user_.Set(kSchemeColours[i], scheme[i]);
            session_.Remove(kSchemeColours[i]);
        }
    }

private:
    ColourValues user_{L"Control Panel\\Colors"};
    ColourValues session_{L"Software\\Wine\\Temporary System Parameters\\Control Panel\\Colors"};
};

QRgb Rgb(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

// Whether a rectangle of the window's pixels holds the colour.
bool Shows(HWND hwnd, const QRect &rect, COLORREF colour) { return Holds(Grab(hwnd, rect), Rgb(colour)); }

// A window of the test's own over the whole screen in a colour the program never paints, beneath
// the program's window. A window that has not painted yet shows what lay beneath it (with no
// window manager and no compositor, nothing else fills it): without the backdrop that can be an
// earlier test's window at the same place, results included. With it, a grab of the client area
// that holds none of the backdrop's colour is the window's own complete paint.
class Backdrop {
public:
    static constexpr COLORREF kColour = RGB(255, 0, 255);

    Backdrop()
    {
        static const ATOM kind = [] {
            WNDCLASSW backdrop = {};
            backdrop.lpfnWndProc = DefWindowProcW;
            backdrop.hInstance = GetModuleHandleW(nullptr);
            backdrop.hbrBackground = CreateSolidBrush(kColour); // lives as long as the class
            backdrop.lpszClassName = L"TelescopeTestBackdrop";
            return RegisterClassW(&backdrop);
        }();
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, reinterpret_cast<LPCWSTR>(kind), L"",
                                WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd_);
    }
    ~Backdrop() { DestroyWindow(hwnd_); }
    Backdrop(const Backdrop &) = delete;
    Backdrop &operator=(const Backdrop &) = delete;

    // Whether the screen shows the backdrop over a rectangle, all of it.
    bool Covers(const QRect &rect) const
    {
        const QImage screen = Grab(nullptr, rect);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if ((screen.pixel(x, y) & 0xFFFFFF) != (Rgb(kColour) & 0xFFFFFF))
                    return false;
        return !screen.isNull();
    }

private:
    HWND hwnd_ = nullptr;
};

// Where the window shows each colour of the scheme, at 96 pixels per inch (the stored layout).
struct SchemeProbe {
    const char *part;
    QRect rect;
    std::size_t colour; // index into the scheme
    bool afterCalculation;
};
const SchemeProbe kSchemeProbes[] = {
    {"the panel", {20, 20, 1, 1}, 0, false},
    {"the text of the caption \"Предельная звездная величина...\"", {384, 208, 276, 13}, 2, false},
    {"the face of the output box edFRB, right of its text", {418, 110, 1, 1}, 1, false},
    {"the disabled text of the output box edFRB", {387, 107, 35, 15}, 3, true},
    {"the lit left edge of the bevel", {368, 100, 1, 1}, 4, false},
    {"the shaded right edge of the bevel", {376, 100, 1, 1}, 5, false},
};

} // namespace

Q_DECLARE_METATYPE(Ending)

class WindowsProgramTest : public QObject {
    Q_OBJECT

private slots:
    void showsItsWindow()
    {
        Program program;
        const HWND hwnd = program.Window();
        QVERIFY2(hwnd != nullptr, "no window titled with the application title");
        RECT client = {};
        GetClientRect(hwnd, &client);
        QCOMPARE(QSize(client.right - client.left, client.bottom - client.top), QSize(854, 462));
        // The outer frame's top edge is at 124. Its left edge at 192 is the visible one: Windows 10
        // and later draw the side borders invisible and Qt places the visible edge at 192, which
        // under Wine, whose borders show, falls on the left border.
        RECT outer = {};
        GetWindowRect(hwnd, &outer);
        POINT clientOrigin = {0, 0};
        ClientToScreen(hwnd, &clientOrigin);
        QCOMPARE(outer.top, 124L);
        QVERIFY2(outer.left <= 192 && 192 <= clientOrigin.x,
                 qPrintable(QStringLiteral("frame from x = %1, client from x = %2").arg(outer.left).arg(clientOrigin.x)));
        QVERIFY(!IsZoomed(hwnd));
        QVERIFY(!IsIconic(hwnd));
    }

    // What Explorer and the installer read from the file: the icon, the version, the manifest.
    void carriesItsResources()
    {
        const std::wstring path = ProgramPath().toStdWString();
        HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        QVERIFY(image != nullptr);
        struct Release {
            HMODULE image;
            ~Release() { FreeLibrary(image); }
        } release{image};

        // MAINICON holds the 32 x 32 image in 16 colours among its sizes.
        HRSRC group = FindResourceW(image, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
        QVERIFY(group != nullptr);
        const auto *directory = static_cast<const BYTE *>(LockResource(LoadResource(image, group)));
        QVERIFY(directory != nullptr);
        const int count = directory[4] | directory[5] << 8;
        bool sixteenColours = false;
        for (int i = 0; i < count; ++i) {
            const BYTE *entry = directory + 6 + 14 * i; // width, height, colours, reserved, planes, bits, ...
            sixteenColours = sixteenColours || (entry[0] == 32 && entry[1] == 32 && (entry[2] == 16 || entry[6] == 4));
        }
        QVERIFY2(sixteenColours, qPrintable(QStringLiteral("%1 images, none of 32 x 32 in 16 colours").arg(count)));

        // The version information, as the file's properties show it.
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        QVERIFY(size > 0);
        std::vector<char> info(size);
        QVERIFY(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
        const auto value = [&info](const wchar_t *name) {
            wchar_t *text = nullptr;
            UINT length = 0;
            const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void **>(&text), &length) || length == 0)
                return QString();
            return QString::fromWCharArray(text);
        };
        QCOMPARE(value(L"ProductName"), QStringLiteral("Telescope Calculator"));
        QCOMPARE(value(L"ProductVersion"), QStringLiteral(TELESCOPE_VERSION));
        QCOMPARE(value(L"OriginalFilename"), QStringLiteral("telescope-calc.exe"));
        QVERIFY(value(L"LegalCopyright").contains(QStringLiteral("GPL-3.0-or-later")));

        // The manifest: aware of each screen's pixels per inch, so that Windows does not stretch it.
        HRSRC manifest = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
        QVERIFY(manifest != nullptr);
        const QByteArray text(static_cast<const char *>(LockResource(LoadResource(image, manifest))),
                              static_cast<qsizetype>(SizeofResource(image, manifest)));
        QVERIFY(text.contains("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>"));
    }

    void showsAsTheLauncherAsks_data()
    {
        QTest::addColumn<int>("showCommand");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("maximised (3)") << 3 << true << false;
        QTest::newRow("minimised without activating (7)") << 7 << false << true;
        QTest::newRow("normal (1)") << 1 << false << false;
        QTest::newRow("show default (10)") << 10 << false << false;
    }
    void showsAsTheLauncherAsks()
    {
        QFETCH(int, showCommand);
        QFETCH(bool, maximised);
        QFETCH(bool, minimised);
        Program program({}, showCommand);
        const HWND hwnd = program.Window();
        QVERIFY(hwnd != nullptr);
        QTRY_COMPARE(IsZoomed(hwnd) != FALSE, maximised);
        QTRY_COMPARE(IsIconic(hwnd) != FALSE, minimised);
        if (minimised)
            QVERIFY2(GetForegroundWindow() != hwnd, "shown minimised, and activated too");
    }

    // The window is drawn in the user's colours as they are when it starts. (A change while it
    // runs is seen in the widget test: Wine keeps each process's copy of the colours, and tells
    // no other process of the colours one sets.)
    void takesTheSystemColours()
    {
        std::unique_ptr<Program> program;
        HWND hwnd = nullptr;
        {
            const RegistryScheme registry(kSchemeAtStart);
            program = std::make_unique<Program>();
            hwnd = program->Window();
            QVERIFY(hwnd != nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(Shows(hwnd, kSchemeProbes[0].rect, kSchemeAtStart[0]), 10000);
        }
        PressEnter(hwnd);
        for (const SchemeProbe &probe : kSchemeProbes)
            QTRY_VERIFY2_WITH_TIMEOUT(Shows(hwnd, probe.rect, kSchemeAtStart[probe.colour]), probe.part, 10000);
    }

    void enterComputesTheInitialInputs()
    {
        // Where the window comes (its frame's top left at 192, 124) and more, shown in the backdrop's
        // colour before the program starts, so that no pixel of an earlier window is left there.
        const Backdrop backdrop;
        QTRY_VERIFY_WITH_TIMEOUT(backdrop.Covers({150, 100, 1000, 600}), 10000);
        Program program;
        const HWND hwnd = program.Window();
        QVERIFY(hwnd != nullptr);
        QTRY_VERIFY2_WITH_TIMEOUT(!Shows(hwnd, {0, 0, 854, 462}, Backdrop::kColour),
                                  "the window's client area was never painted whole", 10000);
        for (const QRect &box : kOutputBoxes)
            QVERIFY2(!HasText(Grab(hwnd, Inside(box))), "an output box shows text before any calculation");

        PressEnter(hwnd);
        for (const QRect &box : kOutputBoxes)
            QTRY_VERIFY_WITH_TIMEOUT(HasText(Grab(hwnd, Inside(box))), 10000);
    }

    void endsWithZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("window closed") << QStringList() << Ending::CloseMessage;
        QTest::newRow("Close in the window menu") << QStringList() << Ending::WindowMenuClose;
        QTest::newRow("end of the Windows session") << QStringList() << Ending::SessionEnd;
        // Were the command line handed to Qt, an unknown platform plugin would abort the start.
        QTest::newRow("Qt's own options on the command line change nothing")
            << QStringList({"-platform", "no-such-platform", "-style", "fusion", "-reverse"})
            << Ending::CloseMessage;
    }
    void endsWithZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Ending, ending);
        Program program(arguments);
        const HWND hwnd = program.Window();
        QVERIFY(hwnd != nullptr);

        switch (ending) {
        case Ending::CloseMessage:
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        case Ending::WindowMenuClose:
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Ending::SessionEnd: {
            DWORD_PTR agrees = 0;
            QVERIFY(SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 20000,
                                        &agrees));
            QCOMPARE(agrees, DWORD_PTR(TRUE));
            // The program ends while it handles this: the call may return with a failure.
            SendMessageTimeoutW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 20000, nullptr);
            break;
        }
        }
        QVERIFY(program.Process().waitForFinished(30000));
        QCOMPARE(program.Process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.Process().exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(WindowsProgramTest)
#include "tst_windowsprogram.moc"
