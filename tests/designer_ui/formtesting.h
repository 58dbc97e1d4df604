#pragma once

// Driving form widgets as a user does, for the dialog and panel tests.

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QFormLayout>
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

// The field of the first form row (in any form under root) whose label or
// label-column check box reads `label`.
template <typename T>
T *fieldByLabel(QWidget *root, const QString &label)
{
    for (QFormLayout *form : root->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *l = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem *f = form->itemAt(row, QFormLayout::FieldRole);
            if (!l || !f || !l->widget())
                continue;
            QString text;
            if (auto *lab = qobject_cast<QLabel *>(l->widget()))
                text = lab->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(l->widget()))
                text = button->text();
            if (text != label)
                continue;
            if (T *w = qobject_cast<T *>(f->widget()))
                return w;
            if (f->widget())
                if (T *w = f->widget()->findChild<T *>())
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
