// The page itself: categories, search, the tiles and their pictures.
#include "samplespagefixture.h"

#include "projectexport.h"
#include "registry.h"
#include "usersamples.h"
#include "designerstylesheet.h"
#include "languageguard.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Drives the samples page through its section list, search box and gallery, and compares what it
// shows with the sample registry and with user samples saved for the test. Saved samples reach the
// page only through reload(), and their tiles are then found by keys made from their folders.
// Thumbnails are drawn by calling renderPendingThumbnails() by hand, so each turn can be counted,
// and a tile counts as drawn once its pixels differ from the blank picture made here. The last
// test builds its own page, since it needs a style sheet, a language and a window size of its own.
QImage placeholderImage()
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(QColor("#0a0e16"));
    QPainter painter(&image);
    painter.setPen(QColor("#243049"));
    painter.drawRect(0, 0, 199, 119);
    return image;
}

// Both images are compared in RGB32, because QImage treats images of different formats as unequal.
// The blank picture above must match the page's own pixel for pixel: if they drifted apart,
// undrawn tiles would pass as pictured and the counts per turn would fail at turn 1.
bool pictured(QListWidgetItem *item)
{
    const QImage image = item->data(Qt::DecorationRole).value<QIcon>().pixmap(200, 120).toImage();
    return !image.isNull() && image.convertToFormat(QImage::Format_RGB32) != placeholderImage();
}

// Saves a copy of a built-in sample's task as the user's own.
QString saveUserSample(const QString &title, const char *id = "wg_section")
{
    const tpl::samples::Sample *sample = tpl::samples::find(QString::fromLatin1(id));
    EXPECT_NE(sample, nullptr);
    QString folder;
    const tpl::ExportResult saved =
        tpl::samples::saveAsSample(title, QStringLiteral("summary of ") + title,
                                   tpl::samples::build(*sample, {}).project, {}, &folder);
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    // The gallery key of a user sample is "u:" followed by this folder, so callers use the result
    // to find the tile.
    return folder;
}

// The gallery shares its parent stack with the label shown in its place when there is nothing to
// list. The cast gives null if the gallery is ever moved out of that stack.
QStackedWidget *leftStack(QListWidget *gallery)
{
    return qobject_cast<QStackedWidget *>(gallery->parentWidget());
}

// Takes the first stacked widget that is not the left one. The search goes through the whole
// widget tree, so a further stack nested anywhere in the page could be picked instead.
QStackedWidget *rightStack(SamplesPage &page, QStackedWidget *left)
{
    for (QStackedWidget *stack : page.findChildren<QStackedWidget *>())
        if (stack != left)
            return stack;
    return nullptr;
}

} // namespace

using SamplesPageList = SamplesPageTest;

TEST_F(SamplesPageList, MySamplesOfAnEmptyFolderCountsNoneAndNamesTheFolder)
{
    const int row = sectionRow("user");
    // The user's own section must be the last row.
    ASSERT_EQ(row, sections()->count() - 1);
    EXPECT_EQ(sections()->item(row)->text(), "My samples  (0)");
    // The count of all samples is the registry's size, so it covers the built-in samples alone.
    EXPECT_EQ(sections()->item(0)->text(),
              QStringLiteral("All samples  (%1)").arg(tpl::samples::all().size()));
    sections()->setCurrentRow(row);
    EXPECT_EQ(gallery()->count(), 0);
    QStackedWidget *left = leftStack(gallery());
    auto *empty = qobject_cast<QLabel *>(left->currentWidget());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->text().startsWith("Your tasks will appear here."));
    EXPECT_TRUE(empty->text().endsWith("Samples are stored in the folder\n" + QDir::toNativeSeparators(userDir.path())));
    // With no sample to select, the right side shows its first page.
    EXPECT_EQ(rightStack(page(), left)->currentIndex(), 0);
}

TEST_F(SamplesPageList, SearchWordsMatchInAnyCaseAndOrderOverAllCategories)
{
    struct Case
    {
        QStringList queries;  // all give one list
        bool finds;
    };
    const Case cases[] = {
        {{"waveguide WR-90", "wr-90   WAVEGUIDE"}, false},  // no sample names that size
        {{"rectangular waveguide", "  WAVEGUIDE   Rectangular ", "waveguide RECT"}, true},
        {{"wr-229 sweep", "SWEEP wr-229"}, true},
        {{"les_", "LES_"}, true},
    };
    for (const Case &c : cases) {
        sections()->setCurrentRow(0);
        search()->setText(c.queries.first());
        // The first query's result is the reference that each other spelling in the case must
        // reproduce, order of tiles included.
        const QStringList found = galleryKeys();
        EXPECT_EQ(!found.isEmpty(), c.finds) << c.queries.first().toStdString();
        for (const QString &query : c.queries) {
            search()->setText(query);
            EXPECT_EQ(galleryKeys(), found) << query.toStdString();
        }
        // Each found entry holds every word in one of its four texts.
        const QStringList words = c.queries.first().split(' ', Qt::SkipEmptyParts);
        // The expected result is worked out again from the entries themselves, so a tile wrongly
        // left out fails as surely as one wrongly shown.
        for (const SamplesPage::Entry &e : page().entryList()) {
            const QString text = QStringList{e.title, e.subtitle, e.source, e.sampleId}.join(' ');
            const bool all = std::all_of(words.begin(), words.end(),
                                         [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); });
            EXPECT_EQ(found.contains(e.key), all) << e.key.toStdString();
        }
        // The category does not narrow a search.
        sections()->setCurrentRow(sectionRow("user"));
        EXPECT_EQ(galleryKeys(), found);
    }

    // The message quotes the query without its outer spaces.
    search()->setText("  waveguide zzqx ");
    EXPECT_EQ(gallery()->count(), 0);
    auto *empty = qobject_cast<QLabel *>(leftStack(gallery())->currentWidget());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "Nothing found for “waveguide zzqx”.");
}

TEST_F(SamplesPageList, UserSamplesShowUnderMySamplesAndInSearchButNotInAll)
{
    const QString folder = saveUserSample("Waveguide of mine");
    page().reload();
    EXPECT_EQ(sections()->item(sectionRow("user"))->text(), "My samples  (1)");
    EXPECT_FALSE(galleryKeys().contains("u:" + folder));  // "all" is current

    sections()->setCurrentRow(sectionRow("user"));
    ASSERT_EQ(galleryKeys(), QStringList{"u:" + folder});
    // The tooltip is the summary given at saving, then the category on a line of its own.
    EXPECT_EQ(gallery()->item(0)->toolTip(), "summary of Waveguide of mine\nMy samples");

    search()->setText("MINE waveguide");
    EXPECT_EQ(galleryKeys(), QStringList{"u:" + folder});
    // One word matches built-in samples too, so the user's sample must appear among several.
    search()->setText("waveguide");
    EXPECT_GT(galleryKeys().size(), 1);
    EXPECT_TRUE(galleryKeys().contains("u:" + folder));
}

TEST_F(SamplesPageList, ReloadKeepsTheSelectedUserSampleWhileItsFolderExists)
{
    const QString older = saveUserSample("First");
    const QString newer = saveUserSample("Second");
    page().reload();
    sections()->setCurrentRow(sectionRow("user"));
    ASSERT_EQ(galleryKeys().size(), 2);
    // The row is looked up by key, so the test does not depend on the order in which the two
    // samples are listed.
    gallery()->setCurrentRow(int(galleryKeys().indexOf("u:" + older)));

    page().reload();
    EXPECT_EQ(page().entryList().at(page().currentEntry()).key, "u:" + older);

    // Once the selected sample's folder is gone, its key can no longer be found, and the selection
    // must pass to the sample that remains.
    ASSERT_TRUE(QDir(older).removeRecursively());
    page().reload();
    EXPECT_EQ(galleryKeys(), QStringList{"u:" + newer});
    EXPECT_EQ(page().entryList().at(page().currentEntry()).key, "u:" + newer);
}

TEST_F(SamplesPageList, TilesArePicturedTwoPerTurnAndOnlyOnce)
{
    // Thirty own samples fill the gallery of My samples.
    for (int i = 0; i < 30; ++i)
        saveUserSample(QStringLiteral("Sample %1").arg(i));
    page().reload();
    sections()->setCurrentRow(sectionRow("user"));
    ASSERT_EQ(gallery()->count(), 30);
    auto *timer = page().findChild<QTimer *>("sampleThumbnails");
    ASSERT_NE(timer, nullptr);

    // Each turn draws two tiles, so turn 3 leaves 6 pictured and turn 15 all 30. The timer is
    // still active after turn 15, because a turn that had work does not stop it.
    for (int turn = 1; turn <= 15; ++turn) {
        page().renderPendingThumbnails();
        int done = 0;
        for (int row = 0; row < gallery()->count(); ++row)
            done += pictured(gallery()->item(row));
        EXPECT_EQ(done, 2 * turn) << "turn " << turn;
        EXPECT_TRUE(timer->isActive());
    }
    // The sixteenth turn finds nothing left to draw, and that is what stops the timer.
    page().renderPendingThumbnails();
    EXPECT_FALSE(timer->isActive());

    // A refill shows the cached pictures at once.
    search()->setText("SUMMARY of");
    // The words come from the summaries that saveUserSample writes, so the search lists the same
    // thirty samples in a newly filled gallery.
    ASSERT_EQ(gallery()->count(), 30);
    EXPECT_TRUE(timer->isActive());
    for (int row = 0; row < gallery()->count(); ++row)
        EXPECT_TRUE(pictured(gallery()->item(row))) << row;
    // The refill started the timer again, but with every picture cached a single turn is enough to
    // stop it.
    page().renderPendingThumbnails();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SamplesPageList, BuiltInTilesGetPicturesOfTheirDefaultTask)
{
    const int tiles = gallery()->count();
    ASSERT_EQ(tiles, tpl::samples::all().size());
    auto *timer = page().findChild<QTimer *>("sampleThumbnails");
    // The division rounds up, so an odd last tile gets a turn of its own: 7 tiles take 4 turns.
    for (int turn = 0; turn < (tiles + 1) / 2; ++turn)
        page().renderPendingThumbnails();
    EXPECT_TRUE(timer->isActive());
    for (int row = 0; row < tiles; ++row)
        EXPECT_TRUE(pictured(gallery()->item(row))) << galleryKeys().at(row).toStdString();
    page().renderPendingThumbnails();
    EXPECT_FALSE(timer->isActive());
}

// Every category shows whole, in both languages, at the page's width at the
// designer's default window, under the designer's style sheet.
TEST(SamplesPageFit, EveryCategoryNameFitsItsList)
{
    qApp->setStyleSheet(designerStyleSheet());
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "ru");
        // The guard is declared before the page, so the page is built in this language and
        // destroyed before the guard is.
        LanguageGuard language(english);
        SamplesPage page;
        page.resize(1240, 760);
        page.show();
        // The shown page needs its pending events handled before the list's geometry is measured.
        QCoreApplication::processEvents();
        auto *sections = page.findChild<QListWidget *>(QStringLiteral("samplesSections"));
        ASSERT_NE(sections, nullptr);
        EXPECT_FALSE(sections->horizontalScrollBar()->isVisible());
        for (int row = 0; row < sections->count(); ++row) {
            const QListWidgetItem *item = sections->item(row);
            EXPECT_LE(sections->visualItemRect(item).right(), sections->viewport()->width())
                << item->text().toStdString();
            // The text is measured separately from its rectangle, because a view can shorten a
            // text with an ellipsis to fit the item.
            const int textWidth = sections->fontMetrics().horizontalAdvance(item->text());
            EXPECT_LE(textWidth, sections->viewport()->width()) << item->text().toStdString();
        }
    }
    // The style sheet belongs to the whole application and would otherwise carry over into later
    // tests.
    qApp->setStyleSheet(QString());
}
