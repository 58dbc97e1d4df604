/*
 * Acts on a window's show and close events, which reach it only once it is installed as the
 * window's event filter; the constructor does not do that. The first show reads "x y w h" from the
 * profile, fits the rectangle into a screen and applies it, or centres the window when the entry
 * is unusable. Closing writes the geometry back under the same key.
 */
#include "placementkeeper.h"

#include "cwinapp.h"
#include "umxdisplay.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

const char kSection[] = "Window";

}  // namespace

PlacementKeeper::PlacementKeeper(QWidget *window, const QString &key)
    : QObject(window), m_window(window), m_key(key)
{
}

bool PlacementKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show && !m_restored)
            restore();
        else if (event->type() == QEvent::Close)
            store();
    }
    return QObject::eventFilter(watched, event);
}

void PlacementKeeper::restore()
{
    // Set before anything else, so that hiding and showing the window again leaves it where the
    // user put it.
    m_restored = true;
    if (qEnvironmentVariableIsSet("UMX_NO_PLACEMENT"))
        return;
    const QByteArray key = m_key.toLocal8Bit();
    char *value = AfxGetApp()->GetProfileString(kSection, key.constData(), "");
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    const int fields = value ? std::sscanf(value, "%d %d %d %d", &x, &y, &w, &h) : 0;
    std::free(value);
    // A missing or partial entry, or a side of 100 or less, counts as no entry.
    if (fields != 4 || w <= 100 || h <= 100) {
        centre();
        return;
    }
    // The profile is outside input: keep the centre arithmetic in range.
    const qint64 centreX = static_cast<qint64>(x) + w / 2;
    const qint64 centreY = static_cast<qint64>(y) + h / 2;
    QScreen *screen = nullptr;
    if (centreX >= INT_MIN && centreX <= INT_MAX && centreY >= INT_MIN && centreY <= INT_MAX)
        screen = QGuiApplication::screenAt(QPoint(static_cast<int>(centreX), static_cast<int>(centreY)));
    // The screen holding the window's middle comes first, then the one holding its corner, then
    // the primary.
    if (!screen)
        screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        w = std::min(w, area.width());
        h = std::min(h, area.height());
        // QRect's right() is the last column, hence the + 1. On an area 0 to 1919 with w 800, a
        // saved x of 1500 becomes 1120. The size was cut first, so the window fits.
        x = std::max(area.left(), std::min(x, area.right() + 1 - w));
        y = std::max(area.top(), std::min(y, area.bottom() + 1 - h));
    }
    m_window->setGeometry(x, y, w, h);
}

void PlacementKeeper::centre()
{
    QScreen *screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    m_window->move(area.topLeft() +
                   QPoint((area.width() - m_window->width()) / 2, (area.height() - m_window->height()) / 2));
}

void PlacementKeeper::store()
{
    // An unattended run's pretend screen must not move the user's window.
    if (!umxdisplay::storesScreenSettings())
        return;
    const QRect geometry = m_window->geometry();
    // Four ints of up to 11 characters, three spaces and the terminator need 48 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", geometry.x(), geometry.y(), geometry.width(),
                  geometry.height());
    const QByteArray key = m_key.toLocal8Bit();
    AfxGetApp()->WriteProfileString(kSection, key.constData(), text);
}
