// Pictures of the export dialog, the four pages of the view parameters and
// the print preview, in both languages, for a person to look at
// (UMX_SCREENSHOT_DIR; run under Xvfb).
#include "animationexportdialog.h"
#include "guitestenvironment.h"
#include "modalwatch.h"
#include "panetesthelpers.h"
#include "parametersdialog.h"
#include "umxi18n.h"
#include "viewcommands.h"

#include <QApplication>
#include <QMainWindow>
#include <QPrinter>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Puts a small synthetic wave into a pane and walks the export dialog, the parameter pages and the
// print preview once per language, saving a picture at each stop. The language is set before the
// pane and dialogs of a round are built. Events are drained before each picture so that pending
// layout and painting are done.
fluxtest::FrameSpec Wave()
{
    fluxtest::FrameSpec spec;
    spec.nX = 40;
    spec.nY = 24;
    // Row by row with i running fastest, 40 * 24 = 960 values in all.
    for (int j = 0; j < spec.nY; ++j)
        for (int i = 0; i < spec.nX; ++i)
            spec.values.push_back(std::sin(i * 0.4) * std::cos(j * 0.3));
    return spec;
}

void Settle()
{
    // Handling one event can post others, so a single pass may leave a layout or repaint waiting.
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
}

TEST(FluxUiScreens, ExportParametersAndPreviewInBothLanguages)
{
    fluxtest::Folder folder;
    for (const int language : {1, 2}) {
        const QString suffix = language == 1 ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        umxi18n::setLanguage(language);
        auto pane = panetest::OpenPane(folder.Write("run.ex", fluxtest::FrameText(Wave())));
        pane->resize(640, 480);
        Settle();

        umxflux::AnimationExportDialog exportDialog(120, 10, 640);
        exportDialog.show();
        Settle();
        saveScreenshot(&exportDialog, QStringLiteral("export") + suffix);
        exportDialog.hide();

        umxflux::ParametersDialog parameters(pane->settings, umxflux::parametersContext(*pane), {});
        parameters.show();
        auto *tabs = parameters.findChild<QTabWidget *>();
        for (int tab = 0; tab < 4; ++tab) {
            tabs->setCurrentIndex(tab);
            Settle();
            saveScreenshot(&parameters, QStringLiteral("parameters%1").arg(tab) + suffix);
        }
        parameters.hide();

        QMainWindow window;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        bool seen = false;
        // The watch has to exist before printPane, which stays in the preview until the dialog is
        // closed; reject() lets it return.
        ModalWatch watch([&](QDialog *dialog, int) {
            Settle();
            saveScreenshot(dialog, QStringLiteral("preview") + suffix);
            seen = true;
            dialog->reject();
        });
        umxflux::printPane(&window, &printer, pane.get(), true);
        EXPECT_TRUE(seen);
    }
    // The language outlives this test, so it is put back to 2 for those that follow.
    umxi18n::setLanguage(2);
}

}  // namespace
