/*
 * Settles the program's identity, look and rendering backend. setupApplication sets the names
 * first and then hands over to applyTheme, which loads the fonts before it uses them.
 * chooseRhiBackend is independent of both: it edits the argument list it is given and leaves its
 * result in startupRhiApi.
 */
#include "startup.h"

#include "fluxfonts.h"
#include "rhiwidget.h"
#include "umxtheme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleFactory>

namespace umxflux {

// The extern declaration in startup.h gives this constant external linkage; without that include
// it would be private to this file. Qt separates the filters at each double semicolon.
const QString fieldFileFilter = QStringLiteral(
    "Файлы поля (*.ex *.ey *.hz *.em *.tf *.AMP *.FAZ *.frames *.tt);;Поле в такт (*.ex *.tf);;"
    "Амплитуда и фаза (*.AMP *.FAZ);;Серия тактов (*.ex.frames);;Все файлы (*.*)");

void setupApplication(QApplication &app)
{
    QCoreApplication::setApplicationName(QStringLiteral("UmxFlux"));
    QCoreApplication::setOrganizationName(QStringLiteral("UMX Suite"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("UmxFlux"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
    applyTheme(app);
}

void chooseRhiBackend(QStringList &arguments)
{
    QString choice = qEnvironmentVariable("UMXFLUX_RHI").toLower();
    const QString rhiEquals = QStringLiteral("--rhi=");
    // The index moves on only when nothing was removed, because a removal shifts the next argument
    // into place i.
    for (int i = 0; i < arguments.size();) {
        const QString &a = arguments.at(i);
        // A trailing "--rhi" with no value after it stays in the list. The reference a points into
        // the list, so it must not be used after a removal.
        if (a == QLatin1String("--rhi") && i + 1 < arguments.size()) {
            choice = arguments.at(i + 1).toLower();
            arguments.remove(i, 2);
        } else if (a.startsWith(rhiEquals)) {
            choice = a.mid(rhiEquals.size()).toLower();
            arguments.removeAt(i);
        } else if (a == QLatin1String("--warp")) {
            arguments.removeAt(i);
        } else {
            ++i;
        }
    }
    // A backend the machine cannot honour fails later, in the renderer.
    startupRhiApi = choice == QLatin1String("vulkan") ? RhiWidget::Api::Vulkan : RhiWidget::Api::OpenGL;
}

namespace {

QPalette fluxPalette()
{
    QPalette p;
    // Order matters: the entries for all groups also set the disabled one, so the disabled colours
    // have to follow them.
    const struct
    {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        const char *colour;
    } brushes[] = {
        {QPalette::All, QPalette::Window, "#0a0e16"},
        {QPalette::All, QPalette::WindowText, "#e7eef7"},
        {QPalette::All, QPalette::Base, "#0a0e16"},
        {QPalette::All, QPalette::AlternateBase, "#0e1320"},
        {QPalette::All, QPalette::Text, "#e7eef7"},
        {QPalette::All, QPalette::Button, "#131a28"},
        {QPalette::All, QPalette::ButtonText, "#e7eef7"},
        {QPalette::All, QPalette::Highlight, "#34e3c4"},
        {QPalette::All, QPalette::HighlightedText, "#0a0e16"},
        {QPalette::All, QPalette::ToolTipBase, "#131a28"},
        {QPalette::All, QPalette::ToolTipText, "#e7eef7"},
        {QPalette::All, QPalette::PlaceholderText, "#6c7d97"},
        {QPalette::Disabled, QPalette::Text, "#6c7d97"},
        {QPalette::Disabled, QPalette::WindowText, "#6c7d97"},
        {QPalette::Disabled, QPalette::ButtonText, "#6c7d97"},
        {QPalette::All, QPalette::Link, "#34e3c4"},
    };
    for (const auto &b : brushes)
        p.setBrush(b.group, b.role, QBrush(QColor(QLatin1String(b.colour))));
    return p;
}

}  // namespace

void applyTheme(QApplication &app)
{
    // The kit embeds the typefaces once for every program.
    theme::registerFonts();
    // The application takes ownership of the style object.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(uiFont(13, 400));
    QApplication::setPalette(fluxPalette());
    app.setStyleSheet(fluxStyleSheet());
}

}  // namespace umxflux
