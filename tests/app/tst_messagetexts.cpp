// The texts of the modal message, the error box and the fatal report, and the message's geometry.
#include "ErrorBoxText.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "MessageTexts.h"
#include "Messages.h"
#include "StandardErrorCapture.h"

#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using Thrower = std::function<void()>;
// Test columns hold their values by Qt metatype, so a type of the program's own has to be declared
// before addColumn and QFETCH can use it. The macro specialises a Qt template and therefore stands
// at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Thrower)
Q_DECLARE_METATYPE(app::ErrorDescription)
Q_DECLARE_METATYPE(platform::CodeLocation)

namespace {

// The error that `thrower` raises; null for no thrower.
std::exception_ptr Caught(const Thrower &thrower)
{
    // Calling an empty std::function throws std::bad_function_call, which the catch-all below
    // would hand back as if it were the error under test. Rows that pass Thrower() to mean
    // "nothing failed" depend on this check.
    if (!thrower)
        return nullptr;
    try {
        thrower();
    } catch (...) {
        // std::current_exception gives the error only while a handler is active. The pointer
        // returned keeps the exception object alive after the handler ends, so callers can examine
        // it outside any catch block.
        return std::current_exception();
    }
    // A thrower that returns normally ends up here, so null stands both for no thrower and for one
    // that raised nothing.
    return nullptr;
}

} // namespace

// Each slot named with _data fills a table, and QtTest runs the slot of the same name once per
// row. The names and types in QFETCH must match those in addColumn. The class has no data members,
// so rows and tests share no state through it and can be added or moved freely.
class MessageTextsTest : public QObject {
    Q_OBJECT

private slots:
    // The rows pin down two different rules. The error box adds a full stop when the last byte is
    // above 0x2E, the full stop's own code. The fatal report adds one after any last byte that is
    // not itself a full stop. An empty message gains nothing from either.
    void fullStopRules_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("errorBox");
        QTest::addColumn<QByteArray>("fatalReport");

        QTest::newRow("letter at the end gains one in both")
            << QByteArray("Floating point division by zero") << QByteArray("Floating point division by zero.")
            << QByteArray("Floating point division by zero.");
        QTest::newRow("full stop already there: no second one")
            << QByteArray("Done.") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("empty message stays empty") << QByteArray() << QByteArray() << QByteArray();
        // The exclamation mark is 0x21, below 0x2E, so the box leaves it alone, while the fatal
        // report sees something other than a full stop and produces "!.".
        QTest::newRow("exclamation mark: box keeps it, fatal report adds")
            << QByteArray("edDB = \"\"!") << QByteArray("edDB = \"\"!") << QByteArray("edDB = \"\"!.");
        QTest::newRow("apostrophe 0x27 is below the full stop")
            << QByteArray("value '12'") << QByteArray("value '12'") << QByteArray("value '12'.");
        QTest::newRow("hyphen-minus 0x2D is the last one kept")
            << QByteArray("range 1-") << QByteArray("range 1-") << QByteArray("range 1-.");
        QTest::newRow("slash 0x2F is the first one to gain")
            << QByteArray("a/") << QByteArray("a/.") << QByteArray("a/.");
        QTest::newRow("digit at the end gains one") << QByteArray("x = 0") << QByteArray("x = 0.")
                                                    << QByteArray("x = 0.");
        // Neither rule trims the message: the blank (0x20) counts as its last character, so the
        // fatal report's full stop comes after it.
        QTest::newRow("trailing blank kept by the box") << QByteArray("text ") << QByteArray("text ")
                                                        << QByteArray("text .");
        QTest::newRow("trailing control character kept by the box")
            << QByteArray("line\n") << QByteArray("line\n") << QByteArray("line\n.");
        // The last byte, 0xE4, is 228 unsigned but -28 as a signed char. Compared signed it would
        // fall below 0x2E and the box would add no full stop, so the comparison has to be made on
        // unsigned values.
        QTest::newRow("upper-half byte is above 0x2E, not a negative char")
            << QByteArray("\xC2\xE2\xEE\xE4") << QByteArray("\xC2\xE2\xEE\xE4.") << QByteArray("\xC2\xE2\xEE\xE4.");
        QTest::newRow("a lone full stop") << QByteArray(".") << QByteArray(".") << QByteArray(".");
    }
    void fullStopRules()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, errorBox);
        QFETCH(QByteArray, fatalReport);
        // The view borrows the bytes of message, which has to outlive it, and takes its length
        // from size() rather than from a terminator. For the empty row it has length 0.
        const std::string_view text(message.constData(), static_cast<std::size_t>(message.size()));
        QCOMPARE(QByteArray::fromStdString(calc::ErrorBoxText(text)), errorBox);
        QCOMPARE(QByteArray::fromStdString(app::FatalMessageText(text)), fatalReport);
    }

    // The expected layout is rule, caption, rule, text, rule, button line, rule, each ended by CR
    // LF. The button line is "OK" followed by three blanks, which are part of the format and
    // easily lost when editing.
    void clipboardText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        const QString rule = QStringLiteral("---------------------------\r\n");
        QTest::newRow("objective diameter warning")
            << QStringLiteral("Расчет параметров телескопа") << QStringLiteral("edDB = \"\"!")
            << rule + QStringLiteral("Расчет параметров телескопа\r\n") + rule
                   + QStringLiteral("edDB = \"\"!\r\n") + rule + QStringLiteral("OK   \r\n") + rule;
        // The text's line stays as a bare CR LF between two rules, so the number of lines does not
        // depend on whether there is a text.
        QTest::newRow("empty text keeps its line")
            << QStringLiteral("T") << QString()
            << rule + QStringLiteral("T\r\n") + rule + QStringLiteral("\r\n") + rule
                   + QStringLiteral("OK   \r\n") + rule;
        // The lone LF is not widened to CR LF; the function adds CR LF just at the ends of its own
        // lines.
        QTest::newRow("line breaks inside the text are copied as they are")
            << QStringLiteral("T") << QStringLiteral("a\nb")
            << rule + QStringLiteral("T\r\n") + rule + QStringLiteral("a\nb\r\n") + rule
                   + QStringLiteral("OK   \r\n") + rule;
    }
    void clipboardText()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(app::MessageClipboardText(caption, text), expected);
    }

    // The length that a user pasting the warning somewhere would count.
    void clipboardTextOfTheDiameterWarningIs164Characters()
    {
        QCOMPARE(app::MessageClipboardText(app::ApplicationTitle(), QStringLiteral("edDB = \"\"!")).size(), 164);
    }

    void errorBoxCaptionIsCutAt255()
    {
        // A title within the limit has to come back unchanged; of the 300 characters below, the
        // first 255 stay and the other 45 go.
        QCOMPARE(app::ErrorBoxCaption(app::ApplicationTitle()), app::ApplicationTitle());
        const QString longTitle(300, QLatin1Char('x'));
        QCOMPARE(app::ErrorBoxCaption(longTitle), longTitle.left(255));
    }

    void describeError_data()
    {
        QTest::addColumn<Thrower>("thrower");
        // QtTest turns a bare string literal in a row into a QString, so this column accepts one
        // directly. The QByteArray column needs its values written with their type.
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QByteArray>("message");

        QTest::newRow("arithmetic fault")
            << Thrower([] { calc::Raise<calc::EZeroDivide>("Floating point division by zero"); })
            << "EZeroDivide" << QByteArray("Floating point division by zero");
        QTest::newRow("conversion error keeps its quotes")
            << Thrower([] { throw calc::EConvertError("'' is not a valid floating point value"); })
            << "EConvertError" << QByteArray("'' is not a valid floating point value");
        QTest::newRow("root kind")
            << Thrower([] { throw calc::Exception("Cannot open clipboard"); }) << "Exception"
            << QByteArray("Cannot open clipboard");
        // What bad_alloc::what() returns differs between standard libraries, so the expected
        // message is a fixed wording and not the exception's own text.
        QTest::newRow("out of memory") << Thrower([] { throw std::bad_alloc(); }) << "EOutOfMemory"
                                       << QByteArray("Out of memory");
        // std::bad_array_new_length derives from std::bad_alloc, so it has to be described like
        // its base class and not under its own type name.
        QTest::newRow("array length is out of memory too")
            << Thrower([] { throw std::bad_array_new_length(); }) << "EOutOfMemory" << QByteArray("Out of memory");
        // The kind is the readable type name with its namespace, not the raw name from type_info,
        // which some compilers give in mangled form.
        QTest::newRow("standard error names its type")
            << Thrower([] { throw std::out_of_range("index 7"); }) << "std::out_of_range"
            << QByteArray("index 7");
        // An int has no what() to ask, so the message is made from the thrown type's name and the
        // kind falls back to the root kind.
        QTest::newRow("not an exception class")
            << Thrower([] { throw 42; }) << "Exception" << QByteArray("Unknown exception of type int");
    }
    void describeError()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, kindName);
        QFETCH(QByteArray, message);
        std::exception_ptr error;
        try {
            thrower();
        } catch (...) {
            error = std::current_exception();
        }
        // A thrower that raised nothing would leave the pointer null; the test stops here in that
        // case, before DescribeError is called.
        QVERIFY(error);
        const app::ErrorDescription description = app::DescribeError(error);
        QCOMPARE(QString::fromStdString(description.kindName), kindName);
        // The description holds the message without an added full stop. That is left to the
        // functions that compose the final texts, each with its own rule.
        QCOMPARE(QByteArray::fromStdString(description.message), message);
    }

    // A memory shortage keeps its plain description, while other failures get a prefix saying that
    // the report could not be composed. In both cases the kind is that of the failure itself, as
    // DescribeError would name it.
    void reportFailure_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QByteArray>("message");

        QTest::newRow("failed allocation is out of memory")
            << Thrower([] { throw std::bad_alloc(); }) << "EOutOfMemory" << QByteArray("Out of memory");
        QTest::newRow("any other failure says what it was")
            << Thrower([] { throw std::length_error("basic_string::_M_create"); }) << "std::length_error"
            << QByteArray("The report could not be composed: basic_string::_M_create");
        QTest::newRow("an error of the program's own kinds")
            << Thrower([] { throw calc::Exception("Cannot open clipboard"); }) << "Exception"
            << QByteArray("The report could not be composed: Cannot open clipboard");
        QTest::newRow("not an exception class")
            << Thrower([] { throw 42; }) << "Exception"
            << QByteArray("The report could not be composed: Unknown exception of type int");
    }
    void reportFailure()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, kindName);
        QFETCH(QByteArray, message);
        const app::ErrorDescription description = app::DescribeReportFailure(Caught(thrower));
        QCOMPARE(QString::fromStdString(description.kindName), kindName);
        QCOMPARE(QByteArray::fromStdString(description.message), message);
    }

    // The expected text is the error in the box's wording, followed, if showing the box failed
    // too, by a sentence with that second failure. The original error comes first, so it is not
    // hidden by the later one.
    void unshownErrorText_data()
    {
        QTest::addColumn<Thrower>("error");
        // An empty Thrower in this column means that there is no failure of the box to add; Caught
        // turns it into a null pointer.
        QTest::addColumn<Thrower>("showFailure");
        QTest::addColumn<QByteArray>("text");

        const Thrower diskOnFire = [] { throw std::runtime_error("disk on fire"); };
        QTest::newRow("no failure of the box: the box's text")
            << diskOnFire << Thrower() << QByteArray("disk on fire.");
        QTest::newRow("the box ran out of memory: both, the first first")
            << diskOnFire << Thrower([] { throw std::bad_alloc(); })
            << QByteArray("disk on fire. The error box could not be shown: Out of memory.");
        QTest::newRow("the box failed otherwise: both")
            << Thrower([] { calc::Raise<calc::EZeroDivide>("Floating point division by zero"); })
            << Thrower([] { throw calc::Exception("Cannot open clipboard"); })
            << QByteArray("Floating point division by zero. The error box could not be shown: Cannot open clipboard.");
        // The first message ends in "!" (0x21) and gains nothing under the box's rule, while the
        // second ends in a letter and gains a full stop. Under the fatal report's rule the first
        // part would read "!.".
        QTest::newRow("each keeps its own full-stop rule")
            << Thrower([] { throw calc::Exception("edDB = \"\"!"); }) << Thrower([] { throw 42; })
            << QByteArray("edDB = \"\"! The error box could not be shown: Unknown exception of type int.");
    }
    void unshownErrorText()
    {
        QFETCH(Thrower, error);
        QFETCH(Thrower, showFailure);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(app::UnshownErrorText(Caught(error), Caught(showFailure))), text);
    }

    // The report is two lines, both ended by CR LF: the kind, module and offset, then the message
    // under the fatal report's full-stop rule.
    void fatalReportText_data()
    {
        QTest::addColumn<app::ErrorDescription>("error");
        QTest::addColumn<platform::CodeLocation>("where");
        QTest::addColumn<QByteArray>("expected");

        // The offset 0x1A2B0 has five hex digits, so three zeros bring it to the width of eight:
        // 0001A2B0.
        QTest::newRow("arithmetic fault in the program")
            << app::ErrorDescription{"EZeroDivide", "Floating point division by zero"}
            << platform::CodeLocation{"telescope-calc", 0x1A2B0}
            << QByteArray("Exception EZeroDivide in module telescope-calc at 0001A2B0.\r\n"
                          "Floating point division by zero.\r\n");
        QTest::newRow("offset in upper-case hex, padded to 8 digits")
            << app::ErrorDescription{"Exception", "x"} << platform::CodeLocation{"m", 0xab}
            << QByteArray("Exception Exception in module m at 000000AB.\r\nx.\r\n");
        // A 32-bit program has no offset as wide.
        if constexpr (sizeof(std::uintptr_t) > 4)
            QTest::newRow("offset wider than 8 digits keeps every digit")
                << app::ErrorDescription{"Exception", "x"}
                << platform::CodeLocation{"m", static_cast<std::uintptr_t>(0x123456789ULL)}
                << QByteArray("Exception Exception in module m at 123456789.\r\nx.\r\n");
        QTest::newRow("exclamation mark gains a full stop")
            << app::ErrorDescription{"Exception", "Stop!"} << platform::CodeLocation{"m", 0}
            << QByteArray("Exception Exception in module m at 00000000.\r\nStop!.\r\n");
        QTest::newRow("message with its full stop gets no second")
            << app::ErrorDescription{"EConvertError", "'' is not a valid floating point value."}
            << platform::CodeLocation{"libcalc.so", 0x10}
            << QByteArray("Exception EConvertError in module libcalc.so at 00000010.\r\n"
                          "'' is not a valid floating point value.\r\n");
        // The first CR LF ends the heading and the second ends the empty message line. No full
        // stop appears, since the rule adds none to an empty message.
        QTest::newRow("empty message: the line ends stay")
            << app::ErrorDescription{"EInvalidOp", ""} << platform::CodeLocation{"m", 1}
            << QByteArray("Exception EInvalidOp in module m at 00000001.\r\n\r\n");
        // The text is UTF-8: the module's name as the file is named, each 8-bit character of the
        // message as the character of its code.
        QTest::newRow("module named in Cyrillic keeps its name")
            << app::ErrorDescription{"EZeroDivide", "x"} << platform::CodeLocation{"Телескоп.exe", 0x10}
            << QByteArray("Exception EZeroDivide in module Телескоп.exe at 00000010.\r\nx.\r\n");
        // Byte 0xB5 is read as character U+00B5, which UTF-8 writes as C2 B5. The module name is
        // already UTF-8 and must not go through this step, or each of its Cyrillic letters would
        // become two characters. In these literals a digit or a letter from a to f right after
        // \xB5 would be read as part of the escape.
        QTest::newRow("8-bit character of the message as its character")
            << app::ErrorDescription{"Exception", "100\xB5"} << platform::CodeLocation{"m", 0}
            << QByteArray("Exception Exception in module m at 00000000.\r\n100\xC2\xB5.\r\n");
    }
    void fatalReportText()
    {
        QFETCH(app::ErrorDescription, error);
        QFETCH(platform::CodeLocation, where);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(app::FatalReportText(error, where)), expected);
    }

    // When the fatal report cannot be composed in full, the error's kind and message stay, and
    // what went wrong follows; 8-bit characters stay the characters of their codes.
    void fatalFallbackText_data()
    {
        QTest::addColumn<app::ErrorDescription>("error");
        QTest::addColumn<app::ErrorDescription>("failure");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("out of memory while composing: both")
            << app::ErrorDescription{"EZeroDivide", "Floating point division by zero"}
            << app::ErrorDescription{"EOutOfMemory", "Out of memory"}
            << QByteArray("Exception EZeroDivide.\r\nFloating point division by zero. Out of memory.\r\n");
        // The failure's kind, std::runtime_error, does not appear in the text; its message alone
        // is used. The message has the form that DescribeReportFailure gives to failures other
        // than a lack of memory.
        QTest::newRow("another failure says what it was")
            << app::ErrorDescription{"EConvertError", "'' is not a valid floating point value"}
            << app::ErrorDescription{"std::runtime_error", "The report could not be composed: no module"}
            << QByteArray("Exception EConvertError.\r\n'' is not a valid floating point value. "
                          "The report could not be composed: no module.\r\n");
        // "Stop!" gains a full stop and "done." already has one, so the rule is applied to each
        // message separately before a blank joins them.
        QTest::newRow("each message keeps the fatal report's full-stop rule")
            << app::ErrorDescription{"Exception", "Stop!"} << app::ErrorDescription{"E", "done."}
            << QByteArray("Exception Exception.\r\nStop!. done.\r\n");
        // The joining blank goes in only after a first message that has text; otherwise the line
        // would begin with a blank.
        QTest::newRow("empty message: the failure alone on its line")
            << app::ErrorDescription{"EInvalidOp", ""} << app::ErrorDescription{"EOutOfMemory", "Out of memory"}
            << QByteArray("Exception EInvalidOp.\r\nOut of memory.\r\n");
        // The kind is converted as well as the message: 0xC4 becomes C3 84 and 0xB5 becomes C2 B5.
        // Bytes copied unconverted would not be valid UTF-8 and would be shown as replacement
        // characters.
        QTest::newRow("8-bit characters as their characters, not replacement characters")
            << app::ErrorDescription{"E\xC4", "100\xB5"} << app::ErrorDescription{"EOutOfMemory", "Out of memory"}
            << QByteArray("Exception E\xC3\x84.\r\n100\xC2\xB5. Out of memory.\r\n");
    }
    void fatalFallbackText()
    {
        QFETCH(app::ErrorDescription, error);
        QFETCH(app::ErrorDescription, failure);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(app::FatalFallbackText(error, failure)), expected);
    }

    // Without widgets the error box's text goes to standard error under the title, in the encoding
    // the fatal report writes there: each 8-bit character as the character of its code, in UTF-8.
    void errorWithoutWidgetsGoesToStandardError_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("division by zero")
            << Thrower([] { calc::Raise<calc::EZeroDivide>("Floating point division by zero"); })
            << QByteArray("Расчет параметров телескопа: Floating point division by zero.\n");
        QTest::newRow("8-bit characters of the message in UTF-8")
            << Thrower([] { throw calc::EConvertError("'100\xB5' is not a valid floating point value"); })
            << QByteArray("Расчет параметров телескопа: '100\xC2\xB5' is not a valid floating point value.\n");
    }
    void errorWithoutWidgetsGoesToStandardError()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QByteArray, written);
        QVERIFY(QCoreApplication::instance() == nullptr); // no widgets: no box can be shown
        // The capture has to exist before ReportError runs, so that what is written to standard
        // error is there for Text() to return.
        testsupport::StandardErrorCapture capture;
        app::ReportError(Caught(thrower));
        // A platform that writes standard error in text mode turns LF into CR LF; folding it back
        // lets one expected value serve everywhere.
        QCOMPARE(QByteArray::fromStdString(capture.Text()).replace("\r\n", "\n"), written);
    }

    void fatalReportCut_data()
    {
        // "Exception E in module m at 00000000.\r\n" is 38 characters; the message adds its full
        // stop and the final CR LF 3 more.
        QTest::addColumn<int>("messageLength");
        QTest::addColumn<QByteArray>("expectedEnd");

        // 1023 - 41 gives 982 letters, and 38 + 982 + 3 = 1023, so the whole report just fits. One
        // letter more makes 1024, and the next row loses its LF.
        QTest::newRow("exactly 1023: nothing cut") << 1023 - 41 << QByteArray("x.\r\n");
        QTest::newRow("1024: the final LF goes") << 1024 - 41 << QByteArray("x.\r");
        // After the 38 characters of the heading there is room for 985 letters, so neither the
        // full stop nor the line end is reached.
        QTest::newRow("far longer: cut inside the message") << 5000 << QByteArray("xxxx");
    }
    void fatalReportCut()
    {
        QFETCH(int, messageLength);
        QFETCH(QByteArray, expectedEnd);
        const app::ErrorDescription error{"E", std::string(static_cast<std::size_t>(messageLength), 'x')};
        const std::string text = app::FatalReportText(error, {"m", 0});
        // The text is plain ASCII here, so its size in bytes equals its number of characters. All
        // three rows give 1023, the first because it is exactly that long.
        QCOMPARE(text.size(), std::size_t{1023});
        QVERIFY(QByteArray::fromStdString(text).startsWith("Exception E in module m at 00000000.\r\nxxx"));
        QVERIFY2(QByteArray::fromStdString(text).endsWith(expectedEnd), text.substr(text.size() - 8).c_str());
    }

    // The cut counts characters and never splits one: a name's character that needs two UTF-16
    // units (and four bytes) across the 1023rd place goes whole.
    void fatalReportCutKeepsCharactersWhole_data()
    {
        QTest::addColumn<QString>("moduleName");
        QTest::addColumn<QString>("expectedEnd");
        QTest::addColumn<int>("expectedCharacters");
        // "Exception E in module " is 22 characters: 1000 more reach place 1022, where the
        // telescope (U+1F52D) begins and would end at 1024.
        QTest::newRow("two-unit character across the cut goes whole")
            << QString(1000, QLatin1Char('x')) + QStringLiteral("🔭") << QString(5, QLatin1Char('x')) << 1022;
        // This letter is one UTF-16 unit but two bytes in UTF-8. 22 + 1001 letters make the 1023
        // units, which take 22 + 2002 = 2024 bytes, so a limit counted in bytes would cut far
        // earlier and fail this row.
        QTest::newRow("Cyrillic letters cut after the 1023rd")
            << QString(1100, QChar(0x0416)) << QString(5, QChar(0x0416)) << 1023;
    }
    void fatalReportCutKeepsCharactersWhole()
    {
        QFETCH(QString, moduleName);
        QFETCH(QString, expectedEnd);
        QFETCH(int, expectedCharacters);
        const std::string text = app::FatalReportText({"E", "m"}, {moduleName.toStdString(), 0});
        const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // A character cut in half would decode to U+FFFD and encode back to other bytes, so an
        // unchanged round trip shows that no partial character is left.
        QCOMPARE(decoded.toUtf8(), QByteArray::fromStdString(text)); // valid UTF-8 throughout
        // QString::size() counts UTF-16 units, the same measure as the limit, so the expected
        // numbers can be compared with 1023 directly.
        QCOMPARE(decoded.size(), expectedCharacters);
        QVERIFY(decoded.startsWith(QStringLiteral("Exception E in module ")));
        QVERIFY2(decoded.endsWith(expectedEnd), qPrintable(decoded.right(8)));
    }

    // The rows follow from cw and ch: side margins 2 x cw, top and bottom margins ch, space below
    // the text 10 x ch / 8, button height 14 x ch / 8. The button is 50 x cw / 4 wide, or the OK
    // caption plus 8 if that is more. The client area is as wide as the wider of text and button,
    // plus both side margins.
    void messageLayout_data()
    {
        QTest::addColumn<int>("cw");
        QTest::addColumn<int>("ch");
        QTest::addColumn<QSize>("textSize");
        QTest::addColumn<int>("okWidth");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QSize>("client");

        // cw 6, ch 13: margins 12 and 13, space 16.25 -> 16, button 22.75 -> 23 high, 75 wide.
        QTest::newRow("short text: the button sets the width")
            << 6 << 13 << QSize(60, 13) << 15 << QRect(12, 13, 60, 13) << QRect(12, 42, 75, 23)
            << QSize(99, 78);
        // The button's left edge is (324 - 75) / 2 = 124.5, taken down to 124, although the sizes
        // themselves round halves up.
        QTest::newRow("long text sets the width, button centred below it")
            << 6 << 13 << QSize(300, 39) << 15 << QRect(12, 13, 300, 39) << QRect(124, 68, 75, 23)
            << QSize(324, 104);
        // cw 5, ch 6: 62.5 -> 63 wide, 7.5 -> 8 space, 10.5 -> 11 high.
        QTest::newRow("halves round up")
            << 5 << 6 << QSize(10, 6) << 10 << QRect(10, 6, 10, 6) << QRect(10, 20, 63, 11)
            << QSize(83, 37);
        // By cw the button would be 50 x 2 / 4 = 25 wide, too narrow for the caption, so 40 + 8 =
        // 48 applies and the client becomes 4 + 48 + 4 = 56 wide.
        QTest::newRow("wide OK caption: its width plus 8")
            << 2 << 8 << QSize(20, 8) << 40 << QRect(4, 8, 20, 8) << QRect(4, 26, 48, 14)
            << QSize(56, 48);
        // The space is kept even without text: the button starts at 13 + 0 + 16 = 29, and the
        // client is 29 + 23 + 13 = 65 high.
        QTest::newRow("empty text: the button alone")
            << 6 << 13 << QSize(0, 0) << 15 << QRect(12, 13, 0, 0) << QRect(12, 29, 75, 23)
            << QSize(99, 65);
    }
    void messageLayout()
    {
        QFETCH(int, cw);
        QFETCH(int, ch);
        QFETCH(QSize, textSize);
        QFETCH(int, okWidth);
        QFETCH(QRect, text);
        QFETCH(QRect, button);
        QFETCH(QSize, client);
        const app::MessageLayout layout = app::ComputeMessageLayout(cw, ch, textSize, okWidth);
        QCOMPARE(layout.text, text);
        QCOMPARE(layout.button, button);
        QCOMPARE(layout.client, client);
    }

    void centredPosition_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");

        // (1920 - 201) / 2 = 859.5 drops to 859, and (1080 - 100) / 2 gives 490.
        QTest::newRow("centred on the primary screen") << QRect(0, 0, 1920, 1080) << QSize(201, 100)
                                                       << QPoint(859, 490);
        // Centring alone would give -100 and -50, putting the top left corner off the screen, so
        // both coordinates are raised to the screen's own.
        QTest::newRow("larger than the screen: raised to its corner")
            << QRect(0, 0, 800, 600) << QSize(1000, 700) << QPoint(0, 0);
        QTest::newRow("monitor to the right") << QRect(1920, 0, 1280, 1024) << QSize(200, 100)
                                              << QPoint(2460, 462);
        // -1280 + 540 = -740 and -200 + 462 = 262. Negative results are valid here: the lower
        // bound is the screen's corner, not zero, or the window would move to another monitor.
        QTest::newRow("monitor to the left, negative coordinates")
            << QRect(-1280, -200, 1280, 1024) << QSize(200, 100) << QPoint(-740, 262);
        // Centring gives -1280 - 110 = -1390, which is raised to the screen's left edge at -1280.
        // The height fits, so y stays centred at 462; each axis is bounded separately.
        QTest::newRow("too large on the left monitor: kept on it")
            << QRect(-1280, 0, 1280, 1024) << QSize(1500, 100) << QPoint(-1280, 462);
    }
    void centredPosition()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(app::CentredPosition(screen, size), expected);
    }
};

// This main creates no application object, which errorWithoutWidgetsGoesToStandardError checks for
// before it reports. A main that creates one, such as QTEST_MAIN, would make that test fail.
QTEST_APPLESS_MAIN(MessageTextsTest)
#include "tst_messagetexts.moc"
