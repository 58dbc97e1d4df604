/*
 * Applies one dark look to a running QApplication and sizes windows to their screen. install()
 * runs in a fixed order: style, numeric locale, fonts, icon, hooks, palette, tool-tip filter and
 * finally the style sheet. It can be repeated because the style and the filter are each checked
 * before being created.
 */
#include "umxtheme.h"

#include "tipfilter.h"
#include "umxabout.h"
#include "umxi18n.h"
#include "umxpackagestyle.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <clocale>

namespace theme {

namespace {

// Turns null when the filter is destroyed, so install() adds a filter only while none is alive.
QPointer<TipFilter> g_tipFilter;

// Once an application style sheet exists, Qt wraps the application style in a
// private style-sheet style that holds the real one as its child.
QStyle* underlyingStyle()
{
    QStyle* style = QApplication::style();
    // The wrapper class is private to Qt, so it can only be recognised by its class name.
    if (style && style->inherits("QStyleSheetStyle")) {
        if (auto* base = style->findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly))
            return base;
    }
    return style;
}

QPalette suitePalette()
{
    QPalette p;
    const struct {
        QPalette::ColorRole role;
        const char* colour;
    } all[] = {
        {QPalette::Window, "#0a0e16"},      {QPalette::WindowText, "#e7eef7"},
        {QPalette::Base, "#0a0e16"},        {QPalette::AlternateBase, "#131a28"},
        {QPalette::Text, "#e7eef7"},        {QPalette::Button, "#131a28"},
        {QPalette::ButtonText, "#e7eef7"},  {QPalette::Highlight, "#34e3c4"},
        {QPalette::HighlightedText, "#0a0e16"}, {QPalette::ToolTipBase, "#131a28"},
        {QPalette::ToolTipText, "#e7eef7"},
    };
    for (const auto& entry : all)
        p.setBrush(QPalette::All, entry.role, QColor(QLatin1String(entry.colour)));
    // The loop has filled every colour group, so the disabled greys must come after it or they
    // would be overwritten.
    p.setBrush(QPalette::Disabled, QPalette::Text, QColor(0x6c, 0x7d, 0x97));
    p.setBrush(QPalette::Disabled, QPalette::ButtonText, QColor(0x6c, 0x7d, 0x97));
    return p;
}

void setToolTipFont()
{
    QToolTip::setFont(QFont(uiFontFamily(), 10));
}

} // namespace

void install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;

    // Any proxy style counts as already installed, and QApplication takes ownership of the new
    // one. Testing the wrapper instead would replace the style on every repeated call.
    if (!qobject_cast<QProxyStyle*>(underlyingStyle()))
        QApplication::setStyle(new UmxPackageStyle);

    // The kernels parse and print numbers through the C library.
    std::setlocale(LC_NUMERIC, "C");

    registerFonts();
    // The icon is set only when a program id exists, so setProgramId() has to run before
    // install().
    if (!programId().isEmpty())
        QApplication::setWindowIcon(appIcon());
    umxabout::installDialogHook();
    umxi18n::install();
    QApplication::setPalette(suitePalette());
    setToolTipFont();

    if (!g_tipFilter) {
        g_tipFilter = new TipFilter(app);
        app->installEventFilter(g_tipFilter);
    }
    app->setStyleSheet(styleSheet());
    // The first style sheet makes Qt swap the application style, which resets
    // the per-class fonts from the platform theme.
    setToolTipFont();
}

QBrush documentAreaBackground()
{
    return QColor(0x07, 0x0a, 0x10);
}

void fitToScreen(QWidget* w)
{
    if (!w)
        return;
    QScreen* screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect a = screen->availableGeometry();
    // An explicit minimum height would stop resize() from shrinking the window to the limit below.
    w->setMinimumHeight(0);
    w->setMaximumHeight(a.height());
    const QSize hint = w->sizeHint();
    const int maxWidth = static_cast<int>(a.width() * 0.95);
    const int maxHeight = static_cast<int>(a.height() * 0.88);
    w->resize(qMin(hint.width(), maxWidth), qMin(hint.height(), maxHeight));
    // With an available area of 1920 x 1040 at the origin and a hint of 800 x 1000, the height is
    // cut to 915, and the window goes to x = 959 - 400 = 559 and y = 519 - 457 = 62.
    const int x = (a.left() + a.right()) / 2 - w->width() / 2;
    const int y = (a.top() + a.bottom()) / 2 - w->height() / 2;
    // A window larger than the area keeps its top left corner visible.
    w->move(qMax(x, a.left()), qMax(y, a.top()));
}

} // namespace theme
