/*
 * Puts the interface language on screen and stores the user's choice of it. install loads the
 * dictionary, settles the language from the settings and hooks in the event filter, which then
 * passes windows to translateWindow as they are shown. A switch runs from setLanguage to
 * showChosenLanguage, which flips the shared state and sends the existing widgets through
 * translateWidget again, unless switches are held. Texts are read back from the widgets and
 * replaced in place, so the text on screen is itself the key for the next switch; only actions
 * named by setActionText carry both languages.
 */
#include "umxi18n.h"
#include "umxi18nfilter.h"
#include "umxi18nstate.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>

namespace umxi18n {

namespace {

using detail::state;

const char* const kNoTranslate = "umxNoTranslate";
// Dynamic properties with an action's text in each language, written by setActionText and read
// back by translateAction.
const char* const kRuText = "umxRu";
const char* const kEnText = "umxEn";
const char* const kLanguageKey = "UI/Language";

bool marked(const QObject* o)
{
    // An object without the property yields an invalid variant, which reads as false, so objects
    // are translated unless marked.
    return o->property(kNoTranslate).toBool();
}

// Calls set only when the translation differs, so unchanged texts cost one lookup.
template <typename Setter>
void retranslate(const QString& current, Setter set)
{
    const QString t = translate(current);
    if (t != current)
        set(t);
}

bool russianFor(int code)
{
    if (code == 1)
        return true;
    if (code == 2)
        return false;
    // Code 0 and unknown codes follow the system; a system language other than Russian gives
    // English.
    return QLocale::system().language() == QLocale::Russian;
}

void translateOwnText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        retranslate(label->text(), [label](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        retranslate(button->text(), [button](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        retranslate(group->title(), [group](const QString& t) { group->setTitle(t); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Items the dictionary does not know stay as they are, because translate returns its input
        // unchanged.
        for (int i = 0; i < combo->count(); ++i)
            retranslate(combo->itemText(i), [combo, i](const QString& t) { combo->setItemText(i, t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            retranslate(tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // the contents are the user's, only the hint is ours
        retranslate(edit->placeholderText(), [edit](const QString& t) { edit->setPlaceholderText(t); });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        // Only the header is translated here; the rows are left as the program filled them.
        if (QTreeWidgetItem* header = tree->headerItem()) {
            for (int c = 0; c < header->columnCount(); ++c)
                retranslate(header->text(c), [header, c](const QString& t) { header->setText(c, t); });
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // Null for a column that was given no header item.
            if (QTableWidgetItem* item = table->horizontalHeaderItem(c))
                retranslate(item->text(), [item](const QString& t) { item->setText(t); });
        }
    }
}

// A window whose MDI area shows a maximised sub-window carries the title
// "<own title> - [<sub-window title>]", which no dictionary entry holds. Its
// own title is translated and set alone: the area composes the full title
// again from it (and restores it when the sub-window is no longer maximised).
bool translateComposedTitle(QWidget* w)
{
    const QString title = w->windowTitle();
    const auto areas = w->findChildren<QMdiArea*>();
    for (const QMdiArea* area : areas) {
        const auto subWindows = area->subWindowList();
        for (const QMdiSubWindow* sub : subWindows) {
            // With a maximised sub-window "a.txt", the title "Viewer - [a.txt]" has the tail " -
            // [a.txt]" and leaves "Viewer" as the window's own title.
            const QString tail = QStringLiteral(" - [%1]").arg(sub->windowTitle());
            if (!sub->isMaximized() || !title.endsWith(tail))
                continue;
            const QString own = title.left(title.size() - tail.size());
            const QString t = translate(own);
            if (t == own)
                return false;
            w->setWindowTitle(t);
            return true;
        }
    }
    return false;
}

void translateWindowTitle(QWidget* w)
{
    const QString title = w->windowTitle();
    const QString t = translate(title);
    // The composed form is tried only when the title as a whole has no translation, and only on
    // top-level windows.
    if (t != title)
        w->setWindowTitle(t);
    else if (w->isWindow())
        translateComposedTitle(w);
}

} // namespace

void translateWidget(QWidget* w)
{
    if (marked(w))
        return;
    if (w->isWindow() || qobject_cast<QDockWidget*>(w) || qobject_cast<QMdiSubWindow*>(w))
        translateWindowTitle(w);
    // A tool bar's title names it in the main window's context menu. Qt
    // renames the bar's toggle action after the title; a program that named
    // that action itself keeps its own name.
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        QAction* toggle = bar->toggleViewAction();
        const QString own = toggle->text();
        // Must be compared before the title changes: afterwards Qt has already put the new title
        // into the action, and a name given by the program could not be told from it.
        const bool named = own != bar->windowTitle();
        translateWindowTitle(w);
        if (named)
            toggle->setText(own);
    }
    retranslate(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
    retranslate(w->statusTip(), [w](const QString& t) { w->setStatusTip(t); });
    translateOwnText(w);
    if (auto* menu = qobject_cast<QMenu*>(w))
        retranslate(menu->title(), [menu](const QString& t) { menu->setTitle(t); });
    // For menus, menu bars and tool bars these are the entries; translateAction follows them down
    // into submenus, so menus not yet opened are translated too.
    const auto actions = w->actions();
    for (QAction* a : actions)
        translateAction(a);
}

void translateAction(QAction* a)
{
    if (!a || marked(a) || a->isSeparator())
        return;

    // Texts given through setActionText win over the dictionary. The property is invalid on other
    // actions, which go on to the lookup below.
    const QVariant own = a->property(state().russian ? kRuText : kEnText);
    if (own.isValid()) {
        a->setText(own.toString());
        const QString tip = a->toolTip();
        if (!tip.isEmpty())
            retranslate(tip, [a](const QString& t) { a->setToolTip(t); });
        return;
    }

    const QString text = a->text();
    const QString t = translate(text);
    if (t != text)
        a->setText(t);
    // Qt derives a tool tip from the text; such a tip follows the text by itself.
    const QString plain = stripMnemonics(t);
    // Without a tip of its own an action reports one made from its text: "&Открыть" gives
    // "Открыть", which equals plain and is skipped. Setting it explicitly would pin the tip, and
    // it would no longer follow the text.
    const QString tip = a->toolTip();
    if (!tip.isEmpty() && tip != plain)
        retranslate(tip, [a](const QString& s) { a->setToolTip(s); });
    const QString status = a->statusTip();
    if (!status.isEmpty() && status != plain)
        retranslate(status, [a](const QString& s) { a->setStatusTip(s); });

    if (QMenu* menu = QMenu::menuInAction(a)) {
        retranslate(menu->title(), [menu](const QString& s) { menu->setTitle(s); });
        // The mark on a menu keeps its entries out even when the menu is reached through its
        // action.
        if (!marked(menu)) {
            const auto actions = menu->actions();
            for (QAction* sub : actions)
                translateAction(sub);
        }
    }
}

void translateWindow(QWidget* w)
{
    if (!w || !state().installed)
        return;
    translateWidget(w);
    // The search is recursive but leaves out w itself, hence the separate call above. A mark
    // covers one widget and its actions; child widgets are still visited and need their own.
    const auto children = w->findChildren<QWidget*>();
    for (QWidget* c : children)
        translateWidget(c);
}

void setActionText(QAction* a, const char* ru, const char* en)
{
    if (!a)
        return;
    const QString r = QString::fromUtf8(ru);
    const QString e = QString::fromUtf8(en);
    a->setProperty(kRuText, r);
    a->setProperty(kEnText, e);
    // Before install the state says English, so the English text is shown until translateAction
    // picks the text again.
    a->setText(state().russian ? r : e);
}

QString settingsPath()
{
    // The generic location contains no application name, so programs that call this share one file
    // and with it one language choice.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/UMX_Suite_Qt/Common.ini");
}

int languageSetting()
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    const QString value = settings.value(QLatin1String(kLanguageKey), QStringLiteral("system")).toString();
    if (value.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return 1;
    if (value.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return 2;
    // A missing or unknown value counts as "system"; the comparisons above ignore case, so "RU"
    // gives 1.
    return 0;
}

void loadQtTranslation(bool russian)
{
    auto& s = state();
    // The pointer clears itself if the application has already deleted the translator, so a stale
    // one is not removed or deleted twice.
    if (s.qtTranslator) {
        QCoreApplication::removeTranslator(s.qtTranslator);
        delete s.qtTranslator;
        s.qtTranslator = nullptr;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Qt's source texts are English, so for English it is enough that the old translator is gone.
    if (!russian || !app)
        return;
    auto* translator = new QTranslator(app);
    const QStringList folders = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    };
    // The folder beside the program is tried before Qt's own, and the first that loads wins. If
    // neither does, the translator is deleted and qtTranslator stays null.
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            QCoreApplication::installTranslator(translator);
            s.qtTranslator = translator;
            return;
        }
    }
    delete translator;
}

void install()
{
    auto& s = state();
    QCoreApplication* app = QCoreApplication::instance();
    // A second call does nothing, so there is one filter; without an application object there is
    // nothing to attach it to.
    if (s.installed || !app)
        return;
    loadDictionary();
    s.russian = russianFor(languageSetting());
    s.chosenRussian = s.russian;
    s.installed = true;
    loadQtTranslation(s.russian);
    app->installEventFilter(new Filter(app));
}

void setLanguage(int code)
{
    {
        // The block ends the life of the settings object, whose destructor writes the choice to
        // disk before the widgets are redone.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QLatin1String(kLanguageKey),
                          code == 1 ? QStringLiteral("ru") : code == 2 ? QStringLiteral("en") : QStringLiteral("system"));
    }
    auto& s = state();
    s.chosenRussian = russianFor(code);
    if (!s.held)
        showChosenLanguage();
}

void holdLanguageSwitches()
{
    state().held = true;
}

bool isRussianChosen()
{
    return state().chosenRussian;
}

void showChosenLanguage()
{
    auto& s = state();
    // Nothing to redo when the choice changes but the language does not, as from "system" to
    // Russian on a Russian system.
    if (s.chosenRussian == s.russian)
        return;
    // Must come before the widgets: lookup selects its table by this flag, and needs the one
    // leading from the texts now on screen to the new language.
    s.russian = s.chosenRussian;
    loadQtTranslation(s.russian);
    // Hidden windows and child widgets are in this list as well, so translateWidget is enough and
    // no recursion is needed.
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets)
        translateWidget(w);
}

QMenu* addLanguageMenu(QMenu* menu)
{
    if (!menu)
        return nullptr;
    QMenu* sub = menu->addMenu(QStringLiteral("Language / Язык"));
    sub->setProperty(kNoTranslate, true);
    // Both marks are needed: translateWidget meets the menu itself, translateAction meets its
    // action in the parent menu.
    sub->menuAction()->setProperty(kNoTranslate, true);
    auto* group = new QActionGroup(sub);
    group->setExclusive(true);
    const int stored = languageSetting();
    const struct {
        const char* text;
        int code;
    } entries[] = {
        {"System / Как в системе", 0},
        {"Русский", 1},
        {"English", 2},
    };
    for (const auto& e : entries) {
        QAction* a = sub->addAction(QString::fromUtf8(e.text));
        a->setCheckable(true);
        a->setProperty(kNoTranslate, true);
        group->addAction(a);
        a->setChecked(e.code == stored);
        const int code = e.code;
        // Reacts to triggered, which setChecked does not emit, so building the menu stores
        // nothing. With sub as context the connection ends with the menu.
        QObject::connect(a, &QAction::triggered, sub, [code] { setLanguage(code); });
    }
    return sub;
}

} // namespace umxi18n
