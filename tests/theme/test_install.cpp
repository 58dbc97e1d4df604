/*
 * Checks what theme::install() does to the running application: numeric locale, style, palette,
 * style sheet, tool-tip font, event filters, dialog hook and window icon, and also how
 * theme::fitToScreen sizes a window. All tests share one QApplication, so what one installs is
 * still there for the next. A test that depends on a starting state therefore sets it first, for
 * instance with startFromPlainStyle or by clearing the hook or the icon. Results are read back
 * through Qt's own getters or from polished widgets.
 */
#include "dialoghook.h"
#include "tipfilter.h"
#include "umxabout.h"
#include "umxi18nfilter.h"
#include "umxpackagestyle.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

#include <clocale>
#include <cstring>
#include <memory>

namespace {

// The application style as the program set it, seen through the wrapper Qt
// puts around it once a style sheet exists.
QStyle* underlyingStyle()
{
    QStyle* style = QApplication::style();
    // QStyleSheetStyle is private to Qt, so it is recognised by its class name, and the style it
    // wraps is found as its direct child. If there is no such child, the wrapper itself is
    // returned.
    if (style->inherits("QStyleSheetStyle")) {
        if (auto* base = style->findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly))
            return base;
    }
    return style;
}

// Tests share one application: start each from a style that is no proxy.
void startFromPlainStyle()
{
    // QApplication takes ownership of the new style and deletes the one it replaces, so pointers
    // to the old style must not be used after this.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // install() keeps a proxy style it finds, so one left by an earlier test would spoil the next.
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(qobject_cast<QProxyStyle*>(underlyingStyle()), nullptr);
}

// Counts the direct children of the application object, including those of a type derived from T.
// dynamic_cast needs no Q_OBJECT macro in T, unlike qobject_cast.
template <typename T>
int childrenOfType()
{
    int n = 0;
    for (QObject* child : qApp->children()) {
        if (dynamic_cast<T*>(child))
            ++n;
    }
    return n;
}

TEST(ThemeInstall, NumericLocaleIsCWhateverItWasBefore)
{
    // Moves away from "C" first, as the check would otherwise pass even if install() did nothing.
    // setlocale returns null when the system lacks the locale, which ends the test here.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
    ASSERT_STRNE(std::setlocale(LC_NUMERIC, nullptr), "C");
    theme::install();
    // With a null name setlocale only reports the current locale and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(ThemeInstall, PlainStyleReplacedByProxyOverFusion)
{
    startFromPlainStyle();
    theme::install();
    auto* style = dynamic_cast<theme::UmxPackageStyle*>(underlyingStyle());
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->baseStyle(), nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
}

TEST(ThemeInstall, ProgramsOwnProxyStyleIsKept)
{
    // QPointer turns null when the object is deleted. If install() replaced the style, the
    // comparison below would meet a null pointer and fail, not a dangling one.
    QPointer<QProxyStyle> own = new QProxyStyle(QStringLiteral("Fusion"));
    QApplication::setStyle(own);
    theme::install();
    EXPECT_EQ(underlyingStyle(), own.data());
    startFromPlainStyle(); // leaves no foreign style behind for other tests
}

TEST(ThemeInstall, SecondInstallChangesNothing)
{
    startFromPlainStyle();
    theme::setProgramId(QStringLiteral("plavex_x"));
    theme::install();
    // Both the style in use and the one beneath a style-sheet wrapper are kept by address, so an
    // equal but newly created style counts as a change.
    QStyle* const style = QApplication::style();
    QStyle* const base = underlyingStyle();
    const QPalette palette = QApplication::palette();
    const QString sheet = qApp->styleSheet();
    const QFont tipFont = QToolTip::font();
    const int tipFilters = childrenOfType<theme::TipFilter>();
    const int translationFilters = childrenOfType<umxi18n::Filter>();

    theme::install();
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_EQ(underlyingStyle(), base);
    EXPECT_EQ(QApplication::palette(), palette);
    EXPECT_EQ(qApp->styleSheet(), sheet);
    EXPECT_EQ(QToolTip::font(), tipFont);
    // Exactly one filter even when earlier tests have already called install().
    EXPECT_EQ(tipFilters, 1);
    EXPECT_EQ(childrenOfType<theme::TipFilter>(), 1) << "a second tool-tip filter would show every tip twice";
    // Compared with the earlier count only; the number itself is not laid down here.
    EXPECT_EQ(childrenOfType<umxi18n::Filter>(), translationFilters);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(ThemeInstall, SetsTheAboutBoxHookAndToolTipFont)
{
    // Cleared first, so that the hook found afterwards can only come from this call.
    setDialogCreatedHook(nullptr);
    theme::install();
    EXPECT_EQ(dialogCreatedHook(), &umxabout::onDialogCreated);
    EXPECT_EQ(QToolTip::font().family(), theme::uiFontFamily());
    EXPECT_EQ(QToolTip::font().pointSize(), 10);
    EXPECT_NE(qApp->font().family(), theme::uiFontFamily()) << "the tool-tip font must not become the application font";
}

TEST(ThemeInstall, WindowIconOnlyWithAProgramId)
{
    // The window icon belongs to the whole application, and an earlier test with a program id may
    // have left one.
    QApplication::setWindowIcon(QIcon());
    theme::setProgramId(QString());
    theme::install();
    EXPECT_TRUE(QApplication::windowIcon().isNull());

    theme::setProgramId(QStringLiteral("umxsig"));
    theme::install();
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    // QIcon has no comparison operator, so the two icons are compared by the picture they give at
    // 32 pixels.
    EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), theme::appIcon().pixmap(32).toImage());
}

TEST(ThemeInstall, MenuBarEntriesTouchAndShortcutsAreNotUnderlined)
{
    // A Fusion style of the test's own to compare with. It is never handed to QApplication, so the
    // test has to delete it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // If Fusion itself left no space, the zero expected below would prove nothing about the theme.
    ASSERT_GT(fusion->pixelMetric(QStyle::PM_MenuBarItemSpacing), 0) << "the test needs Fusion to space entries";

    startFromPlainStyle();
    theme::install();
    EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_MenuBarItemSpacing), 0);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut), 0);
    EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent),
              fusion->pixelMetric(QStyle::PM_ScrollBarExtent))
        << "other metrics stay Fusion's";

    QMenuBar bar;
    QAction* file = bar.addAction(QStringLiteral("&File"));
    QAction* edit = bar.addAction(QStringLiteral("&Edit"));
    bar.resize(400, 30);
    bar.show();
    // QRect::right() is left + width - 1, so entries that touch differ by one: an entry 40 pixels
    // wide at 0 ends at 39 and the next one starts at 40.
    EXPECT_EQ(bar.actionGeometry(edit).left(), bar.actionGeometry(file).right() + 1);
}

TEST(ThemeInstall, PaletteCarriesTheSuiteColours)
{
    theme::install();
    const QPalette p = QApplication::palette();
    // The rows mix colour groups, because a palette can be filled for one group only. Disabled
    // text has its own colour, 0x6c7d97, while the disabled window keeps the active background.
    const struct {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QRgb colour;
    } cases[] = {
        {QPalette::Active, QPalette::Window, 0x0a0e16},        {QPalette::Inactive, QPalette::WindowText, 0xe7eef7},
        {QPalette::Active, QPalette::Base, 0x0a0e16},          {QPalette::Active, QPalette::AlternateBase, 0x131a28},
        {QPalette::Active, QPalette::Text, 0xe7eef7},          {QPalette::Disabled, QPalette::Button, 0x131a28},
        {QPalette::Active, QPalette::ButtonText, 0xe7eef7},    {QPalette::Active, QPalette::Highlight, 0x34e3c4},
        {QPalette::Active, QPalette::HighlightedText, 0x0a0e16}, {QPalette::Active, QPalette::ToolTipBase, 0x131a28},
        {QPalette::Active, QPalette::ToolTipText, 0xe7eef7},   {QPalette::Disabled, QPalette::Text, 0x6c7d97},
        {QPalette::Disabled, QPalette::ButtonText, 0x6c7d97},  {QPalette::Disabled, QPalette::Window, 0x0a0e16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.color(c.group, c.role).rgb() & 0xffffff, c.colour)
            << "group " << c.group << " role " << c.role;
    }
}

// A syntax slip anywhere in the sheet makes Qt drop all of it; rules near the
// start and the end show that it is read whole.
TEST(ThemeInstall, StyleSheetReachesWidgets)
{
    theme::install();
    EXPECT_EQ(qApp->styleSheet(), theme::styleSheet());

    QWidget window;
    auto* plain = new QLabel(QStringLiteral("plain"), &window);
    auto* dim = new QLabel(QStringLiteral("dim"), &window);
    // The properties and the object name are set before the widget is polished, since that is when
    // the sheet's selectors are matched against them.
    dim->setProperty("dim", true);
    auto* stage = new QLabel(QStringLiteral("stage"), &window);
    stage->setObjectName(QStringLiteral("umxProgressStage"));
    stage->setProperty("state", QStringLiteral("err"));
    QDialog dialog;
    auto* inDialog = new QLabel(QStringLiteral("dialog"), &dialog);
    auto* dialogButton = new QPushButton(QStringLiteral("OK"), &dialog);

    // The same kind of label is expected at 10 points in a plain window and at 8 in a QDialog, so
    // the dialog rows check a rule that depends on the parent.
    const struct {
        const char* name;
        QWidget* widget;
        QRgb colour;
        double points;
    } cases[] = {
        {"plain label", plain, 0xe7eef7, 10},     {"dim label", dim, 0x9fb0c8, 10},
        {"failed stage", stage, 0xff6b6b, 10},    {"label in a dialog", inDialog, 0xe7eef7, 8},
        {"button in a dialog", dialogButton, 0xe7eef7, 8},
    };
    for (const auto& c : cases) {
        // Applies the style sheet without showing the window; before this, palette and font need
        // not carry its values yet.
        c.widget->ensurePolished();
        // A button draws its text with ButtonText, a label with WindowText, so the sheet's colour
        // lands in different roles.
        const QPalette::ColorRole role = qobject_cast<QPushButton*>(c.widget) ? QPalette::ButtonText
                                                                              : QPalette::WindowText;
        EXPECT_EQ(c.widget->palette().color(role).rgb() & 0xffffff, c.colour) << c.name;
        EXPECT_DOUBLE_EQ(c.widget->font().pointSizeF(), c.points) << c.name;
    }
}

// A widget whose preferred size is set by the test.
class SizedWidget : public QWidget {
public:
    explicit SizedWidget(QSize hint)
        : hint_(hint)
    {
    }
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

TEST(FitToScreen, LimitsToTheScreenAndCentresInsideIt)
{
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    // The limits are 95 % of the width and 88 % of the height, cut to whole pixels: an area of
    // 1920 by 1080 gives 1824 and 950 (from 950.4).
    const int maxW = static_cast<int>(a.width() * 0.95);
    const int maxH = static_cast<int>(a.height() * 0.88);
    const struct {
        const char* name;
        QSize hint;
        QSize expected;
    } cases[] = {
        {"taller than the screen", QSize(300, a.height() * 3), QSize(300, maxH)},
        {"wider than the screen", QSize(a.width() * 2, 200), QSize(maxW, 200)},
        {"fits", QSize(320, 240), QSize(320, 240)},
    };
    for (const auto& c : cases) {
        SizedWidget w(c.hint);
        w.setFixedHeight(c.hint.height()); // a fixed height must not survive the fit
        theme::fitToScreen(&w);
        EXPECT_EQ(w.size(), c.expected) << c.name;
        // Centred in whole pixels, but never left of the area: on an area from 0 to 1919 a window
        // 320 wide lands at 959 - 160 = 799.
        EXPECT_EQ(w.x(), qMax(a.left(), (a.left() + a.right()) / 2 - w.width() / 2)) << c.name;
        EXPECT_EQ(w.y(), qMax(a.top(), (a.top() + a.bottom()) / 2 - w.height() / 2)) << c.name;
        EXPECT_GE(w.x(), a.left()) << c.name;
        EXPECT_GE(w.y(), a.top()) << c.name;
    }
    // A null widget must be accepted; the test passes this point if the call returns.
    theme::fitToScreen(nullptr);
}

} // namespace
