#pragma once

// The first page of a PDF file as a reader of the paper sees it, read with
// poppler-utils: its words with their boxes (pdftotext -bbox) and its picture
// (pdftoppm). ExpectPaperPage checks a printed graph: white paper, every
// word on the page, dark text on white, the given texts present.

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

inline void ExpectPaperPage(const QString &pdf, const QStringList &texts)
{
    PdfPage page;
    const QString error = ReadPdfPage(pdf, page);
    if (error.contains(QStringLiteral("not installed")))
        GTEST_SKIP() << error.toStdString();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Word by word, without the punctuation at their ends: the shaper draws
    // some dashes as glyphs that carry no text.
    const auto words = [](const QString &text) {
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
    };
    const QString all = page.text();
    const QStringList printed = words(all);
    for (const QString &text : texts) {
        for (const QString &word : words(text)) {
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
