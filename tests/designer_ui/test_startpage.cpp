/*
 * Exercises the look and behaviour of the designer's start page, its style sheet and the fitting
 * of dialogs to the screen, using real widgets. The start page is examined from outside: buttons
 * are found by their text and cards by a dynamic property. The style sheet is read as plain text
 * and its arrow images as Qt resources. The dialog tests compare sizes with the free area of the
 * primary screen, so the expected numbers follow the machine they run on.
 */
#include "designerstylesheet.h"
#include "language.h"
#include "settingsdialog.h"
#include "startwindow.h"
#include "umxtheme.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(StartPage, EachCardButtonEmitsItsOwnSignal)
{
    // The cards are looked up by English text below although the language is switched back at
    // once, so the page has to take its texts while it is constructed.
    setEnglish(true);
    StartWindow page;
    setEnglish(false);
    QSignalSpy create(&page, &StartWindow::createRequested);
    QSignalSpy open(&page, &StartWindow::openRequested);
    QSignalSpy samples(&page, &StartWindow::samplesRequested);
    QSignalSpy files(&page, &StartWindow::filesRequested);
    const struct
    {
        const char *button;
        QSignalSpy *spy;
    } cases[] = {{"Create", &create}, {"Open", &open}, {"Open library", &samples}, {"Make a file", &files}};
    const QList<QPushButton *> buttons = page.findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 4);
    for (const auto &c : cases) {
        QPushButton *button = nullptr;
        for (QPushButton *b : buttons)
            if (b->text() == QString::fromUtf8(c.button))
                button = b;
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_TRUE(button->property("accent").toBool());
        button->click();
    }
    for (QSignalSpy *spy : {&create, &open, &samples, &files})
        EXPECT_EQ(spy->count(), 1);
}

TEST(StartPage, CardButtonsLineUpAtTheBottom)
{
    qApp->setStyleSheet(designerStyleSheet());
    StartWindow page;
    page.resize(1300, 500);
    page.show();
    // Runs the pending layout and show events; before that the cards' geometry is not final.
    QCoreApplication::processEvents();
    int bottom = -1;
    for (QFrame *card : page.findChildren<QFrame *>()) {
        // QLabel derives from QFrame, so the search returns labels too; the property picks out the
        // cards.
        if (!card->property("card").toBool())
            continue;
        auto *button = card->findChild<QPushButton *>();
        // A button's own position is relative to its parent, so its lower edge is mapped into page
        // coordinates, where different cards can be compared.
        const int y = button->mapTo(&page, QPoint(0, button->height())).y();
        if (bottom >= 0) {
            EXPECT_EQ(y, bottom);
        }
        bottom = y;
    }
    // Without a single card, bottom would still be -1 and the loop would have compared nothing.
    EXPECT_GT(bottom, 0);
    // The sheet belongs to the application, not to the page, and would otherwise style the widgets
    // of later tests.
    qApp->setStyleSheet(QString());
}

TEST(StyleSheet, ArrowsExistAndPropertiesHaveRules)
{
    const QString sheet = designerStyleSheet();
    for (const char *selector : {"QLabel[h1=\"true\"]", "QLabel[h2=\"true\"]", "QLabel[dim=\"true\"]",
                                 "QLabel[mute=\"true\"]", "QPushButton[accent=\"true\"]",
                                 "QToolButton[tool=\"true\"]", "QFrame[card=\"true\"]",
                                 "QFrame[hline=\"true\"]"})
        EXPECT_TRUE(sheet.contains(QString::fromLatin1(selector))) << selector;
    for (const char *arrow : {":/icons/resources/arrow_up.svg", ":/icons/resources/arrow_down.svg"}) {
        EXPECT_TRUE(sheet.contains(QString::fromLatin1(arrow)));
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(arrow))) << arrow;
    }
}

// A widget that would like to be taller than any screen but can shrink.
class TallContent : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(300, 5000); }
    QSize minimumSizeHint() const override { return QSize(50, 50); }
};

TEST(DialogFit, TallDialogTakesItsShareOfTheFreeAreaAndStaysInside)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new TallContent);
    theme::fitToScreen(&dialog);
    // The product is cut to a whole pixel: a free height of 1040 gives 915.2, hence 915.
    EXPECT_EQ(dialog.height(), int(area.height() * 0.88));
    EXPECT_EQ(dialog.maximumHeight(), area.height());
    EXPECT_GE(dialog.y(), area.top());
    EXPECT_GE(dialog.x(), area.left());
}

TEST(DialogFit, SettingsDialogIsFittedAtConstruction)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SettingsDialog dialog;
    EXPECT_EQ(dialog.maximumHeight(), area.height());
    // Each dimension is capped separately, so a dialog that wants less than its share keeps its
    // own hint.
    EXPECT_EQ(dialog.size(), dialog.sizeHint().boundedTo(
                                 QSize(int(area.width() * 0.95), int(area.height() * 0.88))));
    EXPECT_GE(dialog.y(), area.top());
}

} // namespace
