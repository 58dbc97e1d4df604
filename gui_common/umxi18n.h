#pragma once

// Run-time Russian/English translation of the interface. One bilingual
// dictionary is compiled into every program; texts are swapped in place, so
// switching back goes through the reverse tables.

#include <QHash>
#include <QRegularExpression>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace umxi18n {

// A text with inserted values: the pattern is made from one language's text,
// the replacement is the other language's text with its placeholders.
struct Template {
    QRegularExpression pattern;
    QString replacement;
    QHash<QString, int> keys; // placeholder key -> capture number (1..)
};

// Lookup.
QString translate(const QString& text);
bool isRussian();
QString tr(const char* ru, const char* en);
// The count and its noun in the interface language: "1 frame", "3 кадра".
QString countText(long long n, const char* ruOne, const char* ruFew, const char* ruMany, const char* enOne,
                  const char* enMany);
void loadDictionary();

// Dictionary building blocks (used by loadDictionary, open for tests).
void addPair(const QString& en, const QString& ru);
Template makeTemplate(const QString& source, const QString& replacement);
// Fills the template's replacement from a text its pattern matches; a null
// string when the pattern does not match.
QString applyTemplate(const Template& t, const QString& text);
const QRegularExpression& placeholderRegex();
QString placeholderKey(const QString& token, int& counter);
QString stripMnemonics(const QString& text);
QString unescape(const QString& field);
QString lookup(const QString& text);
QString findTranslation(const QString& text);

// Widgets and the language choice.
void install();
void translateWindow(QWidget* w);
void translateWidget(QWidget* w);
void translateAction(QAction* a);
void setActionText(QAction* a, const char* ru, const char* en);
QMenu* addLanguageMenu(QMenu* menu);
// 0 = follow the system, 1 = Russian, 2 = English. Stores the choice and
// shows it, unless the program holds language switches.
void setLanguage(int code);
// For a program whose windows must not change language under the user's
// hands (it builds them anew in the other language, and not while one of
// its dialogs is up): from now on a choice is only stored, and nothing on
// screen changes until the program calls showChosenLanguage.
void holdLanguageSwitches();
// The language last chosen; isRussian tells the one on screen, which
// differs from it while a held choice waits.
bool isRussianChosen();
// Puts the chosen language on screen: Qt's own texts and every widget's.
void showChosenLanguage();
int languageSetting();
QString settingsPath();
void loadQtTranslation(bool russian);

} // namespace umxi18n
