#pragma once

// Driving form widgets as a user does, for the dialog and panel tests.

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Replaces the text, then Return.
inline void typeInto(QAbstractSpinBox *box, const QString &text)
{
    box->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// As a hand types: a click into the field, Ctrl+A, the text key by key
// (afterKey runs after each), then the key that finishes it, Return or Tab.
template <class AfterKey>
void typeByHand(QWidget *field, const QString &text, Qt::Key finish, AfterKey afterKey)
{
    QLineEdit *edit = qobject_cast<QAbstractSpinBox *>(field) ? field->findChild<QLineEdit *>()
                                                              : qobject_cast<QLineEdit *>(field);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(key));
        afterKey();
    }
    QTest::keyClick(QApplication::focusWidget(), finish);
}

inline void typeByHand(QWidget *field, const QString &text, Qt::Key finish)
{
    typeByHand(field, text, finish, [] {});
}

// The text of a label-column widget: a label or a check box.
inline QString labelColumnText(QLayoutItem *item)
{
    if (!item || !item->widget())
        return QString();
    if (auto *label = qobject_cast<QLabel *>(item->widget()))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(item->widget()))
        return button->text();
    return QString();
}

template <typename T>
T *fieldWidget(QLayoutItem *item)
{
    if (!item || !item->widget())
        return nullptr;
    if (T *w = qobject_cast<T *>(item->widget()))
        return w;
    return item->widget()->findChild<T *>();
}

// The field of the first form row (in any form, or two-column grid used as
// one, under root) whose label or label-column check box reads `label`.
template <typename T>
T *fieldByLabel(QWidget *root, const QString &label)
{
    for (QFormLayout *form : root->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            if (labelColumnText(form->itemAt(row, QFormLayout::LabelRole)) != label)
                continue;
            if (T *w = fieldWidget<T>(form->itemAt(row, QFormLayout::FieldRole)))
                return w;
        }
    }
    for (QGridLayout *grid : root->findChildren<QGridLayout *>()) {
        if (grid->columnCount() != 2)
            continue;
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (labelColumnText(grid->itemAtPosition(row, 0)) != label)
                continue;
            if (T *w = fieldWidget<T>(grid->itemAtPosition(row, 1)))
                return w;
        }
    }
    return nullptr;
}

// The check box or button with this text under root.
template <typename T>
T *buttonByText(QWidget *root, const QString &text)
{
    for (T *b : root->findChildren<T *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}
