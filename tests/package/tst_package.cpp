// The Debian package as a user gets it: the files it installs, the packages it depends on, and the
// desktop entry, AppStream metadata and icons that put the program into the desktop's menu. Every
// check reads the .deb that the package_build fixture has just made, unpacked into a temporary root.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// The shared file stem of the desktop entry, the metainfo and the icons. The tests also hold the
// desktop entry's Icon key and the metainfo id to it, so a change here has to be made in the
// packaged files as well.
const QString kAppId = QStringLiteral("org.telescopecalc.TelescopeCalculator");
const QString kProgram = QStringLiteral("telescope-calc");

// One row of the shipped-file table. Path and mode are compared as plain text with the columns of
// the dpkg-deb listing, so both must be spelled exactly as that tool prints them.
struct ShippedFile {
    // Serves as the QTest row name, so it is what a failed run shows.
    const char *what;
    QString path; // as dpkg-deb lists it
    const char *mode;
};

// Every regular file the package installs; anything else (a static library, a header, a stray
// build file) is a packaging fault.
const QList<ShippedFile> kShippedFiles = {
    {"program", "./usr/bin/" + kProgram, "-rwxr-xr-x"},
    {"desktop entry", "./usr/share/applications/" + kAppId + ".desktop", "-rw-r--r--"},
    {"AppStream metadata", "./usr/share/metainfo/" + kAppId + ".metainfo.xml", "-rw-r--r--"},
    {"32 x 32 icon", "./usr/share/icons/hicolor/32x32/apps/" + kAppId + ".png", "-rw-r--r--"},
    {"48 x 48 icon", "./usr/share/icons/hicolor/48x48/apps/" + kAppId + ".png", "-rw-r--r--"},
    {"64 x 64 icon", "./usr/share/icons/hicolor/64x64/apps/" + kAppId + ".png", "-rw-r--r--"},
    {"128 x 128 icon", "./usr/share/icons/hicolor/128x128/apps/" + kAppId + ".png", "-rw-r--r--"},
    {"256 x 256 icon", "./usr/share/icons/hicolor/256x256/apps/" + kAppId + ".png", "-rw-r--r--"},
    {"scalable icon", "./usr/share/icons/hicolor/scalable/apps/" + kAppId + ".svg", "-rw-r--r--"},
    {"copyright", "./usr/share/doc/" + kProgram + "/copyright", "-rw-r--r--"},
    {"changelog, compressed", "./usr/share/doc/" + kProgram + "/changelog.gz", "-rw-r--r--"},
    {"manual page, compressed", "./usr/share/man/man1/" + kProgram + ".1.gz", "-rw-r--r--"},
};

// The listing columns that are checked for one file; its path is the key in m_listing.
struct Listed {
    QString mode;
    QString owner;
};

// What a finished program left behind. The starting exit code of -1 lies outside the 0 to 255 that
// a program can return itself, so callers can tell "did not run to its end" from an ordinary
// failure.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end; a program that cannot be started reports exit code -1.
Run RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    // The limit is 180000 ms, three minutes. A program that runs past it comes back like one that
    // never started: exit code -1 and both outputs empty.
    if (!process.waitForStarted() || !process.waitForFinished(180000))
        return run;
    // After a crash exitCode() means nothing, so a crash is turned into -1 too.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// "Field: value" lines; a line that starts with a space continues the field before it.
QMap<QString, QString> ParseControl(const QString &text)
{
    // `last` remembers the field that a continuation line belongs to. It is empty until the first
    // field is seen, so an indented line before that is not attached to anything.
    QMap<QString, QString> fields;
    QString last;
    for (const QString &line : text.split('\n')) {
        // This test has to come before the search for a colon: a wrapped description line may hold
        // a colon itself and would otherwise be taken for a new field.
        if (line.startsWith(' ') && !last.isEmpty()) {
            // The line break and the leading space are kept: "Description: Short" followed by "
            // More text" gives "Short\n More text". The Description pattern in control_data counts
            // on that shape.
            fields[last] += '\n' + line;
        } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
            // A colon at 0 (no name) or -1 (no colon, as in the empty piece after the last line
            // break) never gets here. Only the first colon splits, so the value may hold others.
            last = line.left(colon);
            fields[last] = line.mid(colon + 1).trimmed();
        }
    }
    return fields;
}

// Package names of a Depends field, each with its version constraint ("" when it has none).
// Alternatives ("a | b") count as declaring each of them.
QMap<QString, QString> ParseDepends(const QString &field)
{
    // Capture 1 is the name, capture 2 the text inside the parentheses; an architecture suffix
    // such as ":any" is matched but dropped. So " libfoo:any (>= 1.2)" gives "libfoo" and ">=
    // 1.2".
    static const QRegularExpression item(QStringLiteral(R"(^\s*([a-z0-9][a-z0-9+.-]*)(?::\S+)?\s*(?:\(([^)]*)\))?\s*$)"));
    QMap<QString, QString> packages;
    for (const QString &group : field.split(',', Qt::SkipEmptyParts)) {
        for (const QString &alternative : group.split('|')) {
            const QRegularExpressionMatch match = item.match(alternative);
            // Text that does not fit the pattern is kept under an "<unparsed: ...>" key rather
            // than dropped, so it shows up as an odd name when whole maps are compared.
            if (match.hasMatch())
                packages.insert(match.captured(1), match.captured(2).simplified());
            else
                packages.insert(QStringLiteral("<unparsed: %1>").arg(alternative.trimmed()), QString());
        }
    }
    return packages;
}

// The keys of the [Desktop Entry] group.
QMap<QString, QString> ParseDesktopEntry(const QString &text)
{
    QMap<QString, QString> keys;
    // Keys count only while this is set, so lines before the first group header are ignored.
    bool inEntry = false;
    for (const QString &line : text.split('\n')) {
        if (line.startsWith('[')) {
            // Each header sets the flag anew, so a later group, such as an action with its own
            // Name and Exec, cannot overwrite the main entry's keys.
            inEntry = line.trimmed() == QLatin1String("[Desktop Entry]");
        } else if (const qsizetype equals = line.indexOf('='); inEntry && equals > 0 && !line.startsWith('#')) {
            // The split is at the first equals sign, so a value may contain more of them. A
            // translated key keeps its language: "Name[ru]=X" is stored under "Name[ru]".
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return keys;
}

// A field whose element is not found stays empty. metainfoAgrees demands a non-empty expected
// value, so a missing element fails there as a mismatch.
struct Metainfo {
    QString id, name, russianName, launchable, binary, firstRelease, projectLicense;
};

// The component's own id and names (children of <component>), its launchable, binary and first
// listed release, which is the newest.
Metainfo ParseMetainfo(const QByteArray &xml)
{
    Metainfo info;
    QXmlStreamReader reader(xml);
    // Counts the open elements: the root is at depth 1 and its direct children at depth 2.
    int depth = 0;
    // atEnd() also becomes true on a parse error, so malformed XML ends the loop and leaves the
    // fields read up to that point.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            --depth;
        if (!reader.isStartElement())
            continue;
        ++depth;
        const QStringView element = reader.name();
        const QString lang = reader.attributes().value(QStringLiteral("xml:lang")).toString();
        // Points at the field that takes this element's text, and stays null for elements that are
        // skipped or, like release, read from an attribute.
        QString *target = nullptr;
        // The depth test keeps out elements of the same name further down, such as a developer's
        // <name>. launchable and binary are taken at any depth, since binary sits inside another
        // element.
        if (depth == 2 && element == u"id")
            target = &info.id;
        else if (depth == 2 && element == u"name" && lang.isEmpty())
            target = &info.name;
        else if (depth == 2 && element == u"name" && lang == u"ru")
            target = &info.russianName;
        else if (element == u"launchable")
            target = &info.launchable;
        else if (element == u"binary")
            target = &info.binary;
        else if (depth == 2 && element == u"project_license")
            target = &info.projectLicense;
        else if (element == u"release" && info.firstRelease.isEmpty())
            info.firstRelease = reader.attributes().value(QStringLiteral("version")).toString();
        if (target) {
            *target = reader.readElementText(); // consumes the end element too
            // The loop will not see the end element that was just consumed, so it is counted here.
            // After <id> at depth 2 this returns to 1; without it the next sibling would count as
            // 3 and fail the depth tests.
            --depth;
        }
    }
    return info;
}

// Bit depth and colour type from a PNG's header chunk, which always comes first.
std::pair<int, int> PngDepthAndColourType(const QByteArray &png)
{
    // The offsets add up as 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each
    // for width and height. That puts the bit depth at byte 24 and the colour type at 25, hence
    // the minimum of 26 bytes, which is tested before any byte is read.
    if (png.size() < 26 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR")
        return {-1, -1};
    // The cast to quint8 keeps a byte above 127 from turning negative where char is signed.
    return {quint8(png[24]), quint8(png[25])};
}

// A file that cannot be opened gives the same empty array as an empty file. Callers notice it
// through their own checks: the image is null, the XML has no root element, the expected text is
// not there.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// initTestCase fills the members once and the tests then read them. Qt Test calls it before any
// _data function, so those may use the members as well, and when it fails the tests do not run.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_deb;
    // Keyed by the path as dpkg-deb prints it, with the leading "./".
    QMap<QString, Listed> m_listing; // regular files only
    QMap<QString, QString> m_control;
    QMap<QString, QString> m_desktop;
    Metainfo m_metainfo;

    // Turns a listed path into one under the unpacked root. It cuts two characters, so the
    // argument must start with "./": "./usr/bin/x" becomes "usr/bin/x" below m_root, since
    // QTemporaryDir::filePath wants a relative name.
    QString Installed(const QString &listedPath) const { return m_root.filePath(listedPath.mid(2)); }

private slots:
    // The order matters: the package is found, then listed and its control fields read, then
    // unpacked, and only after that can the desktop entry and metainfo be read from the root.
    void initTestCase()
    {
        const QFileInfoList debs =
            QDir(QStringLiteral(PACKAGE_DIR)).entryInfoList({QStringLiteral("*.deb")}, QDir::Files);
        // Exactly one package is demanded, so a leftover from an earlier build makes the run fail
        // instead of being tested in place of the new one.
        QVERIFY2(debs.size() == 1, qPrintable("expected the one package built by package_build in " PACKAGE_DIR));
        m_deb = debs.first().absoluteFilePath();
        QVERIFY(m_root.isValid());

        const Run contents = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
        QVERIFY2(contents.exitCode == 0, qPrintable("dpkg-deb --contents: " + contents.err));
        for (const QString &line : contents.out.split('\n', Qt::SkipEmptyParts)) {
            // "-rwxr-xr-x root/root 14720 2026-12-15 06:03 ./usr/bin/telescope-calc"
            const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
            // Six columns are needed: mode, owner, size, date, time and path. The path is joined
            // from the sixth onward, because a file name may contain a space.
            QVERIFY2(columns.size() >= 6, qPrintable("unexpected listing line: " + line));
            // Directories are the only entries dropped. A symbolic link has a mode starting with
            // "l" and is listed as "path -> target", so it would turn up in nothingElseIsShipped.
            if (!columns[0].startsWith('d'))
                m_listing.insert(columns.mid(5).join(' '), {columns[0], columns[1]});
        }

        // With no field names given, dpkg-deb prints the whole control record, continuation lines
        // included, which is the form ParseControl reads.
        const Run control = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb});
        QVERIFY2(control.exitCode == 0, qPrintable("dpkg-deb --field: " + control.err));
        m_control = ParseControl(control.out);

        const Run extract = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_deb, m_root.path()});
        QVERIFY2(extract.exitCode == 0, qPrintable("dpkg-deb --extract: " + extract.err));
        m_desktop = ParseDesktopEntry(QString::fromUtf8(
            ReadAll(m_root.filePath("usr/share/applications/" + kAppId + ".desktop"))));
        m_metainfo = ParseMetainfo(ReadAll(m_root.filePath("usr/share/metainfo/" + kAppId + ".metainfo.xml")));
    }

    void shippedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mode");
        for (const ShippedFile &file : kShippedFiles)
            QTest::newRow(file.what) << file.path << file.mode;
    }

    void shippedFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, mode);
        // This has to come first: m_listing[path] on a missing key would insert an empty entry
        // into the shared map. QVERIFY2 leaves the function on failure, so the lookups below find
        // a real entry.
        QVERIFY2(m_listing.contains(path), qPrintable(path + " is not in the package"));
        QCOMPARE(m_listing[path].mode, mode);
        QCOMPARE(m_listing[path].owner, QStringLiteral("root/root"));
    }

    void nothingElseIsShipped()
    {
        // Starts from all listed paths and strikes out the expected ones; whatever remains is
        // extra. A missing file goes unnoticed here and is caught by shippedFiles.
        QStringList extra = m_listing.keys();
        for (const ShippedFile &file : kShippedFiles)
            extra.removeAll(file.path);
        QVERIFY2(extra.isEmpty(), qPrintable("unexpected files: " + extra.join(", ")));
    }

    void control_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");

        QTest::newRow("package name") << "Package" << "telescope-calc";
        // Escaped because the value is used as a pattern: an unescaped "1.2" would also accept
        // "1x2".
        QTest::newRow("version of the project") << "Version" << QRegularExpression::escape(PACKAGE_VERSION);
        QTest::newRow("built for the build's processor") << "Architecture" << PACKAGE_ARCHITECTURE;
        QTest::newRow("maintainer as name and address") << "Maintainer" << R"([^<>]+ <[^<>@\s]+@[^<>@\s]+>)";
        // A non-blank summary, then at least one continuation line of a space and 1 to 79
        // characters, so no line of the long description is wider than 80 with its space.
        QTest::newRow("summary line then wrapped long description")
            << "Description" << R"(\S[^\n]*(\n [^\n]{1,79})+)";
        QTest::newRow("menu section") << "Section" << "science";
    }

    void control()
    {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        // An empty pattern would match the empty value of a missing field, so an empty build macro
        // could otherwise let the row pass.
        QVERIFY(!pattern.isEmpty());
        // Anchored at both ends, so the pattern has to cover the whole value and not just a part
        // of it.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
        QVERIFY2(whole.match(m_control.value(field)).hasMatch(),
                 qPrintable(field + ": \"" + m_control.value(field) + "\" does not match " + pattern));
    }

    // All three parts of the name come from the package's control fields, so the file is held to
    // its own contents. Fields "foo", "1.2" and "amd64" would ask for "foo_1.2_amd64.deb".
    void fileNameFollowsDebianConvention()
    {
        // apt-get install ./telescope-calc_*.deb relies on this name.
        const QString expected = QStringLiteral("%1_%2_%3.deb")
                                     .arg(m_control.value("Package"), m_control.value("Version"),
                                          m_control.value("Architecture"));
        QCOMPARE(QFileInfo(m_deb).fileName(), expected);
    }

    void depends_data()
    {
        QTest::addColumn<QString>("package");
        // Matched against the whole text between the parentheses. ">= 6\..*" accepts ">= 6.1" but
        // not ">= 60.1" or an absent constraint; ">= .+" demands some lower bound; ".*" also
        // accepts none at all.
        QTest::addColumn<QString>("constraint"); // a pattern for the version constraint

        QTest::newRow("Qt 6 widgets") << "libqt6widgets6" << R"(>= 6\..*)";
        QTest::newRow("Qt 6 core") << "libqt6core6" << R"(>= 6\..*)";
        QTest::newRow("C++ run-time") << "libstdc++6" << ">= .+";
        QTest::newRow("C library") << "libc6" << ">= .+";
        QTest::newRow("Tahoma from the Wine fonts") << "fonts-wine" << ".*";
    }

    void depends()
    {
        QFETCH(QString, package);
        QFETCH(QString, constraint);
        const QMap<QString, QString> declared = ParseDepends(m_control.value("Depends"));
        QVERIFY2(declared.contains(package), qPrintable(package + " missing from Depends: " + m_control.value("Depends")));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(constraint)).match(declared[package]).hasMatch(),
                 qPrintable(package + " (" + declared[package] + ") does not match " + constraint));
    }

    // Whatever the program links, directly, has to come from a declared package, or apt would
    // leave it out on a fresh machine.
    void everyLinkedLibraryIsDeclared()
    {
        // The NEEDED entries that readelf prints are the libraries the program itself links. ldd
        // also lists the libraries of those libraries, so below it serves only to turn a name into
        // a path.
        const QString program = Installed("./usr/bin/" + kProgram);
        const Run dynamic = RunProgram(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), program});
        // -1 is RunProgram's sign that the tool did not run, which skips the test; a readelf that
        // ran and failed is caught by the next check.
        if (dynamic.exitCode == -1)
            QSKIP("readelf (binutils) is not installed");
        QCOMPARE(dynamic.exitCode, 0);
        QVERIFY2(!dynamic.out.contains(QLatin1String("RPATH")) && !dynamic.out.contains(QLatin1String("RUNPATH")),
                 "the installed program carries a library search path of its own");
#ifdef PACKAGE_TARGET_ROOT
        // Built for another processor: the libraries are the target's, unpacked in its root with no
        // dpkg database. Each must be there, and its package is known by the same library's package
        // on this machine, the names being the same on every Debian architecture.
        const QMap<QString, QString> declaredNames = ParseDepends(m_control.value("Depends"));
        // Takes the name between the square brackets: "(NEEDED) Shared library: [libfoo.so.1]"
        // gives "libfoo.so.1". The dot does not match a line break, so each match stays within one
        // line.
        static const QRegularExpression neededName(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
        int linked = 0;
        for (auto it = neededName.globalMatch(dynamic.out); it.hasNext(); ++linked) {
            const QString library = it.next().captured(1);
            bool inRoot = false;
            // Both spellings are tried, since a library may be found under /lib or under /usr/lib.
            for (const char *folder : {"/lib/", "/usr/lib/"})
                inRoot = inRoot || QFileInfo::exists(QStringLiteral(PACKAGE_TARGET_ROOT) + folder +
                                                     PACKAGE_TARGET_MULTIARCH "/" + library);
            QVERIFY2(inRoot, qPrintable(library + " is not among the target's libraries in " PACKAGE_TARGET_ROOT));
            QString owner;
            for (const char *folder : {"/lib/", "/usr/lib/"}) {
                const Run search = RunProgram(QStringLiteral("dpkg"), {QStringLiteral("--search"),
                                              folder + QStringLiteral(PACKAGE_HOST_MULTIARCH "/") + library});
                // dpkg answers "libfoo1:amd64: /usr/lib/...", and the part before the first colon
                // is the bare package name, the same form as the keys from ParseDepends. The first
                // folder with an answer wins.
                if (search.exitCode == 0 && owner.isEmpty())
                    owner = search.out.section(':', 0, 0).trimmed();
            }
            QVERIFY2(!owner.isEmpty(), qPrintable("no package of this machine owns " + library));
            QVERIFY2(declaredNames.contains(owner),
                     qPrintable(library + " comes from " + owner + ", which Depends does not name"));
        }
        // With no NEEDED line found the loop would check nothing and the test would pass, so the
        // count must be above zero.
        QVERIFY2(linked > 0, "the program links no shared library, which cannot be right for a Qt program");
        // The checks below use ldd, which relies on this machine's loader and cannot resolve a
        // program for another processor.
        return;
#endif
        const Run ldd = RunProgram(QStringLiteral("ldd"), {program});
        QCOMPARE(ldd.exitCode, 0);
        // Checked apart from the exit code, since ldd reports a missing library in its text and
        // need not fail because of it.
        QVERIFY2(!ldd.out.contains(QLatin1String("not found")), qPrintable(ldd.out));

        const QMap<QString, QString> declared = ParseDepends(m_control.value("Depends"));
        static const QRegularExpression neededLine(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
        // Multiline mode lets ^ match at each line of the ldd output. "libfoo.so.1 =>
        // /lib/libfoo.so.1 (0x...)" gives the name and the path; lines without an arrow are passed
        // over.
        static const QRegularExpression resolvedLine(QStringLiteral(R"(^\s*(\S+) => (\S+))"),
                                                     QRegularExpression::MultilineOption);
        QMap<QString, QString> resolved;
        for (auto it = resolvedLine.globalMatch(ldd.out); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            resolved.insert(m.captured(1), m.captured(2));
        }
        int checked = 0;
        for (auto it = neededLine.globalMatch(dynamic.out); it.hasNext(); ++checked) {
            const QString library = it.next().captured(1);
            QVERIFY2(resolved.contains(library), qPrintable(library + " is not resolved by ldd"));
            // dpkg knows a file by the path its package installed it at, which under the merged
            // /usr may be either spelling.
            const QString path = resolved[library];
            // Symbolic links are followed here, both those of a merged /usr and a link from the
            // library's short name to its real file, so this can differ from `path` in folder and
            // in file name.
            const QString canonical = QFileInfo(path).canonicalFilePath();
            QString owner;
            // Tries the path as ldd gave it, then the resolved one, then the resolved one without
            // /usr. For "/lib/libfoo.so.1" resolving to "/usr/lib/libfoo.so.1.5" the third is
            // "/lib/libfoo.so.1.5". The search stops at the first path dpkg knows.
            for (const QString &candidate : {path, canonical, QString(canonical).remove(QRegularExpression("^/usr"))}) {
                const Run search = RunProgram(QStringLiteral("dpkg"), {QStringLiteral("--search"), candidate});
                if (search.exitCode == 0) {
                    owner = search.out.section(':', 0, 0).trimmed();
                    break;
                }
            }
            QVERIFY2(!owner.isEmpty(), qPrintable("no package owns " + path));
            QVERIFY2(declared.contains(owner),
                     qPrintable(library + " comes from " + owner + ", which Depends does not name"));
        }
        QVERIFY2(checked > 0, "the program links no shared library, which cannot be right for a Qt program");
    }

    // The x86-64 package's Depends comes from dpkg-shlibdeps; a package for another processor
    // declares the same list from cmake/Packaging.cmake, which must follow what dpkg-shlibdeps finds.
    void dependsAsPackagedForOtherProcessors()
    {
#ifdef PACKAGE_TARGET_ROOT
        QSKIP("dpkg-shlibdeps runs for the x86-64 package; this package declares the list it is held to");
#else
        const QMap<QString, QString> declared = ParseDepends(m_control.value("Depends"));
        // The macro is written like a Depends field and read by the same parser, so order and
        // spacing do not matter while each version constraint does.
        QMap<QString, QString> expected = ParseDepends(QStringLiteral(PACKAGE_LINKED_PACKAGES));
        // The font package is not a linked library, so it is added by hand. Its empty constraint
        // means that Depends must name it without a version.
        expected.insert(QStringLiteral("fonts-wine"), QString());
        // Equal maps mean the same names with the same constraints, so a dependency too many fails
        // just like a missing one.
        QCOMPARE(declared, expected);
#endif
    }

    // Debian's changelog, whose newest entry names the package's version and its maintainer.
    void changelogNamesThisVersion()
    {
        // Unpacks to standard output, so the file in the temporary root stays as it was installed.
        const Run changelog = RunProgram(QStringLiteral("gzip"), {QStringLiteral("--decompress"), QStringLiteral("--stdout"),
                                                                  Installed("./usr/share/doc/" + kProgram + "/changelog.gz")});
        QCOMPARE(changelog.exitCode, 0);
        const QStringList lines = changelog.out.split('\n');
        QVERIFY(!lines.isEmpty());
        // The whole first line is compared, so distribution and urgency are fixed as well as the
        // version.
        QCOMPARE(lines.first(), QStringLiteral("telescope-calc (" PACKAGE_VERSION ") unstable; urgency=medium"));
        const QStringList signatures = lines.filter(QRegularExpression(QStringLiteral("^ -- ")));
        QVERIFY(!signatures.isEmpty());
        // filter() keeps the order of the file, so the first signature is that of the newest
        // entry. The two spaces that separate maintainer and date are part of the prefix, which
        // makes the address match up to its end.
        QVERIFY2(signatures.first().startsWith(" -- " + m_control.value("Maintainer") + "  "),
                 qPrintable(signatures.first()));
    }

    // lintian, Debian's own check of a package: not one error or warning (its notes on hardening
    // and the like are informational).
    void lintianFindsNothing()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian is not installed (scripts/install-deps.sh installs it)");
        const Run run = RunProgram(QStringLiteral("lintian"), {m_deb});
        // lintian starts a line with "E: " for an error and "W: " for a warning. The findings are
        // checked before the exit code so that a failure shows their text and not just a number.
        const QStringList findings =
            (run.out + run.err).split('\n').filter(QRegularExpression(QStringLiteral("^[EW]: ")));
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join('\n')));
        QCOMPARE(run.exitCode, 0);
    }

    void validators_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("listedPath");

        QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList()
                                       << "./usr/share/applications/" + kAppId + ".desktop";
        // --no-net keeps appstreamcli from looking up the links in the metadata, so the result
        // does not depend on a network.
        QTest::newRow("AppStream metadata, offline")
            << "appstreamcli" << QStringList{"validate", "--no-net"}
            << "./usr/share/metainfo/" + kAppId + ".metainfo.xml";
    }

    void validators()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, listedPath);
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + " is not installed (scripts/install-deps.sh installs it)"));
        // The file goes last, after the tool's options. The append changes only the local copy
        // that QFETCH made, not the row's data.
        const Run run = RunProgram(tool, arguments << Installed(listedPath));
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        // desktop-file-validate exits 0 on warnings too; only hints are tolerated.
        const QString report = run.out + run.err;
        QVERIFY2(!report.contains(QLatin1String("error:")) && !report.contains(QLatin1String("warning:")),
                 qPrintable(report));
    }

    void desktopEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pattern");

        // Escapes the text so that it is matched literally; the dots in the application id would
        // otherwise accept any character.
        const auto exactly = [](const QString &text) { return QRegularExpression::escape(text); };
        QTest::newRow("an application") << "Type" << exactly("Application");
        QTest::newRow("English name") << "Name" << exactly("Telescope Calculator");
        QTest::newRow("Russian name is the window title") << "Name[ru]" << exactly("Расчет параметров телескопа");
        QTest::newRow("a tooltip text") << "Comment" << ".{10,}";
        QTest::newRow("starts the program with no arguments") << "Exec" << exactly(kProgram);
        QTest::newRow("icon named by the application id") << "Icon" << exactly(kAppId);
        QTest::newRow("no terminal") << "Terminal" << exactly("false");
        QTest::newRow("menu categories") << "Categories" << exactly("Education;Science;Astronomy;");
    }

    void desktopEntry()
    {
        QFETCH(QString, key);
        QFETCH(QString, pattern);
        // Tested separately so that a missing key is reported as missing rather than as an empty
        // value that does not match.
        QVERIFY2(m_desktop.contains(key), qPrintable(key + " is missing"));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(m_desktop[key]).hasMatch(),
                 qPrintable(key + "=" + m_desktop[key] + " does not match " + pattern));
    }

    // The menu entry must lead to files that the package itself installs.
    void desktopEntryPointsAtShippedFiles()
    {
        // Only the first word of Exec is used, so arguments would not disturb the lookup. The name
        // is joined to usr/bin and therefore has to be a bare program name, not a path.
        const QFileInfo program(m_root.filePath("usr/bin/" + m_desktop.value("Exec").section(' ', 0, 0)));
        // The execute permission seen here is the one dpkg-deb restored from the package when it
        // unpacked it.
        QVERIFY2(program.isFile() && program.isExecutable(), qPrintable(program.filePath()));
        const QString icon = m_desktop.value("Icon");
        QVERIFY(QFileInfo::exists(m_root.filePath("usr/share/icons/hicolor/32x32/apps/" + icon + ".png")));
        QVERIFY(QFileInfo::exists(m_root.filePath("usr/share/icons/hicolor/scalable/apps/" + icon + ".svg")));
    }

    void metainfoAgrees_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        QTest::newRow("id is the application id") << m_metainfo.id << kAppId;
        QTest::newRow("launches the shipped desktop entry") << m_metainfo.launchable << kAppId + ".desktop";
        // Compared with the whole Exec value, which works because desktopEntry requires Exec to be
        // the program name alone.
        QTest::newRow("provides the shipped program") << m_metainfo.binary << m_desktop.value("Exec");
        QTest::newRow("English name as in the menu") << m_metainfo.name << m_desktop.value("Name");
        QTest::newRow("Russian name as in the menu") << m_metainfo.russianName << m_desktop.value("Name[ru]");
        QTest::newRow("newest release is the package version") << m_metainfo.firstRelease << PACKAGE_VERSION;
        QTest::newRow("licence as in the copyright file") << m_metainfo.projectLicense
                                                          << QStringLiteral("GPL-3.0-or-later");
    }

    // Debian's machine-readable form: every file under one licence, whose text the system carries.
    void copyrightFile()
    {
        // An unreadable file gives an empty text and fails the first check. The line breaks inside
        // the searched texts tie them to line starts, so "Files: *" in the middle of a sentence
        // would not count.
        const QString text = QString::fromUtf8(ReadAll(m_root.filePath("usr/share/doc/" + kProgram + "/copyright")));
        QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(text.contains("\nFiles: *\n"));
        QVERIFY(text.contains("\nLicense: GPL-3+\n"));
        QVERIFY(text.contains("either version 3 of the License, or\n (at your option) any later version."));
        QVERIFY(text.contains("\"/usr/share/common-licenses/GPL-3\""));
    }

    void metainfoAgrees()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        // Some expected values come from the desktop entry. Were a name missing from both files,
        // empty would equal empty and the row would pass.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(actual, expected);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("listedPath");
        QTest::addColumn<int>("size");
        // True for the 32 x 32 icon alone; the larger ones may use any PNG colour format.
        QTest::addColumn<bool>("sixteenColours");

        for (int size : {32, 48, 64, 128, 256}) {
            const QString name = QStringLiteral("%1 x %1").arg(size);
            QTest::newRow(qPrintable(name)) << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)
                                            << size << (size == 32);
        }
    }

    void icons()
    {
        QFETCH(QString, listedPath);
        QFETCH(int, size);
        QFETCH(bool, sixteenColours);

        // The raw bytes are kept beside the decoded image because PngDepthAndColourType reads the
        // file's own header.
        const QByteArray png = ReadAll(Installed(listedPath));
        // Naming the format means that a file of another kind under a .png name does not load.
        const QImage image = QImage::fromData(png, "PNG");
        QVERIFY2(!image.isNull(), qPrintable(listedPath + " does not load as a PNG"));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        // The background is transparent: the picture leaves the corners free.
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // Something is drawn: at least an eighth of the pixels are opaque.
        qsizetype opaque = 0;
        // Only an alpha of 255 counts, so half-transparent edge pixels do not help to reach the
        // limit.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        // Multiplying by 8 avoids a rounded division. At 32 x 32 there are 1024 pixels, so 128
        // opaque ones are just enough: 128 * 8 = 1024.
        QVERIFY2(opaque * 8 >= qsizetype(size) * size, qPrintable(QString::number(opaque) + " opaque pixels"));

        if (sixteenColours) {
            // A 4-bit palette image: at most 16 entries, the transparent one among them, and every
            // pixel either fully transparent or fully opaque.
            const auto [depth, colourType] = PngDepthAndColourType(png);
            // Taken from the file header because QImage has no 4-bit format and loads such a
            // picture as Indexed8, which no longer tells the depth.
            QCOMPARE(depth, 4);
            // In a PNG header colour type 3 means palette indexes.
            QCOMPARE(colourType, 3);
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            QVERIFY(image.colorCount() <= 16);
            // Each pixel of an indexed image takes its colour from this table, so checking the
            // entries covers every pixel.
            for (const QRgb colour : image.colorTable())
                QVERIFY2(qAlpha(colour) == 0 || qAlpha(colour) == 255, qPrintable(QString::number(colour, 16)));
        }
    }

    void scalableIconIsSvg()
    {
        // A missing or empty file has no root element, so the first check below fails.
        QXmlStreamReader reader(ReadAll(m_root.filePath("usr/share/icons/hicolor/scalable/apps/" + kAppId + ".svg")));
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name().toString(), QStringLiteral("svg"));
        QCOMPARE(reader.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
        // The reader finds errors only as it advances, so the rest of the file is read through
        // before hasError() can speak for the whole document.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    }
};

// Runs without a GUI application object, so no display is needed; loading a QImage and inspecting
// its pixels works without one.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
