/*
 * Carries out the copy, save, export and print commands on one pane. Saving and exporting follow
 * one course: return when the pane is null, ask for a path or folder, take an empty answer as a
 * silent cancel, then write and report success in the status bar or failure in a warning box.
 * Copying, image saving and printing first make sure that the view yields a picture. The last
 * image folder is kept in the settings store between calls, while page setup lives in the QPrinter
 * that the caller passes in.
 */
#include "viewcommands.h"

#include "animationexport.h"
#include "animationexportdialog.h"
#include "fielddocument.h"
#include "fieldpane.h"
#include "fieldrhiview.h"
#include "umxi18n.h"
#include "viewpage.h"
#include "viewsettings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>

namespace umxflux {

namespace {

const char kImageDir[] = "ImageDir";

// Returned untranslated, because warn() does the translation.
QString noImageText()
{
    return QStringLiteral("Не удалось получить изображение вида (окно свёрнуто или графика не запущена).");
}

void showStatus(QMainWindow *window, const QString &text, int ms)
{
    window->statusBar()->showMessage(umxi18n::translate(text), ms);
}

void warn(QMainWindow *window, const QString &text)
{
    QMessageBox::warning(window, QStringLiteral("UmxFlux"), umxi18n::translate(text), QMessageBox::Ok);
}

QString documentFolder(const FieldPane &pane)
{
    return QFileInfo(pane.document->filePath()).absolutePath();
}

// Only the last suffix is dropped: "run.v2.dat" gives "run.v2", so dots inside the name survive in
// the suggested file names.
QString documentBaseName(const FieldPane &pane)
{
    return QFileInfo(pane.document->filePath()).completeBaseName();
}

}  // namespace

// The suffix is appended rather than swapped: "run.dat" becomes "run.dat.frames", while
// "RUN.FRAMES" comes back unchanged because the test ignores case.
QString suggestedSeriesPath(const QString &documentPath)
{
    if (documentPath.endsWith(QLatin1String(".frames"), Qt::CaseInsensitive))
        return documentPath;
    return documentPath + QStringLiteral(".frames");
}

// The skipped count appears only when it is above zero, so a complete save gives the short text.
QString seriesSavedText(int written, int skipped)
{
    if (skipped > 0)
        return QStringLiteral("Записано тактов: %1, пропущено нечитаемых: %2").arg(written).arg(skipped);
    return QStringLiteral("Записано тактов: %1").arg(written);
}

void copyPaneImage(QMainWindow *window, FieldPane *pane)
{
    if (!pane)
        return;
    const QImage image = pane->grabImage();
    if (image.isNull()) {
        showStatus(window, QStringLiteral("Не удалось получить изображение вида"), 4000);
        return;
    }
    QApplication::clipboard()->setImage(image, QClipboard::Clipboard);
    showStatus(window, QStringLiteral("Изображение скопировано в буфер обмена"), 3000);
}

void savePaneImage(QMainWindow *window, FieldPane *pane)
{
    if (!pane)
        return;
    // Grabbed before the file dialog opens, so the saved picture is the view as it was when the
    // command was given.
    const QImage image = pane->grabImage();
    if (image.isNull()) {
        warn(window, noImageText());
        return;
    }
    QSettings store = settingsStore();
    // The document's own folder serves only until a first image folder has been stored.
    const QString folder = store.value(QLatin1String(kImageDir), documentFolder(*pane)).toString();
    const QString suggested = QDir(folder).filePath(documentBaseName(*pane) + QStringLiteral(".png"));
    const QString path = QFileDialog::getSaveFileName(window, umxi18n::translate(QStringLiteral("Сохранить изображение")),
                                                      suggested, QStringLiteral("PNG (*.png);;JPEG (*.jpg);;BMP (*.bmp)"));
    if (path.isEmpty())
        return;
    // Stored before the write is tried, so the chosen folder is remembered even when saving fails.
    store.setValue(QLatin1String(kImageDir), QFileInfo(path).absolutePath());
    // QImage takes the format from the path's suffix, so the name decides between PNG, JPEG and
    // BMP, not the filter picked in the dialog.
    if (image.save(path))
        showStatus(window, QStringLiteral("Сохранено: %1").arg(QDir::toNativeSeparators(path)), 4000);
    else
        warn(window, QStringLiteral("Не удалось записать %1").arg(path));
}

void savePaneSeries(QMainWindow *window, FieldPane *pane)
{
    if (!pane)
        return;
    const QString path = QFileDialog::getSaveFileName(
        window, umxi18n::translate(QStringLiteral("Сохранить такты серией")),
        suggestedSeriesPath(pane->document->filePath()), umxi18n::translate(QStringLiteral("Серия тактов (*.frames)")));
    if (path.isEmpty())
        return;
    QString error;
    SavedFrames saved;
    if (pane->document->saveFrames(path, &error, &saved))
        showStatus(window, seriesSavedText(saved.written, saved.skipped), 4000);
    else
        warn(window, QStringLiteral("Не удалось записать серию: %1").arg(error));
}

void exportPaneAnimation(QMainWindow *window, FieldPane *pane)
{
    if (!pane)
        return;
    const int n = pane->frameCount();
    // The pane's speed is offered as the frame rate but capped at 50: a speed of 120 is passed as
    // 50, a speed of 25 stays 25.
    AnimationExportDialog dialog(n, std::min(pane->settings.speed, 50), pane->rhiView->width(), window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // This flag decides what the target is, one file for a GIF or an existing folder for PNG
    // frames, and exportAnimation receives the same flag, so the two must stay in step.
    const bool gif = dialog.gif();
    QString target;
    if (gif) {
        target = QFileDialog::getSaveFileName(window, umxi18n::translate(QStringLiteral("Анимация GIF")),
                                              documentFolder(*pane) + QLatin1Char('/') + documentBaseName(*pane)
                                                  + QStringLiteral(".gif"),
                                              QStringLiteral("GIF (*.gif)"));
    } else {
        target = QFileDialog::getExistingDirectory(window, umxi18n::translate(QStringLiteral("Папка для кадров PNG")),
                                                   documentFolder(*pane), QFileDialog::ShowDirsOnly);
    }
    if (target.isEmpty())
        return;
    const std::vector<int> frames = exportFrameList(dialog.firstFrame(), dialog.lastFrame(), dialog.step());
    QString error;
    if (exportAnimation(pane, frames, target, gif, dialog.fps(), dialog.pictureWidth(), &error, window))
        showStatus(window, QStringLiteral("Записано: %1").arg(QDir::toNativeSeparators(target)), 5000);
    else
        warn(window, QStringLiteral("Экспорт прерван: %1").arg(error));
}

void printPane(QMainWindow *window, QPrinter *printer, FieldPane *pane, bool preview)
{
    if (!pane)
        return;
    // This grab is only a test that stops the command before a dialog opens. The picture is thrown
    // away, and paintViewPage grabs a new one when the page is painted.
    if (pane->grabImage().isNull()) {
        warn(window, noImageText());
        return;
    }
    // Both dialogs run their own event loop, during which the pane may be deleted. The QPointer
    // then turns null, and the checks below skip the painting.
    const QPointer<FieldPane> guarded(pane);
    if (preview) {
        QPrintPreviewDialog dialog(printer, window);
        dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));
        dialog.resize(1000, 760);
        // The preview emits this signal each time it needs its pages again, for example after a
        // change of orientation, so the slot must be able to paint repeatedly. It paints on the
        // printer handed to it.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [guarded](QPrinter *target) {
            if (guarded)
                paintViewPage(target, guarded);
        });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(printer, window);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() == QDialog::Accepted && guarded)
        paintViewPage(printer, guarded);
}

void setUpPage(QMainWindow *window, QPrinter *printer)
{
    // An accepted dialog writes the layout into the printer itself, so the result needs no
    // handling here; a later print on the same printer uses it.
    QPageSetupDialog dialog(printer, window);
    dialog.exec();
}

}  // namespace umxflux
