/*
 * Checks a picker of twelve signal tiles from the outside, through its current kind, its change
 * signal, its description label and what its list paints. Each test builds a fresh gallery and
 * reaches the inner list and label by object name. A choice made by call, by click or directly on
 * the list must end in the same state, with kind and description agreeing. Language and style
 * sheet belong to the whole process, so tests that change them set them before building a gallery
 * and put them back at the end.
 */
#include "designerstylesheet.h"
#include "language.h"
#include "paintrecorder.h"
#include "signalgallery.h"
#include "waveform.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Holds the gallery and borrowed pointers to two of its children. The gallery owns both, and
// findChild gives null if an object name changes, so the first test asserts the pointers before
// using them.
struct Gallery
{
    Gallery()
    {
        gallery.resize(520, 360);
        tiles = gallery.findChild<QListWidget *>(QStringLiteral("signalTiles"));
        description = gallery.findChild<QLabel *>(QStringLiteral("signalDescription"));
    }
    SignalGallery gallery;
    QListWidget *tiles = nullptr;
    QLabel *description = nullptr;
};

TEST(SignalGallery, TwelveTilesNamedAndDescribedInTheLanguageOfTheirMaking)
{
    // Texts are compared with the language in force when the gallery is built, so each pass
    // switches first and then makes a new one.
    for (bool english : {false, true}) {
        setEnglish(english);
        Gallery g;
        ASSERT_NE(g.tiles, nullptr);
        ASSERT_NE(g.description, nullptr);
        ASSERT_EQ(g.tiles->count(), 12);
        for (int kind = 0; kind < 12; ++kind) {
            const QListWidgetItem *tile = g.tiles->item(kind);
            EXPECT_EQ(tile->text(), tpl::signalKindName(kind));
            EXPECT_EQ(tile->toolTip(), tpl::signalKindDescription(kind));
            // The row and the kind stored under UserRole must agree, since other tests use a kind
            // directly as a row number.
            EXPECT_EQ(tile->data(Qt::UserRole).toInt(), kind);
            EXPECT_FALSE(tile->icon().isNull());
            EXPECT_EQ(tile->textAlignment(), int(Qt::AlignHCenter | Qt::AlignTop));
        }
        EXPECT_EQ(g.tiles->item(0)->text(), english ? "Tone comb" : "Гребёнка тонов");
        EXPECT_EQ(g.gallery.currentKind(), 0);
        EXPECT_EQ(g.description->text(), tpl::signalKindDescription(0));
        EXPECT_FALSE(g.description->text().isEmpty());
    }
    setEnglish(false);
}

TEST(SignalGallery, TilesAreAStaticWrappingIconGrid)
{
    Gallery g;
    EXPECT_EQ(g.tiles->viewMode(), QListView::IconMode);
    EXPECT_EQ(g.tiles->movement(), QListView::Static);
    EXPECT_TRUE(g.tiles->isWrapping());
    EXPECT_EQ(g.tiles->iconSize(), QSize(104, 46));
    EXPECT_EQ(g.tiles->gridSize(), QSize(120, 80));
    EXPECT_EQ(g.tiles->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Twelve cells of 120 by 80 fit at most four abreast in 520 pixels, so they need three rows or
    // more; three rows take 240 of these 252 pixels.
    EXPECT_EQ(g.tiles->minimumHeight(), 252);
    EXPECT_TRUE(g.description->property("mute").toBool());
    EXPECT_TRUE(g.description->wordWrap());
    // value(0) yields an invalid size for an icon without pixmaps, so the comparison fails instead
    // of reading past an empty list.
    const QSize icon = g.tiles->item(0)->icon().availableSizes().value(0);
    EXPECT_EQ(icon, QSize(104, 46));
}

TEST(SignalGallery, SetCurrentKindEmitsOnlyForAnotherExistingTile)
{
    Gallery g;
    QSignalSpy changed(&g.gallery, &SignalGallery::currentChanged);
    // 12 is the first number past the last tile and -1 the one just below the first; both must
    // leave kind 0 chosen and emit nothing.
    for (int missing : {12, -1, 100}) {
        g.gallery.setCurrentKind(missing);
        EXPECT_EQ(changed.count(), 0) << missing;
        EXPECT_EQ(g.gallery.currentKind(), 0) << missing;
    }
    g.gallery.setCurrentKind(0);
    EXPECT_EQ(changed.count(), 0);

    g.gallery.setCurrentKind(7);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(g.gallery.currentKind(), 7);
    EXPECT_EQ(g.description->text(), tpl::signalKindDescription(7));
    // The spy's count accumulates, so staying at 1 shows that choosing the current kind again is
    // silent.
    g.gallery.setCurrentKind(7);
    EXPECT_EQ(changed.count(), 1);
}

TEST(SignalGallery, DescriptionIsUpdatedBeforeTheSignal)
{
    Gallery g;
    QString seen;
    // The lambda runs inside setCurrentKind, while the signal is being emitted. If the label were
    // updated afterwards, it would still read kind 0's text here.
    QObject::connect(&g.gallery, &SignalGallery::currentChanged, [&] { seen = g.description->text(); });
    g.gallery.setCurrentKind(11);
    EXPECT_EQ(seen, tpl::signalKindDescription(11));
}

TEST(SignalGallery, ClickingATileChoosesItsKind)
{
    Gallery g;
    g.gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.gallery));
    QSignalSpy changed(&g.gallery, &SignalGallery::currentChanged);
    // The rectangle is in viewport coordinates, so the click below goes to the viewport and not to
    // the list itself.
    const QRect tile = g.tiles->visualItemRect(g.tiles->item(4));
    ASSERT_FALSE(tile.isEmpty());
    QTest::mouseClick(g.tiles->viewport(), Qt::LeftButton, {}, tile.center());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(g.gallery.currentKind(), 4);
    EXPECT_EQ(g.description->text(), tpl::signalKindDescription(4));
}

// Each tile, current or not, shows its whole caption inside its own box
// under the designer's style sheet: what the list paints is recorded, so a
// caption cut short ("Посыл…") or running over its neighbour is seen.
TEST(SignalGallery, EveryCaptionIsPaintedWholeInsideItsTile)
{
    qApp->setStyleSheet(designerStyleSheet());
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "ru");
        setEnglish(english);
        Gallery g;
        g.gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.gallery));
        for (int current = 0; current < g.tiles->count(); ++current) {
            g.gallery.setCurrentKind(current);
            // The device has the viewport's size and render starts at its origin, so recorded
            // rectangles can be compared directly with visualItemRect.
            RecordingDevice device(g.tiles->viewport()->width(), g.tiles->viewport()->height());
            g.tiles->viewport()->render(&device);
            for (int row = 0; row < g.tiles->count(); ++row) {
                const QListWidgetItem *tile = g.tiles->item(row);
                const QRectF box = g.tiles->visualItemRect(tile);
                QStringList lines;
                for (const DrawnItem &item : device.items()) {
                    // Any text touching the box counts, even a neighbour's. An overflowing caption
                    // therefore fails the containment check and also spoils the joined caption of
                    // the tile it runs into.
                    if (item.kind != DrawnItem::Text || !box.intersects(item.rect))
                        continue;
                    lines << item.text;
                    EXPECT_TRUE(box.contains(item.rect)) << item.text.toStdString() << " current " << current;
                }
                // A caption may wrap over several lines, each recorded separately; joining them
                // with spaces must give back the full text.
                EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), tile->text().toStdString()) << "current " << current;
            }
        }
    }
    setEnglish(false);
    qApp->setStyleSheet(QString());
}

TEST(SignalGallery, NoCurrentTileCountsAsKindZero)
{
    Gallery g;
    g.gallery.setCurrentKind(9);
    // Clearing the current row on the list itself bypasses setCurrentKind, yet the label must
    // still fall back from kind 9 to kind 0.
    g.tiles->setCurrentRow(-1);
    EXPECT_EQ(g.tiles->currentItem(), nullptr);
    EXPECT_EQ(g.gallery.currentKind(), 0);
    EXPECT_EQ(g.description->text(), tpl::signalKindDescription(0));
}

} // namespace
