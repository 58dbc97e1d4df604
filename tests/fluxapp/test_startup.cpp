// What start-up settles before the first window: the rendering backend from
// the environment and the options, and the viewer's own look.
#include "rhiwidget.h"
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using Api = umxflux::RhiWidget::Api;

// The variable and the process-wide choice put back after each case.
class BackendGuard
{
public:
    // The flag is kept beside the value because qgetenv() returns an empty array both for an unset
    // variable and for one set to nothing, so the value alone could not tell the destructor which
    // state to restore.
    BackendGuard() : saved_(umxflux::startupRhiApi), hadVariable_(qEnvironmentVariableIsSet("UMXFLUX_RHI")),
                     variable_(qgetenv("UMXFLUX_RHI")) {}
    ~BackendGuard()
    {
        umxflux::startupRhiApi = saved_;
        if (hadVariable_)
            qputenv("UMXFLUX_RHI", variable_);
        else
            qunsetenv("UMXFLUX_RHI");
    }

private:
    Api saved_;
    bool hadVariable_;
    QByteArray variable_;
};

struct BackendCase
{
    const char *name;
    const char *variable;  // null: unset
    QStringList arguments;
    Api api;
    // What must remain of the arguments after the call, in the same order.
    QStringList left;
};

TEST(ChooseRhiBackend, OptionsAndVariableDecideAndTheOptionsLeaveTheList)
{
    // Each row is one call. In "later option wins" both spellings of the option are consumed, the
    // second together with the "opengl" that follows it, so four arguments shrink to "x.ex" and
    // OpenGL replaces Vulkan.
    const BackendCase cases[] = {
        {"nothing given", nullptr, {}, Api::OpenGL, {}},
        {"option with its value next", nullptr, {"--rhi", "vulkan", "a.ex"}, Api::Vulkan, {"a.ex"}},
        {"option with '=' in any case", nullptr, {"--rhi=GL", "a.ex"}, Api::OpenGL, {"a.ex"}},
        {"opengl spelled out", "vulkan", {"--rhi=opengl"}, Api::OpenGL, {}},
        {"trailing option stays", nullptr, {"a.ex", "--rhi"}, Api::OpenGL, {"a.ex", "--rhi"}},
        {"trailing option leaves the variable in force", "vulkan", {"a.ex", "--rhi"}, Api::Vulkan, {"a.ex", "--rhi"}},
        {"variable in capitals", "VULKAN", {"a.ex"}, Api::Vulkan, {"a.ex"}},
        {"variable in mixed case", "OpenGL", {}, Api::OpenGL, {}},
        {"unknown variable value", "metal", {}, Api::OpenGL, {}},
        {"another unknown value", "d3d11", {"b.ex"}, Api::OpenGL, {"b.ex"}},
        {"option wins over the variable", "vulkan", {"--rhi", "gl"}, Api::OpenGL, {}},
        {"option wins the other way", "opengl", {"--rhi=Vulkan"}, Api::Vulkan, {}},
        {"later option wins", nullptr, {"--rhi=vulkan", "x.ex", "--rhi", "opengl"}, Api::OpenGL, {"x.ex"}},
        {"warp goes without effect", "vulkan", {"--warp", "a.ex", "--warp"}, Api::Vulkan, {"a.ex"}},
        {"other options and files stay", nullptr, {"--foo", "-x", "a.ex"}, Api::OpenGL, {"--foo", "-x", "a.ex"}},
        {"option names are case-sensitive", nullptr, {"--RHI=vulkan", "--Warp"}, Api::OpenGL,
         {"--RHI=vulkan", "--Warp"}},
    };
    for (const BackendCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop so that it is destroyed at the end of each row, and no row sees the
        // variable or the choice of the one before it.
        BackendGuard guard;
        if (c.variable)
            qputenv("UMXFLUX_RHI", c.variable);
        else
            qunsetenv("UMXFLUX_RHI");
        // No row expects Null, so a call that left the choice untouched would fail instead of
        // passing by luck.
        umxflux::startupRhiApi = Api::Null;
        // The call edits the list in place, so it gets a copy of the constant row.
        QStringList arguments = c.arguments;
        umxflux::chooseRhiBackend(arguments);
        EXPECT_EQ(umxflux::startupRhiApi, c.api);
        EXPECT_EQ(arguments, c.left);
    }
}

TEST(ApplyTheme, FusionWithTheViewersPaletteAndSheet)
{
    // Palette, sheet and font belong to the whole application, which other tests in this process
    // share, so they are saved here and put back at the end.
    const QPalette savedPalette = QApplication::palette();
    const QString savedSheet = qApp->styleSheet();
    const QFont savedFont = QApplication::font();
    umxflux::applyTheme(*qApp);
    const QPalette p = QApplication::palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor("#0a0e16"));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::AlternateBase), QColor("#0e1320"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::PlaceholderText), QColor("#6c7d97"));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::WindowText), QColor("#6c7d97"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::WindowText), QColor("#e7eef7"));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Link), QColor("#34e3c4"));
    // pixelSize() gives -1 for a font sized in points, so this also shows that the size was set in
    // pixels.
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
    EXPECT_EQ(qApp->styleSheet(), umxflux::fluxStyleSheet());
    // The sheet's pictures are compiled in.
    for (const char *file : {":/ui/check.svg", ":/ui/arrow_up.svg", ":/ui/arrow_down.svg"}) {
        EXPECT_TRUE(QFile::exists(QLatin1String(file))) << file;
        EXPECT_TRUE(umxflux::fluxStyleSheet().contains(QStringLiteral("url(%1)").arg(QLatin1String(file)))) << file;
    }
    // With a sheet in place Qt wraps the chosen style in its sheet style.
    QStyle *style = QApplication::style();
    // The wrapper is a private Qt class and can be recognised only by its class name. The wrapped
    // style is looked up among its direct children.
    if (style->inherits("QStyleSheetStyle"))
        style = style->findChild<QStyle *>(QString(), Qt::FindDirectChildrenOnly);
    // The lookup gives null when there is no such child, so this must stop the test before style
    // is dereferenced.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->name(), QStringLiteral("fusion"));
    qApp->setStyleSheet(savedSheet);
    QApplication::setPalette(savedPalette);
    QApplication::setFont(savedFont);
}

}  // namespace
