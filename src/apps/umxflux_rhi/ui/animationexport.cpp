/*
 * Steps a pane through a list of frames, grabs each view, scales it and writes it to one GIF or to
 * numbered PNG files. The small functions supply the frame list, timing, file names and the
 * dialog's proposals. exportAnimation() drives the pane itself and puts its frame back at the end.
 */
#include "animationexport.h"

#include "fielddocument.h"
#include "fieldpane.h"
#include "gifwriter.h"
#include "umxi18n.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace umxflux {

std::vector<int> exportFrameList(int first, int last, int step)
{
    std::vector<int> frames;
    step = std::max(step, 1);
    // From 1 to 10 in steps of 4 gives 0, 4, 8; the last frame is included only when a step lands
    // on it.
    for (int index = first - 1; index < last; index += step)
        frames.push_back(index);
    return frames;
}

int gifDelay(int fps)
{
    // Whole hundredths, so 30 frames per second gives 3; the result is never below 2, which 50
    // already reaches.
    return fps <= 1 ? 100 : std::max(100 / fps, 2);
}

int proposedExportStep(int frameCount)
{
    // 399 frames give step 1, 400 give 2 and 1000 give 5.
    return frameCount <= 399 ? 1 : frameCount / 200;
}

int proposedExportWidth(int viewWidth)
{
    return std::clamp(viewWidth, 160, 960);
}

QString exportPngName(const QString &baseName, int position)
{
    return QStringLiteral("%1_%2.png").arg(baseName).arg(position, 4, 10, QLatin1Char('0'));
}

bool exportAnimation(FieldPane *pane, const std::vector<int> &frames, const QString &target, bool gif, int fps,
                     int width, QString *error, QWidget *parent)
{
    const QString baseName = QFileInfo(pane->document->filePath()).completeBaseName();
    const int shownFrame = pane->frameIndex;
    pane->setPlaying(false);

    const int count = static_cast<int>(frames.size());
    std::unique_ptr<QProgressDialog> progress;
    if (parent) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Запись тактов…"), QStringLiteral("Прервать"), 0,
                                                     count, parent);
        progress->setWindowModality(Qt::WindowModal);
    }
    GifWriter writer;
    bool writerOpen = false;
    QString reason;
    bool ok = true;
    for (int i = 1; i <= count && ok; ++i) {
        if (progress) {
            // On a window-modal dialog setValue() also processes events, which lets a click on the
            // cancel button arrive before the check below.
            progress->setValue(i - 1);
            if (progress->wasCanceled()) {
                reason = umxi18n::translate(QStringLiteral("прервано"));
                ok = false;
                break;
            }
        }
        pane->setFrameIndex(frames[size_t(i - 1)]);
        QImage image = pane->grabImage();
        if (image.isNull()) {
            reason = umxi18n::translate(QStringLiteral("не удалось снять кадр"));
            ok = false;
            break;
        }
        image = image.scaledToWidth(width, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        if (gif) {
            // The GIF is opened only now because its height is known only from the first scaled
            // picture.
            if (!writerOpen) {
                if (!writer.open(target, image.width(), image.height())) {
                    reason = writer.errorText();
                    ok = false;
                    break;
                }
                writerOpen = true;
            }
            if (!writer.addFrame(image, gifDelay(fps))) {
                reason = writer.errorText();
                ok = false;
            }
        } else {
            const QString path = QDir(target).filePath(exportPngName(baseName, i));
            if (!image.save(path, "PNG")) {
                reason = path;
                ok = false;
            }
        }
    }
    // A stopped export still ends its GIF, so the frames written play.
    if (writerOpen && !writer.finish() && ok) {
        reason = writer.errorText();
        ok = false;
    }
    if (progress)
        progress->setValue(count);
    pane->setFrameIndex(shownFrame);
    // Written on success too, as an empty string.
    if (error)
        *error = reason;
    return ok;
}

}  // namespace umxflux
