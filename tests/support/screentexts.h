// The texts a user reads on screen, window by window: titles, labels,
// buttons, group titles, tabs, list and tree rows, the menu bar's menus with
// their commands, field hints and combo box items of every visible window.
// A language switch is judged by them: held, none changes; applied, none
// is left in the other language.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QWidget>

// A menu's title and its commands, submenus included, as "menu > command".
inline void collectMenuTexts(const QString &path, QMenu *menu, QStringList &texts)
{
    texts << path + menu->title();
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu *sub = action->menu())
            collectMenuTexts(path + menu->title() + QStringLiteral(" > "), sub, texts);
        else
            texts << path + menu->title() + QStringLiteral(" > ") + action->text();
    }
}

// What one widget shows of its own; rich text as the words it shows.
inline QStringList ownTexts(QWidget *w)
{
    QStringList texts;
    if (w->isWindow())
        texts << w->windowTitle();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        texts << (rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        texts << button->text();
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        texts << group->title();
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        texts << edit->placeholderText();
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (!combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        if (!tree->isHeaderHidden())
            for (int c = 0; c < tree->columnCount(); ++c)
                texts << tree->headerItem()->text(c);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int c = 0; c < tree->columnCount(); ++c)
                texts << tree->topLevelItem(i)->text(c);
    } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
        for (QAction *action : bar->actions())
            if (QMenu *menu = action->menu())
                collectMenuTexts(QString(), menu, texts);
    }
    texts.removeAll(QString());
    return texts;
}

// Every visible window's texts, keyed by the window and the place of each
// widget in it, so that two readings of the same windows compare text by
// text.
inline QMap<QString, QString> screenTexts()
{
    QMap<QString, QString> shown;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QString window = QStringLiteral("%1 %2").arg(QString::fromLatin1(top->metaObject()->className()))
                                   .arg(quintptr(top), 0, 16);
        QList<QWidget *> widgets{top};
        widgets << top->findChildren<QWidget *>();
        for (int i = 0; i < widgets.size(); ++i) {
            QWidget *w = widgets.at(i);
            if (!w->isVisible())
                continue;
            const QStringList texts = ownTexts(w);
            const QString place = QStringLiteral("%1 / %2(%3) %4")
                                      .arg(window, QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                      .arg(i);
            for (int k = 0; k < texts.size(); ++k)
                shown.insert(QStringLiteral("%1 #%2").arg(place).arg(k), texts.at(k));
        }
    }
    return shown;
}

// The language choices of the kit's menu, which name each language in it.
inline bool languageChoiceText(const QString &text)
{
    return text.contains(QStringLiteral("Язык")) || text.endsWith(QStringLiteral("Русский"))
        || text.endsWith(QStringLiteral("Как в системе")) || text.endsWith(QStringLiteral("English"));
}

// Texts on screen that are not in the language: Russian words in an English
// window; in a Russian one, words of Latin letters where no Russian letter
// is, but for names the same in both languages (the program's name, paths
// and file names, and `same`) and the language choices.
inline QStringList textsNotIn(bool english, const QMap<QString, QString> &shown, QStringList same = {})
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression pathOrFile(QStringLiteral("\\S*[/.]\\S*"));
    same << QStringLiteral("UMX Draft");
    QStringList foreign;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QString text = it.value().trimmed();
        if (text.isEmpty() || languageChoiceText(text) || same.contains(text))
            continue;
        if (english) {
            if (text.contains(cyrillic))
                foreign << text;
            continue;
        }
        if (text.contains(cyrillic))
            continue;
        QString words = text;
        for (const QString &name : same)
            words.remove(name);
        words.remove(pathOrFile);
        if (words.contains(latinWord))
            foreign << text;
    }
    return foreign;
}

// The texts of `after` that differ from those of `before` at the same place,
// and the places only one of them has; widgets named in `live` show what
// changes by itself (a reading of the machine's free memory) and are left
// out.
inline QStringList changedTexts(const QMap<QString, QString> &before, const QMap<QString, QString> &after,
                                const QStringList &live = {})
{
    const auto isLive = [&live](const QString &place) {
        for (const QString &name : live)
            if (place.contains(QLatin1Char('(') + name + QLatin1Char(')')))
                return true;
        return false;
    };
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (isLive(it.key()))
            continue;
        const auto there = after.constFind(it.key());
        if (there == after.cend())
            changed << QStringLiteral("gone: ") + it.value();
        else if (there.value() != it.value())
            changed << it.value() + QStringLiteral(" -> ") + there.value();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) && !isLive(it.key()))
            changed << QStringLiteral("new: ") + it.value();
    return changed;
}
