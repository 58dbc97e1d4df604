// Whether the user has begun to work in a widget: a key or a button pressed
// in it or in anything inside it since the watch started. A window that
// learns it later than it meant to speak then speaks where it takes no keys.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class UserInputWatch : public QObject
{
    Q_OBJECT
public:
    explicit UserInputWatch(QWidget *watched);
    ~UserInputWatch() override;

    // Watches from now on; what was seen before is forgotten unless
    // `seenBefore` carries it over.
    void start(bool seenBefore = false);
    void stop();
    bool seen() const { return input; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QPointer<QWidget> watched;
    bool watching = false;
    bool input = false;
};
