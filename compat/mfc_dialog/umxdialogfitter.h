// Stretches a dialog placed by geometry to its texts once, when it is first
// shown: by then the translation layer has put in the texts of the chosen
// language. One factor per axis, as far as the texts need and the screen
// has room for.
#pragma once

#include <QObject>
#include <QSize>

#include <QList>

class QScrollArea;
class QWidget;

// The child widgets of a widget, in child order, without grandchildren.
QList<QWidget *> DirectChildWidgets(QWidget *parent);

class UmxDialogFitter : public QObject
{
    Q_OBJECT

public:
    // Installs itself as an event filter of the dialog, its parent.
    UmxDialogFitter(QWidget *dialog, QWidget *content, QScrollArea *scrollArea);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Within 95 % of the primary screen's available width and 92 % of its
    // height; unchanged without a screen.
    static QSize clampToScreen(const QSize &wanted);

private:
    void fit();

    QWidget *m_pDialog;
    QWidget *m_pContent;
    QScrollArea *m_pScrollArea;
    bool m_bFitted = false;
};
