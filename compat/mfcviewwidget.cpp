/*
 * Turns Qt events into calls on the attached view and the view's requests into Qt operations.
 * Widget and view point at each other, and either may go first, so each link is cleared when its
 * other end goes. While the view handles a paint, mouse or timer event, a Speaking object names
 * this widget as the thread's current host. Repaints and message boxes asked for on another thread
 * are queued to the widget's thread. Status texts gather in a map under a mutex, so that a burst
 * becomes a few signals.
 */
#include "mfcviewwidget.h"

#include "cdc.h"
#include "cview.h"
#include "guithread.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// One per thread: a worker thread reads null here unless it makes a Speaking of its own.
thread_local MfcViewWidget *t_speakingHost = nullptr;

// One clock for every widget, started by the first status text.
qint64 statusClockMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp comes before the cast
// because converting a double that does not fit the integer type is undefined.
long roundedCoordinate(qreal value)
{
    const double rounded = std::round(value);
    return static_cast<long>(std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// buttons() is the state after the event, so a left release with Shift held yields MK_SHIFT alone,
// without MK_LBUTTON.
UINT keyStateFlags(const QMouseEvent *event)
{
    UINT flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

}  // namespace

MfcViewWidget *MfcViewWidget::speakingHost()
{
    return t_speakingHost;
}

MfcViewWidget::Speaking::Speaking(MfcViewWidget *host) : m_previous(t_speakingHost)
{
    t_speakingHost = host;
}

MfcViewWidget::Speaking::~Speaking()
{
    // Brings back the outer host, so that a nested scope, such as a repaint inside a mouse
    // handler, does not end the outer one.
    t_speakingHost = m_previous;
}

MfcViewWidget::MfcViewWidget(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setAttribute(Qt::WA_MouseTracking, true);
    // Set on the viewport because that is the widget under the mouse; moves then arrive with no
    // button held as well.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

MfcViewWidget::~MfcViewWidget()
{
    if (m_view)
        m_view->m_pHost = nullptr;
}

void MfcViewWidget::setView(CView *view)
{
    // The old view may have been given to another host since; that newer link must stay.
    if (m_view && m_view != view && m_view->m_pHost == this)
        m_view->m_pHost = nullptr;
    m_view = view;
    if (m_view)
        m_view->m_pHost = this;
}

void MfcViewWidget::initialUpdate()
{
    // Without a view the flag stays unset, so a call made after setView still does the work.
    if (!m_view || m_initialUpdateDone)
        return;
    // Set before the call, so that a nested initialUpdate does not run the view's method again.
    m_initialUpdateDone = true;
    const Speaking speaking(this);
    m_view->OnInitialUpdate();
    viewport()->update();
}

void MfcViewWidget::setBackgroundColor(const QColor &color)
{
    // Drops the alpha byte, so opaque white, 0xFFFFFFFF, compares equal to 0xFFFFFF.
    const QRgb rgb = color.rgb() & 0xFFFFFFu;
    if (rgb == 0xFFFFFFu || rgb == 0x000000u)
        m_background = QColor(10, 14, 22);
    else if (rgb == 0xC0C0C0u)
        m_background = QColor(19, 26, 40);
    else
        m_background = color;
    viewport()->update();
}

// Rectangle and erase flag are ignored: the whole viewport is marked for repainting. Widgets may
// be touched only on the GUI thread, so other threads queue the request, and Qt drops it if the
// widget is gone by then.
void MfcViewWidget::invalidate(const RECT *, BOOL)
{
    if (isGuiThread(this))
        viewport()->update();
    else
        QMetaObject::invokeMethod(this, [this] { viewport()->update(); }, Qt::QueuedConnection);
}

// On the GUI thread repaint() draws before returning. During a paint that would recurse into
// paintEvent, so the update is only scheduled; from another thread it is queued, and the caller
// goes on before anything is drawn.
void MfcViewWidget::updateNow()
{
    if (!isGuiThread(this))
        QMetaObject::invokeMethod(this, [this] { viewport()->update(); }, Qt::QueuedConnection);
    else if (m_painting)
        viewport()->update();
    else
        viewport()->repaint();
}

void MfcViewWidget::clientRect(RECT *rect)
{
    if (rect)
        *rect = RECT{0, 0, viewport()->width(), viewport()->height()};
}

// Takes no grab: Qt itself keeps sending mouse events to the widget where a button went down until
// it is released.
void MfcViewWidget::setCapture()
{
}

void MfcViewWidget::releaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

UINT MfcViewWidget::setTimer(UINT id, UINT periodMs)
{
    // startTimer takes an int; a larger period would otherwise turn negative.
    const int period = static_cast<int>(std::min<UINT>(periodMs, INT_MAX));
    const int qtId = startTimer(period, Qt::CoarseTimer);
    if (qtId == 0)
        return 0;
    // Keyed by Qt's timer id, which is what timerEvent receives; the value is the id the view
    // knows.
    m_timers.insert(qtId, id);
    return id;
}

BOOL MfcViewWidget::killTimer(UINT id)
{
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it.value() != id)
            continue;
        // Qualified because the plain name would be this very method, which expects the view's id
        // and not Qt's.
        QObject::killTimer(it.key());
        m_timers.erase(it);
        return TRUE;
    }
    return FALSE;
}

// The texts are converted before queueing, since the caller's buffers may be gone when the box
// opens. A null caption gives the window title, an empty one stays empty. The type is not used,
// and from another thread IDOK comes back without waiting for the user.
int MfcViewWidget::messageBox(const char *text, const char *caption, UINT)
{
    const QString message = QString::fromLocal8Bit(text ? text : "");
    const bool hasCaption = caption != nullptr;
    const QString title = QString::fromLocal8Bit(caption ? caption : "");
    const auto show = [this, message, hasCaption, title] {
        QMessageBox::information(this, hasCaption ? title : windowTitle(), message, QMessageBox::Ok);
    };
    if (isGuiThread(this))
        show();
    else
        QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
    return IDOK;
}

// Signs are dropped, so only magnitudes count. The range is what does not fit: a total of 1000 in
// a viewport 300 wide scrolls from 0 to 700, and a total of 200 gives 0. A zero page step becomes
// the viewport's size and a zero line step 20 pixels.
void MfcViewWidget::setScrollSizes(const SIZE *total, const SIZE *page, const SIZE *line)
{
    const SIZE none = {0, 0};
    const SIZE &t = total ? *total : none;
    const SIZE &p = page ? *page : none;
    const SIZE &l = line ? *line : none;
    const long width = viewport()->width();
    const long height = viewport()->height();
    const auto toInt = [](long value) { return static_cast<int>(std::min<long>(value, INT_MAX)); };
    horizontalScrollBar()->setRange(0, toInt(std::max(0L, std::labs(t.cx) - width)));
    verticalScrollBar()->setRange(0, toInt(std::max(0L, std::labs(t.cy) - height)));
    horizontalScrollBar()->setPageStep(toInt(p.cx ? std::labs(p.cx) : width));
    verticalScrollBar()->setPageStep(toInt(p.cy ? std::labs(p.cy) : height));
    horizontalScrollBar()->setSingleStep(toInt(l.cx ? std::labs(l.cx) : 20));
    verticalScrollBar()->setSingleStep(toInt(l.cy ? std::labs(l.cy) : 20));
}

POINT MfcViewWidget::scrollPosition()
{
    return POINT{horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void MfcViewWidget::scrollTo(const POINT *position)
{
    if (!position)
        return;
    // The clamp keeps the cast to int in range; the scroll bar then limits the value to its own
    // range.
    horizontalScrollBar()->setValue(static_cast<int>(std::clamp<long>(position->x, INT_MIN, INT_MAX)));
    verticalScrollBar()->setValue(static_cast<int>(std::clamp<long>(position->y, INT_MIN, INT_MAX)));
}

// May be called from any thread. With the last flush at 1000 ms, a text at 1030 waits for the
// delayed flush, while one at 1050 goes out at once together with those still waiting.
void MfcViewWidget::setStatusText(int pane, const char *text)
{
    statusClockMs();
    const QString converted = QString::fromLocal8Bit(text ? text : "");
    QMap<int, QString> taken;
    bool scheduleFlush = false;
    {
        QMutexLocker lock(&m_statusMutex);
        const qint64 now = statusClockMs();
        // A later text for the same pane replaces the waiting one, so only the newest is shown.
        m_pendingStatus.insert(pane, converted);
        if (now - m_lastStatusFlushMs > 49) {
            taken.swap(m_pendingStatus);
            m_lastStatusFlushMs = now;
        } else if (!m_statusFlushPending) {
            m_statusFlushPending = true;
            scheduleFlush = true;
        }
    }
    // Emitted after the lock is released: the mutex is not recursive, and a slot that sets a
    // status text would block on it.
    if (!taken.isEmpty()) {
        emitStatusTexts(taken);
    } else if (scheduleFlush) {
        // The timer needs a thread with an event loop, which a worker may lack, so it is started
        // from the widget's thread.
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(50, this, [this] { flushDelayedStatus(); }); },
            Qt::QueuedConnection);
    }
}

void MfcViewWidget::flushDelayedStatus()
{
    QMap<int, QString> taken;
    {
        QMutexLocker lock(&m_statusMutex);
        // Map and flag change under one lock, so a text arriving later schedules a flush of its
        // own. The map may be empty if setStatusText has sent the texts meanwhile; then nothing is
        // emitted.
        taken.swap(m_pendingStatus);
        m_statusFlushPending = false;
    }
    emitStatusTexts(taken);
}

void MfcViewWidget::emitStatusTexts(const QMap<int, QString> &texts)
{
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        emit statusTextChanged(it.key(), it.value());
}

int MfcViewWidget::logicalDpiX()
{
    return QWidget::logicalDpiX();
}

int MfcViewWidget::logicalDpiY()
{
    return QWidget::logicalDpiY();
}

void MfcViewWidget::windowDestroyed(CWnd *window)
{
    if (!m_view || static_cast<CWnd *>(m_view) != window)
        return;
    m_view = nullptr;
    invalidate(nullptr, TRUE);
}

void MfcViewWidget::paintEvent(QPaintEvent *event)
{
    // Declared before dc and therefore destroyed after it, so the painter outlives the object that
    // uses it.
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_background);
    if (!m_view)
        return;
    CDC dc;
    dc.AttachPainter(&painter, viewport());
    const Speaking speaking(this);
    // Makes an updateNow from the drawing code schedule a repaint instead of starting one inside
    // this one.
    m_painting = true;
    m_view->OnPrepareDC(&dc, nullptr);
    // The view may go away while it draws; then it has detached itself.
    if (m_view)
        m_view->OnDraw(&dc);
    m_painting = false;
}

// Counts from the top left of the scrolled content: a mouse at 10.4 with the scroll bar at 100
// gives 110.
POINT MfcViewWidget::viewPoint(const QMouseEvent *event) const
{
    const QPointF position = event->position();
    return POINT{roundedCoordinate(position.x()) + horizontalScrollBar()->value(),
                 roundedCoordinate(position.y()) + verticalScrollBar()->value()};
}

void MfcViewWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_view) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Speaking speaking(this);
    if (event->button() == Qt::LeftButton)
        m_view->OnLButtonDown(keyStateFlags(event), viewPoint(event));
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonDown(keyStateFlags(event), viewPoint(event));
    // The view is not touched after its handler, which may have detached it.
    viewport()->update();
}

void MfcViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A grab whose release went elsewhere would otherwise keep every later
    // click away from the rest of the program.
    QWidget *grabber = QWidget::mouseGrabber();
    // While another button is still down the grab is kept.
    if (grabber && event->buttons() == Qt::NoButton)
        grabber->releaseMouse();
    const Speaking speaking(this);
    if (m_view && event->button() == Qt::LeftButton)
        m_view->OnLButtonUp(keyStateFlags(event), viewPoint(event));
    viewport()->update();
}

// Qt sends the second press of a double click here and not to mousePressEvent, so the view gets
// OnLButtonDown just for the first.
void MfcViewWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Speaking speaking(this);
    if (m_view && event->button() == Qt::LeftButton)
        m_view->OnLButtonDblClk(keyStateFlags(event), viewPoint(event));
    viewport()->update();
}

void MfcViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    const Speaking speaking(this);
    if (m_view)
        m_view->OnMouseMove(keyStateFlags(event), viewPoint(event));
}

void MfcViewWidget::timerEvent(QTimerEvent *event)
{
    const auto it = m_timers.constFind(event->timerId());
    // The scroll area may run timers of its own; ids not in the map belong to the base class.
    if (it == m_timers.constEnd()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const Speaking speaking(this);
    // The iterator is not used after OnTimer, since the view may kill the timer there and erase
    // its entry.
    if (m_view)
        m_view->OnTimer(it.value());
}

void MfcViewWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
}
