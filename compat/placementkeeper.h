// Remembers a top-level window's geometry in the private profile (section
// "Window") and puts the window back there, inside its screen, the first
// time it is shown. Only a window on a real screen is remembered.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class PlacementKeeper : public QObject
{
public:
    // Becomes a child of the window and dies with it.
    PlacementKeeper(QWidget *window, const QString &key);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();
    void store();
    void centre();

    QWidget *m_window;
    QString m_key;
    bool m_restored = false;
};
