#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

// The designer's first page: four ways into the program.
class StartWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StartWindow(QWidget *parent = nullptr);

signals:
    void createRequested();
    void openRequested();
    void samplesRequested();
    void filesRequested();
};

// One card of the start page; its button is handed out through `button`.
QFrame *makeStartCard(const QString &title, const QString &description,
                      const QString &buttonText, QPushButton **button);
