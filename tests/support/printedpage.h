#pragma once

// The first page of a PDF file as a reader of the paper sees it, read with
// poppler-utils: its words with their boxes (pdftotext -bbox) and its picture
// (pdftoppm). ExpectPaperPage checks a printed graph: white paper, every
// word on the page, dark text on white, the given texts present;
// ExpectPrintedGraph adds that it reads: no word over another, every
// number a value of the grid (labels run together make numbers that are
// none), and the plot's x axis across most of the page.

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

struct PdfWord
{
    QString text;
    QRectF box;  // points, from the page's top-left corner
};

struct PdfPage
{
    QSizeF size;  // points
    QVector<PdfWord> words;
    QImage image;
    double pixelsPerPoint = 0;

    // The words in the file's order, one blank between them.
    QString text() const
    {
        QStringList all;
        for (const PdfWord &word : words)
            all << word.text;
        return all.join(QLatin1Char(' '));
    }
};

// Empty on success, else what went wrong; missing tools say so.
inline QString ReadPdfPage(const QString &pdf, PdfPage &page, int dpi = 150)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        return QStringLiteral("poppler-utils (pdftotext, pdftoppm) is not installed");
    const auto run = [](const QString &program, const QStringList &arguments, QByteArray &output) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
        output = process.readAllStandardOutput();
        return QString();
    };
    QByteArray html;
    QString error = run(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                    QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")},
                        html);
    if (!error.isEmpty())
        return error;
    const QString markup = QString::fromUtf8(html);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")).match(markup);
    if (!size.hasMatch())
        return QStringLiteral("no page in the text of %1").arg(pdf);
    page.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    page.words.clear();
    QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" "
                                           "yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        page.words.append({text, QRectF(topLeft, bottomRight)});
    }
    const QString prefix = QFileInfo(pdf).absoluteFilePath() + QStringLiteral(".page");
    QByteArray ignored;
    error = run(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
                           QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                           QStringLiteral("-png"), pdf, prefix},
                ignored);
    if (!error.isEmpty())
        return error;
    page.image = QImage(prefix + QStringLiteral(".png"));
    if (page.image.isNull())
        return QStringLiteral("no picture of %1").arg(pdf);
    page.pixelsPerPoint = dpi / 72.0;
    return QString();
}

inline bool IsPaperWhite(QRgb pixel)
{
    return qRed(pixel) >= 235 && qGreen(pixel) >= 235 && qBlue(pixel) >= 235;
}

// Share of paper-white pixels in a rectangle of the picture (points).
inline double WhiteShare(const PdfPage &page, const QRectF &points, int *darkest = nullptr)
{
    const QRect pixels = QRectF(points.topLeft() * page.pixelsPerPoint, points.bottomRight() * page.pixelsPerPoint)
                             .toAlignedRect()
                             .intersected(page.image.rect());
    long white = 0, all = 0;
    int lowest = 255;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb pixel = page.image.pixel(x, y);
            white += IsPaperWhite(pixel) ? 1 : 0;
            lowest = std::min(lowest, qGray(pixel));
            ++all;
        }
    }
    if (darkest)
        *darkest = lowest;
    return all ? static_cast<double>(white) / all : 0;
}

// Word by word, without the punctuation at their ends: the shaper draws
// some dashes as glyphs that carry no text.
inline QStringList PrintedWords(const QString &text)
{
    QStringList cut;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (!word.isEmpty() && !word.front().isLetterOrNumber())
            word.remove(0, 1);
        while (!word.isEmpty() && !word.back().isLetterOrNumber())
            word.chop(1);
        if (!word.isEmpty())
            cut << word;
    }
    return cut;
}

inline void ExpectPaperPage(const PdfPage &page, const QStringList &texts)
{
    const QString all = page.text();
    const QStringList printed = PrintedWords(all);
    for (const QString &text : texts) {
        for (const QString &word : PrintedWords(text)) {
            EXPECT_TRUE(printed.contains(word)) << "\"" << word.toStdString() << "\" of \"" << text.toStdString()
                                                << "\" is not on the page: " << all.toStdString();
        }
    }
    EXPECT_GT(WhiteShare(page, QRectF(QPointF(0, 0), page.size)), 0.85) << "the paper is not white";
    const QRectF sheet(QPointF(0, 0), page.size);
    for (const PdfWord &word : page.words) {
        EXPECT_TRUE(sheet.contains(word.box)) << "\"" << word.text.toStdString() << "\" leaves the page at "
                                              << word.box.right() << ", " << word.box.bottom() << " of "
                                              << page.size.width() << " x " << page.size.height();
        // Dark glyphs on white: a text box painted over would be dark all
        // through, pale ink would leave no dark pixel.
        int darkest = 255;
        const double white = WhiteShare(page, word.box, &darkest);
        EXPECT_GT(white, 0.3) << "\"" << word.text.toStdString() << "\" stands on a dark box";
        if (word.text.size() >= 2) {
            EXPECT_LT(darkest, 110) << "\"" << word.text.toStdString() << "\" is printed in pale ink";
        }
    }
}

// Empty when the page was read; a test skips without poppler-utils.
#define READ_PDF_PAGE_OR_SKIP(pdf, page)                                                                          \
    do {                                                                                                           \
        const QString readError = ReadPdfPage(pdf, page);                                                          \
        if (readError.contains(QStringLiteral("not installed")))                                                   \
            GTEST_SKIP() << readError.toStdString();                                                               \
        ASSERT_TRUE(readError.isEmpty()) << readError.toStdString();                                               \
    } while (0)

inline void ExpectPaperPage(const QString &pdf, const QStringList &texts)
{
    PdfPage page;
    READ_PDF_PAGE_OR_SKIP(pdf, page);
    ExpectPaperPage(page, texts);
}

// The x and y ranges of the printed plot; its grid has ten steps each way.
struct PlotRanges
{
    double xmin, xmax, ymin, ymax;
};

inline void ExpectWordsApart(const PdfPage &page)
{
    // Boxes that only touch do not count.
    const double slack = 0.3;
    for (int i = 0; i < page.words.size(); ++i) {
        const QRectF a = page.words[i].box.adjusted(slack, slack, -slack, -slack);
        for (int j = i + 1; j < page.words.size(); ++j) {
            EXPECT_FALSE(a.intersects(page.words[j].box.adjusted(slack, slack, -slack, -slack)))
                << "\"" << page.words[i].text.toStdString() << "\" and \"" << page.words[j].text.toStdString()
                << "\" are printed over each other";
        }
    }
}

// A word made only of digits, points, signs and exponents is a tick label and
// must be a value of the grid; the words of the given texts (legends) are
// not labels.
inline void ExpectNumbersOnTheGrid(const PdfPage &page, const QStringList &texts, const PlotRanges &ranges)
{
    QStringList own;
    for (const QString &text : texts)
        own << text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QRegularExpression numberish(QStringLiteral("^[-+0-9.eE]*[0-9][-+0-9.eE]*$"));
    const auto onGrid = [](double value, double from, double to) {
        const double step = (to - from) / 10;
        for (int k = 0; k <= 10; ++k) {
            const double tick = from + k * step;
            if (std::fabs(value - tick) <= 0.006 * std::max(std::fabs(tick), std::fabs(step)))
                return true;
        }
        return false;
    };
    for (const PdfWord &word : page.words) {
        if (own.contains(word.text) || !numberish.match(word.text).hasMatch())
            continue;
        bool number = false;
        const double value = word.text.toDouble(&number);
        EXPECT_TRUE(number && (onGrid(value, ranges.xmin, ranges.xmax) || onGrid(value, ranges.ymin, ranges.ymax)))
            << "\"" << word.text.toStdString() << "\" is no grid value of x " << ranges.xmin << " .. " << ranges.xmax
            << " or y " << ranges.ymin << " .. " << ranges.ymax << ": labels printed into each other";
    }
}

// The longest unbroken horizontal run of ink, as a share of the page's
// width: the plot's x axis, a solid line from the plot's left edge to its
// arrow. Grid lines are dotted, texts and legend samples short.
inline double LongestInkRun(const PdfPage &page)
{
    int longest = 0;
    for (int y = 0; y < page.image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.image.constScanLine(y));
        int run = 0;
        for (int x = 0; x < page.image.width(); ++x) {
            run = IsPaperWhite(line[x]) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    return page.image.width() ? static_cast<double>(longest) / page.image.width() : 0.0;
}

// With UMX_SCREENSHOT_DIR set, the page's picture is kept there for a person
// to look at.
inline void SavePagePicture(const PdfPage &page, const QString &picture)
{
    const QString folder = qEnvironmentVariable("UMX_SCREENSHOT_DIR");
    if (!folder.isEmpty() && !picture.isEmpty())
        page.image.save(folder + QLatin1Char('/') + picture);
}

inline void ExpectPrintedGraph(const QString &pdf, const QStringList &texts, const PlotRanges &ranges,
                               const QString &picture = QString())
{
    PdfPage page;
    READ_PDF_PAGE_OR_SKIP(pdf, page);
    page.image = page.image.convertToFormat(QImage::Format_RGB32);
    SavePagePicture(page, picture);
    ExpectPaperPage(page, texts);
    ExpectWordsApart(page);
    ExpectNumbersOnTheGrid(page, texts, ranges);
    EXPECT_GT(LongestInkRun(page), 0.75) << "the plot is squeezed into part of the page";
}
