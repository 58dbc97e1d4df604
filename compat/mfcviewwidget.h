// The Qt widget that shows one MFC-style view: paint, mouse, timer and resize
// events become the view's operations, MFC timer ids and scroll sizes live
// here, and status texts and message boxes from worker threads are carried
// over to the widget's thread.
#pragma once

#include "mfcqthost.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QMap>
#include <QMutex>
#include <QString>

class CView;
class CWnd;
class QMouseEvent;

class MfcViewWidget : public QAbstractScrollArea, public MfcQtHost
{
    Q_OBJECT

public:
    explicit MfcViewWidget(QWidget *parent = nullptr);
    // Clears the view's host pointer; the view itself belongs to the program.
    ~MfcViewWidget() override;

    // The host whose view runs on this thread now (a paint, a mouse or
    // timer event, a command), so that what the view says through the
    // process-wide status functions reaches its own document; null outside.
    static MfcViewWidget *speakingHost();
    class Speaking
    {
    public:
        explicit Speaking(MfcViewWidget *host);
        ~Speaking();
        Speaking(const Speaking &) = delete;
        Speaking &operator=(const Speaking &) = delete;

    private:
        MfcViewWidget *m_previous;
    };

    // Null detaches. A view replaced here forgets this widget as its host.
    void setView(CView *view);
    CView *view() const { return m_view; }
    // Runs the view's OnInitialUpdate once.
    void initialUpdate();
    // White, black and silver are turned into the dark theme's colours.
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    void invalidate(const RECT *rect, BOOL erase) override;
    void updateNow() override;
    void clientRect(RECT *rect) override;
    void setCapture() override;
    void releaseCapture() override;
    UINT setTimer(UINT id, UINT periodMs) override;
    BOOL killTimer(UINT id) override;
    int messageBox(const char *text, const char *caption, UINT type) override;
    void setScrollSizes(const SIZE *total, const SIZE *page, const SIZE *line) override;
    POINT scrollPosition() override;
    void scrollTo(const POINT *position) override;
    void setStatusText(int pane, const char *text) override;
    int logicalDpiX() override;
    int logicalDpiY() override;
    void windowDestroyed(CWnd *window) override;

signals:
    void statusTextChanged(int pane, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    POINT viewPoint(const QMouseEvent *event) const;
    void flushDelayedStatus();
    void emitStatusTexts(const QMap<int, QString> &texts);

    CView *m_view = nullptr;
    bool m_painting = false;
    QColor m_background{10, 14, 22};
    QMutex m_statusMutex;
    QMap<int, QString> m_pendingStatus;
    qint64 m_lastStatusFlushMs = 0;
    bool m_statusFlushPending = false;
    QMap<int, UINT> m_timers;
    bool m_initialUpdateDone = false;
};
