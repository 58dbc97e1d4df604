// The flat images over a pane's picture: the information block, the two
// legends and the centre message.
#include "fieldpane.h"

#include "fielddocument.h"
#include "fieldrhiview.h"
#include "fluxfonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace umxflux {

namespace {

// One palette for the info block, legends and centre message. infoLineColor gives kCounter to the
// frame counter row, kWarning to rows that report a problem and kDim to the rest.
const QColor kPanelBorder(36, 48, 73);
const QColor kTitle(231, 238, 247);
const QColor kBody(159, 176, 200);
const QColor kCounter(52, 227, 196);
const QColor kWarning(227, 179, 65);
const QColor kDim(108, 125, 151);

// Alpha runs from 0 to 1. The info block and the legends pass 0.82 and the centre message 0.92, so
// the message lets less of the picture through.
QColor panelFill(double alpha)
{
    QColor c(19, 26, 40);
    c.setAlphaF(float(alpha));
    return c;
}

// Position and size are in logical pixels of the view, while the image itself holds device pixels.
// The stamp goes up with each new image, which makes the change visible to whoever remembers the
// old number.
void placeSprite(SpriteItem &sprite, const QImage &image, double x, double y, double w, double h)
{
    sprite.image = image;
    ++sprite.stamp;
    sprite.visible = true;
    sprite.x = x;
    sprite.y = y;
    sprite.width = w;
    sprite.height = h;
}

// Picks the colour from the start of the Russian text, so these prefixes and the wording in
// infoLines must change together. A row "такт 3 из 10" turns kCounter, one starting with "слой ε:
// " turns kWarning, and the grid row matches nothing and is dimmed.
QColor infoLineColor(int index, const QString &line)
{
    if (index == 0)
        return kBody;
    if (line.startsWith(QStringLiteral("такт")))
        return kCounter;
    for (const char *warning : {"топология", "слой", "значения", "ошибка"})
        if (line.startsWith(QString::fromUtf8(warning)))
            return kWarning;
    return kDim;
}

}  // namespace

// Collects the rows from the current frame's header, the topology state, the strides and the last
// read error. Without a frame the list stays empty, paintOverlay then draws no block, and
// centreMessage explains the situation instead.
QStringList FieldPane::infoLines() const
{
    QStringList lines;
    if (document->frameCount() == 0 || !currentFrame)
        return lines;
    const FrameHeader &h = currentFrame->header;
    // A factor of zero or less is replaced by 1, so the divisions below stay defined. With a
    // factor of 0.001 a step of 0.002 is shown as 2.
    const double f = h.LongUnitFactor > 0 ? h.LongUnitFactor : 1;
    const double tf = h.TimeUnitFactor > 0 ? h.TimeUnitFactor : 1;
    lines << QStringLiteral("nT = %1    t = %2 %3").arg(h.nT).arg(paneNumber(h.Time / tf), h.TimeUnit);
    QString grid = QStringLiteral("%1×%2  ·  Δ = %3 %4").arg(h.nX).arg(h.nY).arg(paneNumber(h.Delta / f), h.LongUnit);
    // The drawn node counts differ from the grid's when the window covers part of the grid or a
    // stride skips nodes; the row then gives both sizes.
    if (scene.nx != gridNodesX || scene.ny != gridNodesY)
        grid += QStringLiteral("  ·  окно %1×%2").arg(scene.nx).arg(scene.ny);
    lines << grid;
    if (document->frameCount() > 1)
        lines << QStringLiteral("такт %1 из %2").arg(frameIndex + 1).arg(document->frameCount());
    // At most one of these three rows appears: a load failure hides a grid mismatch, and a
    // mismatch hides the message of the ε layer.
    if (!document->isTopologyLoaded())
        lines << QStringLiteral("топология: ") + document->topologyErrorText();
    else if (!document->topologyMismatch().isEmpty())
        lines << QStringLiteral("топология: ") + document->topologyMismatch();
    else if (!epsMessage.isEmpty())
        lines << QStringLiteral("слой ε: ") + epsMessage;
    if (currentFrame->stats.nonFinite > 0)
        lines << QStringLiteral("значения: %1 узл. nan/inf — в шкалу не входят").arg(currentFrame->stats.nonFinite);
    // A stride of 1 draws each node and needs no note. With strideX 3 and strideY 1 the row names
    // just every third node along X.
    if (strideX >= 2 || strideY >= 2) {
        QStringList parts;
        if (strideX >= 2)
            parts << QStringLiteral("каждый %1-й узел по X").arg(strideX);
        if (strideY >= 2)
            parts << QStringLiteral("каждый %1-й узел по Y").arg(strideY);
        lines << QStringLiteral("значения: показан ") + parts.join(QStringLiteral(", "))
                     + QStringLiteral(" (окно велико, уменьшите его для всех узлов)");
    }
    if (!document->errorText().isEmpty())
        lines << QStringLiteral("ошибка чтения: ") + document->errorText()
                     + QStringLiteral(" — показан последний прочитанный кадр");
    return lines;
}

// The cases are tried from the most basic to the mildest and the first match wins: no file, no
// readable frame list, no current frame, a window error, all layers off. If none matches, the
// title stays empty and paintOverlay draws no box.
FieldPane::CentreMessage FieldPane::centreMessage() const
{
    CentreMessage m;
    const QString error = document->errorText();
    const QFileInfo file(document->filePath());
    const QString where = QStringLiteral("%1\nв папке %2")
                              .arg(file.fileName(), QDir::toNativeSeparators(file.absoluteDir().absolutePath()));
    const QString follow =
        QStringLiteral("\n\nUmxFlux следит за файлом и покажет поле, как только ядро его запишет.");
    // The ε layer counts by what the scene shows, the field layer by its switches. Topology counts
    // as visible once it is loaded and its outline or surface is on.
    const bool layersOff = !settings.field.surface && !settings.field.mesh && !scene.eps.shown
                        && (!document->isTopologyLoaded() || (!settings.topoOutline && !settings.topoSurface));
    if (document->frameCount() == 0 && !file.exists()) {
        m.title = QStringLiteral("Файл поля ещё не создан");
        m.body = where;
    } else if (document->frameCount() == 0) {
        m.title = QStringLiteral("Ошибка чтения файла поля");
        m.body = (error.isEmpty() ? QString() : QStringLiteral("Error : ") + error + QLatin1Char('\n')) + where;
    } else if (!currentFrame) {
        m.title = QStringLiteral("Ошибка чтения такта %1").arg(frameIndex + 1);
        m.body = QStringLiteral("Error : ") + error;
    } else if (!windowError.isEmpty()) {
        m.title = QStringLiteral("Ошибка: ") + windowError;
        m.body = QStringLiteral("Уменьшите масштаб (View → Zoom −) или нажмите «Вид по умолчанию» (Ctrl+D).");
    } else if (layersOff) {
        m.title = QStringLiteral("Все слои выключены");
        m.body = QStringLiteral("Включите слой поля: View → Field → Surface (S) или Line (L).");
    }
    // With no frames one of the first two branches has filled the body, so this sentence follows
    // an existing text.
    if (document->frameCount() == 0 && document->isSync())
        m.body += follow;
    // Switching all layers off is a choice and not an error, so that message alone keeps the plain
    // title colour. A read error, a window error or the lack of a current frame turns the title to
    // kWarning.
    m.warning = !(error.isEmpty() && windowError.isEmpty() && currentFrame);
    return m;
}

// Repaints the info block on each call, but the legends and the centre message only when
// rangeUnchanged is false. A caller that passes true keeps their earlier images, so it must do so
// only when ranges, colours, view size and message are the same as before.
void FieldPane::paintOverlay(bool rangeUnchanged)
{
    const double W = rhiView->width();
    const double H = rhiView->height();
    const double ratio = rhiView->devicePixelRatioF();
    sprites[SpriteInfo].visible = false;

    const QStringList lines = infoLines();
    if (!lines.isEmpty()) {
        QString title = fileName();
        static const char *const shortNames[] = {"ε", "N", "Y", "B"};
        // effectiveEpsType indexes this table directly and must lie in 0 to 3. The legend titles
        // below and the axis names in buildScene use the same order.
        if (scene.eps.shown)
            title += QStringLiteral("  ·  ") + QString::fromUtf8(shortNames[effectiveEpsType()]);
        const QFont titleFont = uiFont(14, 600);
        const QFont lineFont = monoFont(12, 400);
        const QFontMetricsF tm(titleFont);
        const QFontMetricsF lm(lineFont);
        double width = tm.horizontalAdvance(title);
        for (const QString &line : lines)
            width = std::max(width, lm.horizontalAdvance(line));
        // The panel is as wide as its longest text plus 14 pixels of padding on both sides.
        width += 28;
        // The rows start at the title height plus 14 and each takes its line height plus 2, so the
        // 20 added here leaves 6 pixels below the last row.
        const double height = (lm.height() + 2) * lines.size() + tm.height() + 20;
        QImage image = makeOverlayImage(width, height, ratio);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kPanelBorder, 1.0));
        p.setBrush(panelFill(0.82));
        // The half pixel inset centres the one pixel border inside the image, where its outer half
        // is not cut off.
        p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 10, 10);
        p.setFont(titleFont);
        p.setPen(kTitle);
        p.drawText(QPointF(14, tm.ascent() + 10), title);
        p.setFont(lineFont);
        double y = tm.ascent() + 10 + tm.descent() + 4;
        for (int i = 0; i < lines.size(); ++i) {
            p.setPen(infoLineColor(i, lines[i]));
            p.drawText(QPointF(14, y + lm.ascent()), lines[i]);
            y += lm.height() + 2;
        }
        // Painting has to end before the sprite takes the image, so that no active painter still
        // holds it.
        p.end();
        placeSprite(sprites[SpriteInfo], image, 12, 10, width, height);
    }
    if (rangeUnchanged) {
        rhiView->update();
        return;
    }

    // The field legend is placed first, 12 pixels from the right edge, and the ε legend goes to
    // its left with a gap of 8. In a view 1000 wide a field legend of 120 ends at 988 and the ε
    // legend at 860. A hidden field legend returns 0 and leaves its place to the other.
    double right = W - 12;
    const double used = paintLegend(SpriteFieldLegend, scene.field.shown && currentFrame, fieldScaleKind,
                                    settings.field.levelColors, scene.field.levels, valueMin, valueMax, right,
                                    settings.drawModulus, settings.drawModulus ? QStringLiteral("|E|") : QStringLiteral("E"));
    if (used > 0)
        right -= used + 8;
    static const char *const legendTitles[] = {"ε", "N, м⁻³", "Y", "B, Тл"};
    paintLegend(SpriteEpsLegend, scene.eps.shown, epsScaleKind, settings.eps.levelColors, scene.eps.levels, epsMin,
                epsMax, right, false, QString::fromUtf8(legendTitles[effectiveEpsType()]));

    SpriteItem &box = sprites[SpriteMessage];
    box.visible = false;
    const CentreMessage m = centreMessage();
    if (!m.title.isEmpty() && W > 0 && H > 0) {
        const QFont titleFont = uiFont(18, 700);
        const QFont bodyFont = uiFont(13, 400);
        // The box keeps 20 pixels free on each side and 20 more around the text: a view 500 wide
        // gives a box of 460 and text lines of 420. At 40 or less the width is not positive and
        // the box is skipped below.
        const double bw = std::min(640.0, W - 40);
        const double tw = bw - 40;
        const double th = QFontMetricsF(titleFont).height();
        // Measured with the same font, width and wrap flags as the drawing below, so the box
        // height matches the number of wrapped lines.
        const QRectF body = QFontMetricsF(bodyFont).boundingRect(QRectF(0, 0, tw, 1000),
                                                                 Qt::AlignHCenter | Qt::TextWordWrap, m.body);
        const double bh = th + body.height() + 44;
        if (bw > 0) {
            QImage image = makeOverlayImage(bw, bh, ratio);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kPanelBorder, 1.0));
            p.setBrush(panelFill(0.92));
            p.drawRoundedRect(QRectF(0.5, 0.5, bw - 1, bh - 1), 14, 14);
            p.setFont(titleFont);
            p.setPen(m.warning ? kWarning : kTitle);
            p.drawText(QRectF(20, 16, tw, th), Qt::AlignHCenter, m.title);
            p.setFont(bodyFont);
            p.setPen(kBody);
            p.drawText(QRectF(20, th + 22, tw, body.height() + 4), Qt::AlignHCenter | Qt::TextWordWrap, m.body);
            p.end();
            placeSprite(box, image, (W - bw) / 2, (H - bh) / 2, bw, bh);
        }
    }
    rhiView->update();
}

// Hides the slot first, so an early return leaves no stale legend. The result is the panel width
// that the caller uses to place the next legend.
double FieldPane::paintLegend(int slot, bool show, int kind, const LevelColors &colors, int levels, double low,
                              double high, double rightEdge, bool modulus, const QString &title)
{
    SpriteItem &sprite = sprites[size_t(slot)];
    sprite.visible = false;
    if (!show)
        return 0;
    const double viewHeight = rhiView->height();
    const double ratio = rhiView->devicePixelRatioF();
    const QFont valueFont = monoFont(11, 400);
    const QFont titleFont = uiFont(12, 600);
    const QFontMetricsF vm(valueFont);
    const QFontMetricsF tm(titleFont);
    // A modulus has no negative part, so the captions run from 0 to high whatever low was passed;
    // the middle one becomes high / 2.
    if (modulus)
        low = 0;
    const QString texts[3] = {paneNumber(high), paneNumber((high + low) / 2), paneNumber(low)};
    double tw = tm.horizontalAdvance(title);
    for (const QString &t : texts)
        tw = std::max(tw, vm.horizontalAdvance(t));
    const double bh = legendBarHeight(viewHeight);
    const double titleHeight = tm.height();
    // From the right: a margin of 10, the bar of 14, a gap of 8, the captions of width tw and a
    // left margin of 18. The offsets x and boxRight below rely on this sum.
    const double w = tw + 50;
    const double h = titleHeight + bh + 30;
    QImage image = makeOverlayImage(w, h, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kPanelBorder, 1.0));
    p.setBrush(panelFill(0.82));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);
    p.setFont(titleFont);
    p.setPen(kBody);
    p.drawText(QRectF(8, 6, w - 16, titleHeight), Qt::AlignRight | Qt::AlignVCenter, title);

    const double x = w - 24;
    const double top = titleHeight + 16;
    p.setPen(Qt::NoPen);
    // One strip per device pixel row keeps the gradient smooth on dense screens: a bar of 200 at
    // ratio 1.5 gets 300 strips.
    const int n = int(std::ceil(bh * ratio));
    for (int i = 0; i < n; ++i) {
        // Samples the middle of each strip, with high values on top. For 300 strips t goes from
        // about 0.998 down to about 0.002.
        double t = 1 - (i + 0.5) / n;
        // Rounds t down to the lower end of its band. With 5 levels there are 4 bands, and t = 0.6
        // gives floor(2.4) / 4 = 0.5. Fewer than 2 levels keeps the smooth scale and avoids
        // dividing by zero.
        if (levels >= 2)
            t = std::min(double(levels - 1), std::floor(t * (levels - 1))) / (levels - 1);
        p.setBrush(scaleColor(kind, colors, t));
        // The extra 0.01 makes neighbouring strips overlap, so that rounding leaves no seam
        // between them.
        p.drawRect(QRectF(x, top + i / ratio, 14, 1 / ratio + 0.01));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPanelBorder, 1.0));
    p.drawRoundedRect(QRectF(x - 0.5, top - 0.5, 15, bh + 1), 3, 3);

    p.setFont(valueFont);
    const double boxRight = x - 8;
    const double lineHeight = vm.height();
    // The captions are centred on the top, middle and bottom of the bar, so half a line sticks out
    // at both ends; the 30 pixels added to the panel height leave room for that.
    const double centres[3] = {top, top + bh / 2, top + bh};
    for (int i = 0; i < 3; ++i) {
        p.setPen(i == 1 ? kDim : kBody);
        p.drawText(QRectF(boxRight - tw, centres[i] - lineHeight / 2, tw, lineHeight),
                   Qt::AlignRight | Qt::AlignVCenter, texts[i]);
    }
    p.end();
    placeSprite(sprite, image, rightEdge - w, (viewHeight - h) / 2, w, h);
    return w;
}

double legendBarHeight(double viewHeight)
{
    // A view 400 high gets a bar of 220, one of 100 gets the lower bound of 120, and one of 1000
    // stops at 360.
    return std::clamp(0.55 * viewHeight, 120.0, 360.0);
}

}  // namespace umxflux
