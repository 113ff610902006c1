/*
 * Takes screenshots from headless compositors and queries GNOME Shell, each function over a
 * private connection to the session bus address it is given. BusConnection gives every connection
 * a unique name and closes it on destruction. The Weston shot comes from running
 * weston-screenshooter in a cleared folder and loading the single PNG it leaves. The KWin shot
 * comes through a pipe passed with the D-Bus call and is read until the size named in the reply;
 * the GNOME Shell shot is written to a file. Failures give a null image, false or an empty string,
 * except leaveGnomeShellOverview, which returns an Outcome.
 */
#include "compositors.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace volmik
{

namespace
{

// A connection of its own to another session's bus, closed when it goes.
class BusConnection
{
public:
    // A fresh UUID name keeps two instances from sharing a connection, so the disconnect in one
    // destructor never closes another's.
    explicit BusConnection(const QString &address)
        : name_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
          bus_(QDBusConnection::connectToBus(address, name_))
    {
    }
    ~BusConnection() { QDBusConnection::disconnectFromBus(name_); }
    QDBusConnection &bus() { return bus_; }

private:
    QString name_;
    QDBusConnection bus_;
};

// Whether `call` was answered without an error; the call's own timeout bounds the wait.
bool answered(QDBusPendingCall &call)
{
    call.waitForFinished();
    return !call.isError();
}

} // namespace

QImage westonScreenshot(const QProcessEnvironment &session, const QString &folder, int timeout)
{
    const QString shooter = QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter"));
    QDir shots(folder);
    if (shooter.isEmpty() || !shots.mkpath(QStringLiteral(".")))
        return {};
    // Old files go first, so the PNG counted after the run can only be the new shot; a leftover
    // would make two, and the result would be null.
    for (const QString &old : shots.entryList(QDir::Files))
        shots.remove(old);
    QProcess tool;
    tool.setProcessEnvironment(session);
    tool.setWorkingDirectory(shots.path());
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(shooter, {});
    // On a timeout the tool is killed and then waited for, so it is reaped before the function
    // returns.
    if (!tool.waitForFinished(timeout)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    const QStringList taken = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
    // Exactly one PNG must exist. None or several give a null image, and so does a nonzero exit
    // code.
    if (tool.exitCode() != 0 || taken.size() != 1)
        return {};
    return QImage(shots.filePath(taken.first()));
}

QImage kwinScreenshot(const QString &bus, int timeout)
{
    // The deadline bounds the whole read loop; the D-Bus call gets the same timeout on its own.
    const QDeadlineTimer deadline(timeout);
    BusConnection connection(bus);
    if (!connection.bus().isConnected())
        return {};
    int ends[2];
    // O_CLOEXEC keeps both ends out of any process started later, which would otherwise hold the
    // pipe open too.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    QDBusPendingCall call = [&] {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
        // QDBusUnixFileDescriptor duplicates the descriptor, so the local write end can close at
        // once, leaving the message's copy.
        ask << QVariantMap() << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        ::close(ends[1]);
        return connection.bus().asyncCall(ask, timeout);
    }();

    // The call keeps a copy of the pipe's end to the last, so the pipe never ends: the reply
    // says how much to read. KWin replies first, then writes.
    QVariantMap said;
    // The size stays -1 until the reply is read, so the loop keeps going. For example, stride 7680
    // and height 1080 expect 8294400 bytes.
    qint64 size = -1;
    QByteArray data;
    char chunk[65536];
    while (data.size() != size && !deadline.hasExpired()) {
        // Bytes that arrive before the reply are appended anyway. An error reply ends the loop
        // with the size still -1.
        if (size < 0 && call.isFinished()) {
            if (call.isError())
                break;
            said = QDBusPendingReply<QVariantMap>(call).value();
            size = qint64(said.value(QStringLiteral("stride")).toInt()) *
                   said.value(QStringLiteral("height")).toInt();
        }
        pollfd readable = {ends[0], POLLIN, 0};
        // The 50 ms poll lets the loop check the reply and the deadline again; a poll timeout or
        // error just loops.
        if (::poll(&readable, 1, 50) <= 0)
            continue;
        const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means end of file, and other errors also stop the loop. The size check below
        // then rejects a short read.
        if (got <= 0)
            break;
        data.append(chunk, got);
    }
    ::close(ends[0]);
    const int width = said.value(QStringLiteral("width")).toInt();
    const int height = said.value(QStringLiteral("height")).toInt();
    const int stride = said.value(QStringLiteral("stride")).toInt();
    // The reply's format number is taken directly as a QImage::Format value.
    const auto format = QImage::Format(said.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || data.size() != size)
        return {};
    // The QImage only wraps `data`'s buffer; copy() gives it its own pixels before `data` goes
    // away.
    return QImage(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format)
        .copy();
}

bool kwinTakesScreenshots(const QString &bus, int timeout)
{
    BusConnection connection(bus);
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    QDBusPendingCall call = connection.bus().asyncCall(ask, timeout);
    // The reply is introspection XML, and the interface's name in it means the object offers
    // screenshots.
    return answered(call) && QDBusPendingReply<QString>(call).value().contains(
                                 QLatin1String("org.kde.KWin.ScreenShot2"));
}

QImage gnomeShellScreenshot(const QString &bus, const QString &file, int timeout)
{
    BusConnection connection(bus);
    if (!connection.bus().isConnected() ||
        !connection.bus().registerService(QStringLiteral("org.gnome.Screenshot")))
        return {};
    QFile::remove(file);
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
    ask << false << false << file; // without the pointer, without a flash
    QDBusPendingCall call = connection.bus().asyncCall(ask, timeout);
    // The reply's first value is the shell's success flag. False, or an error, gives a null image.
    if (!answered(call) || !QDBusPendingReply<bool, QString>(call).argumentAt<0>())
        return {};
    return QImage(file);
}

Outcome leaveGnomeShellOverview(const QString &bus, int timeout)
{
    BusConnection connection(bus);
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    ask << QStringLiteral("org.gnome.Shell") << QStringLiteral("OverviewActive")
        << QVariant::fromValue(QDBusVariant(false));
    QDBusPendingCall call = connection.bus().asyncCall(ask, timeout);
    // The connection is checked before the answer, so a bus that cannot be reached gets its own
    // message.
    ENSURE(connection.bus().isConnected(), "no connection to the session bus at " + bus);
    ENSURE(answered(call), "GNOME Shell did not leave its overview: " + call.error().message());
    return {};
}

QString gnomeShellApplicationOf(const QString &bus, const QString &wmClass, int timeout)
{
    // The shell answers only the names of GNOME's desktop portal.
    BusConnection connection(bus);
    if (!connection.bus().isConnected() || !connection.bus().registerService(QStringLiteral(
                                               "org.freedesktop.impl.portal.desktop.gnome")))
        return {};
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell/Introspect"),
        QStringLiteral("org.gnome.Shell.Introspect"), QStringLiteral("GetWindows"));
    QDBusPendingCall call = connection.bus().asyncCall(ask, timeout);
    if (!answered(call))
        return {};
    // a{ta{sv}}: each window's id and properties.
    const auto windows = call.reply().arguments().value(0).value<QDBusArgument>();
    QString application;
    // Every entry is read. If several windows share the class, the last match's app-id wins, and
    // no match leaves the string empty.
    windows.beginMap();
    while (!windows.atEnd()) {
        qulonglong id = 0;
        QVariantMap properties;
        windows.beginMapEntry();
        windows >> id >> properties;
        windows.endMapEntry();
        if (properties.value(QStringLiteral("wm-class")).toString() == wmClass)
            application = properties.value(QStringLiteral("app-id")).toString();
    }
    windows.endMap();
    return application;
}

} // namespace volmik
