// The end of the session on Linux arrives as SIGTERM or SIGHUP, which the watcher turns into the end
// of the main loop through a pipe of its own. When the pipe cannot be made, the program says so on
// standard error at start-up instead of going on deaf to the session's end.
#include "StandardErrorCapture.h"
#include "SystemNotices.h"

#include <QCoreApplication>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

class SignalWatchTest : public QObject {
    Q_OBJECT

private slots:
    void cannotWatchIsSaid_data()
    {
        QTest::addColumn<bool>("descriptorsLeft");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("descriptors left: the watch is silent") << true << QByteArray();
        QTest::newRow("no descriptor left: one line says so")
            << false << QByteArray("tst_signalwatch: cannot watch for SIGTERM and SIGHUP: Too many open files\n");
    }
    void cannotWatchIsSaid()
    {
        QFETCH(bool, descriptorsLeft);
        QFETCH(QByteArray, written);

        testsupport::StandardErrorCapture capture;
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        std::vector<int> taken; // every descriptor below the lowered limit, so that none is left
        int whyNoMore = EMFILE;
        if (!descriptorsLeft) {
            // Copies of a descriptor of the test's own: standard input may be closed by whoever
            // runs the test.
            const int own = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(own >= 0);
            taken.push_back(own);
            rlimit lowered = saved;
            lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
            for (int fd; (fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0)) >= 0;)
                taken.push_back(fd);
            whyNoMore = errno;
        }
        {
            platform::SystemNoticeWatcher watcher([] {});
        }
        for (int fd : taken)
            ::close(fd);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
        QVERIFY2(whyNoMore == EMFILE, "the copies stopped for another reason than the limit");
        QCOMPARE(QByteArray::fromStdString(capture.Text()), written);
    }
};

QTEST_GUILESS_MAIN(SignalWatchTest)
#include "tst_signalwatch.moc"
