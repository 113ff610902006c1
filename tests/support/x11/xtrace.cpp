/*
 * Runs xtrace as a proxy X display in front of the test's display, then reads back the requests it
 * logs. start takes a free display number by creating its lock file, launches xtrace on that
 * number with a log in a temporary folder, and waits for the socket to appear. stop ends xtrace
 * and removes the socket and the lock. through points a child's DISPLAY at the proxy. mark records
 * the log's size so that sinceMark and totalSinceMark parse only later lines, while waitUntilQuiet
 * polls the size until it stops growing.
 */
#include "xtrace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>

namespace volmik
{

XTrace::~XTrace()
{
    // Ending xtrace here means the process, socket and lock go with the object, even when a test
    // returns early.
    stop();
}

Outcome XTrace::start(int patience)
{
    const QString xtrace = QStandardPaths::findExecutable(QStringLiteral("xtrace"));
    ENSURE(!xtrace.isEmpty(), QStringLiteral("xtrace is missing: run tools/deps"));
    ENSURE(files_.isValid(), QStringLiteral("no temporary folder for xtrace's log"));
    // A number that neither a running server nor xvfb-run -a, which skips locked numbers, takes.
    for (int n = 200; n < 400 && display_.isEmpty(); ++n) {
        // An existing socket means a server already listens on that number, so the number is
        // skipped without touching its lock.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        lock_.setFileName(QStringLiteral("/tmp/.X%1-lock").arg(n));
        // NewOnly makes the open fail when the file already exists, so two callers cannot both
        // take one number.
        if (!lock_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A lock whose process has gone is stale, as an X server takes it.
            if (lock_.open(QIODevice::ReadOnly)) {
                // The lock holds its owner's pid as text. toInt gives 0 for unreadable content,
                // and the owner > 0 test keeps such a lock from being treated as stale.
                const int owner = lock_.readAll().trimmed().toInt();
                lock_.close();
                // Signal 0 sends nothing and only checks the pid. Only ESRCH, meaning no such
                // process, removes the lock; EPERM means the process lives under another user, so
                // its lock stays.
                if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH)
                    lock_.remove();
            }
            if (!lock_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                continue;
        }
        // The pid is right-aligned in ten characters and followed by a newline, so pid 4321 is
        // written as six spaces, then "4321\n".
        lock_.write(QStringLiteral("%1\n").arg(QCoreApplication::applicationPid(), 10).toLatin1());
        lock_.close();
        // Setting display_ ends the loop, since the loop's condition needs it empty.
        display_ = QStringLiteral(":%1").arg(n);
    }
    ENSURE(!display_.isEmpty(), QStringLiteral("no free display number from :200 to :399"));

    log_ = files_.filePath(QStringLiteral("requests.log"));
    // xtrace's stderr reaches the test's own output, so its complaints show in the run.
    xtrace_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It goes when the test goes, even killed at its time-out.
    xtrace_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // --keeprunning keeps xtrace serving after a client leaves, so one proxy serves every program
    // of a test. --outfile sends the trace to log_ instead of stdout.
    xtrace_.start(xtrace,
                  {QStringLiteral("--denyextensions"), QStringLiteral("--keeprunning"),
                   QStringLiteral("--fakedisplay"), display_, QStringLiteral("--outfile"), log_});
    ENSURE(xtrace_.waitForStarted(patience), QStringLiteral("xtrace: ") + xtrace_.errorString());
    // ":203".mid(1) is "203", giving /tmp/.X11-unix/X203. Its appearance shows that xtrace
    // listens.
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1);
    ENSURE(QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, patience),
           QStringLiteral("xtrace opened no display %1 within %2 ms").arg(display_).arg(patience));
    return {};
}

void XTrace::stop()
{
    if (xtrace_.state() != QProcess::NotRunning) {
        // terminate sends SIGTERM. kill is used only if xtrace has not exited within 10 s.
        xtrace_.terminate();
        if (!xtrace_.waitForFinished(10000)) {
            xtrace_.kill();
            xtrace_.waitForFinished(10000);
        }
    }
    // display_ is set only once a lock was taken, so stop without start, or a second stop, removes
    // nothing. The socket goes too, so a later start does not see the number as busy.
    if (!display_.isEmpty()) {
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1));
        lock_.remove();
        display_.clear();
    }
}

QProcessEnvironment XTrace::through(QProcessEnvironment environment) const
{
    // Called before start, this sets DISPLAY to an empty string.
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

qint64 XTrace::logSize() const
{
    // Before xtrace creates the log this is 0, so a mark taken then counts from the start.
    return QFileInfo(log_).size();
}

void XTrace::mark()
{
    // This is a byte offset into the log; sinceMark seeks to it.
    mark_ = logSize();
}

QMap<QString, XTrace::Requests> XTrace::sinceMark() const
{
    QMap<QString, Requests> kinds;
    QFile log(log_);
    // A log that cannot be opened or seeked gives an empty map, as if nothing was sent.
    if (!log.open(QIODevice::ReadOnly) || !log.seek(mark_))
        return kinds;
    // 000:<:017b:5952: Request(72): PutImage format=ZPixmap(0x02) drawable=...
    static const QRegularExpression request(
        QStringLiteral(R"(^\d+:<:[0-9a-f]+:\s*(\d+): Request\(\d+\): (\w+))"));
    // In the example line, group 1 is 5952, which is added to bytes, and group 2 is PutImage.
    // Lines without ":<:" and a Request field do not match and are skipped.
    while (!log.atEnd()) {
        const QByteArray line = log.readLine();
        // A partial last line stops the parse. mark_ is not moved here, so a later call reads that
        // line again once it is complete.
        if (!line.endsWith('\n'))
            break; // still being written
        const QRegularExpressionMatch m = request.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        // operator[] inserts a zeroed Requests the first time a kind is seen.
        Requests &kind = kinds[m.captured(2)];
        ++kind.count;
        kind.bytes += m.captured(1).toLongLong();
    }
    return kinds;
}

XTrace::Requests XTrace::totalSinceMark() const
{
    Requests total;
    // The map is summed, so each call parses the log from the mark once more.
    for (const Requests &kind : sinceMark()) {
        total.count += kind.count;
        total.bytes += kind.bytes;
    }
    return total;
}

Outcome XTrace::waitUntilQuiet(int quiet, int patience) const
{
    // deadline bounds the whole wait; still measures the time since the log's size last changed.
    const QDeadlineTimer deadline(patience);
    qint64 size = logSize();
    QElapsedTimer still;
    still.start();
    while (!deadline.hasExpired()) {
        // The size is sampled every 50 ms, while events keep running. A log that never grows ends
        // the wait after about `quiet` ms; with quiet 200 and one change at 120 ms, the wait
        // returns at about 320 ms.
        QTest::qWait(50);
        const qint64 now = logSize();
        if (now != size) {
            size = now;
            still.restart();
        } else if (still.elapsed() >= quiet) {
            return {};
        }
    }
    // This is reached only if the log kept growing until `patience` ran out.
    return FAILED(QStringLiteral("the program never stopped sending requests: not %1 ms without "
                                 "one within %2 ms")
                      .arg(quiet)
                      .arg(patience));
}

} // namespace volmik
