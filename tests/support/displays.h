// Displays for tests of programs with and without a screen: an X display
// number no server answers on, and the named windows a real display (Xvfb)
// shows, read with xwininfo (x11-utils).
#pragma once

#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testdisplays {

// ":N" where neither a server's lock file nor its socket exists.
inline QString unusedXDisplay()
{
    for (int number = 4711; number < 5711; ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QLatin1Char(':') + n;
    }
    return QStringLiteral(":4711");
}

struct TopWindow
{
    QString name;
    int width = 0;
    int height = 0;
    // Where its top left corner is on the screen.
    int x = 0;
    int y = 0;
};

// The named windows of the display with their sizes and places.
inline QList<TopWindow> displayWindows()
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {"-root", "-tree"});
    if (!info.waitForFinished(10000))
        return {};
    // Top-level windows carry their class; Qt's helper windows have none.
    static const QRegularExpression line(QStringLiteral(
        "0x[0-9a-f]+ \"([^\"]*)\": \\(\"[^)]*\\)\\s+(\\d+)x(\\d+)[+-]-?\\d+[+-]-?\\d+\\s+\\+?(-?\\d+)\\+?(-?\\d+)"));
    QList<TopWindow> windows;
    for (const QString &text : QString::fromLocal8Bit(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            windows.append({match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(),
                            match.captured(4).toInt(), match.captured(5).toInt()});
    }
    return windows;
}

// How many windows of the display carry the name.
inline int windowsNamed(const QString &name)
{
    int count = 0;
    for (const TopWindow &window : displayWindows())
        count += window.name == name ? 1 : 0;
    return count;
}

}  // namespace testdisplays
