#pragma once

// The texts a translated form still shows in English: its buttons, labels,
// group titles and window title without a Cyrillic letter, but for the
// names given as the same in both languages.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

inline QStringList EnglishOnly(QWidget *dialog, const QStringList &same)
{
    QStringList texts = {dialog->windowTitle()};
    for (auto *button : dialog->findChildren<QAbstractButton *>())
        texts << button->text();
    for (auto *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    for (auto *box : dialog->findChildren<QGroupBox *>())
        texts << box->title();
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList missing;
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && !same.contains(trimmed) && !trimmed.contains(cyrillic))
            missing << trimmed;
    }
    return missing;
}
