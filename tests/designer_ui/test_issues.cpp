/*
 * Checks how issue messages are folded, rendered as HTML and shown in a modal dialog. The first
 * tests call the folding and rendering functions directly, or read the text of a dialog that is
 * never shown. The rest go through IssueDialog::run, which returns only when its dialog ends, so
 * each queues its checks and its click with whenShown before that call. A queued action has to
 * finish by ending the dialog, or the test would hang in run.
 */
#include "issuedialog.h"
#include "language.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

class IssueReport : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    // The language setting outlives a test, so it is turned off again here for whatever runs next.
    void TearDown() override { setEnglish(false); }
};

TEST_F(IssueReport, RepeatsAtOtherLinesFoldIntoTheFirst)
{
    const QStringList folded =
        dedupeIssues({QStringLiteral("line 3: X"), QStringLiteral("line 9: X"), QStringLiteral("Y")});
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(folded.size(), 2);
    EXPECT_EQ(folded[0], QStringLiteral("line 3: X — and 1 more time(s) the same further in the file"));
    EXPECT_EQ(folded[1], QStringLiteral("Y"));

    const QString html = issueSection(QStringLiteral("Errors"), QColor(0xff, 0x6b, 0x6b),
                                      {QStringLiteral("line 3: X"), QStringLiteral("line 9: X"),
                                       QStringLiteral("Y")});
    // The heading counts the messages before folding, 3, while the list below holds one item per
    // folded entry, 2.
    EXPECT_TRUE(html.startsWith(QStringLiteral(
        "<p style='color:#ff6b6b;margin:14px 0 4px 0'><b>Errors (3)</b></p><ul>")));
    EXPECT_EQ(html.count(QStringLiteral("<li ")), 2);
}

TEST_F(IssueReport, OnlyTheExactLineReferenceIsStripped)
{
    // A capital "Line" or a reference in mid-message is not stripped, so those pairs stay apart.
    // Spaces after the colon do not matter, and an English and a Russian reference fold into each
    // other.
    const struct
    {
        QStringList messages;
        int entries;
    } cases[] = {
        {{QStringLiteral("Line 3: X"), QStringLiteral("Line 9: X")}, 2},
        {{QStringLiteral("строка 3: X"), QStringLiteral("строка 12:   X")}, 1},
        {{QStringLiteral("line 3: X"), QStringLiteral("строка 4: X")}, 1},
        {{QStringLiteral("X line 3: Y"), QStringLiteral("X line 4: Y")}, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dedupeIssues(c.messages).size(), c.entries) << c.messages.join('|').toStdString();
    // The entry keeps the number of its first occurrence.
    EXPECT_TRUE(dedupeIssues({QStringLiteral("строка 3: X"), QStringLiteral("строка 12: X")})[0]
                    .startsWith(QStringLiteral("строка 3: X")));
}

TEST_F(IssueReport, ReportEscapesMarkupAndLeavesOutEmptySections)
{
    IssueDialog dialog;
    dialog.setIntro(QStringLiteral("First line\nSecond & last"));
    dialog.buildReport({QStringLiteral("a < b")}, {});
    // The plain text is what the HTML renders to, so <, & and the line break come back as typed
    // only if they were escaped on the way in.
    const QString text = dialog.browser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("First line\nSecond & last")));
    EXPECT_TRUE(text.contains(QStringLiteral("a < b")));
    EXPECT_TRUE(text.contains(QStringLiteral("Errors (1)")));
    EXPECT_FALSE(text.contains(QStringLiteral("Warnings")));
}

// Acts on the modal dialog once it is shown.
void whenShown(std::function<void(IssueDialog *)> act)
{
    // The zero timer fires once an event loop runs, here the dialog's own inside run. The action
    // is captured by value because whenShown has returned by then.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<IssueDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

// Matches the whole visible text, so the result depends on the language; nullptr if no button has
// it.
QPushButton *buttonNamed(IssueDialog *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST_F(IssueReport, CloseAcceptsWindowCloseRejects)
{
    whenShown([](IssueDialog *d) {
        EXPECT_EQ(d->findChildren<QPushButton *>().size(), 1);
        buttonNamed(d, QStringLiteral("Close"))->click();
    });
    EXPECT_TRUE(IssueDialog::run(nullptr, QStringLiteral("T"), QString(), {QStringLiteral("e")}, {}));
    whenShown([](IssueDialog *d) { d->close(); });
    EXPECT_FALSE(IssueDialog::run(nullptr, QStringLiteral("T"), QString(), {QStringLiteral("e")}, {}));
}

TEST_F(IssueReport, AcceptTextGivesAcceptAndCancel)
{
    whenShown([](IssueDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Write anyway?"));
        buttonNamed(d, QStringLiteral("Cancel"))->click();
    });
    // Only a warning is passed, and the last argument names the accepting button; Cancel makes run
    // return false.
    EXPECT_FALSE(IssueDialog::run(nullptr, QStringLiteral("Write anyway?"), QStringLiteral("i"), {},
                                  {QStringLiteral("w")}, QStringLiteral("Write")));
    whenShown([](IssueDialog *d) { buttonNamed(d, QStringLiteral("Write"))->click(); });
    EXPECT_TRUE(IssueDialog::run(nullptr, QStringLiteral("T"), QStringLiteral("i"), {},
                                 {QStringLiteral("w")}, QStringLiteral("Write")));
}

TEST_F(IssueReport, DialogIsFittedAndCentredWhenShown)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The limits are truncated to whole pixels: a free height of 1080 allows int(950.4) = 950.
    whenShown([area](IssueDialog *d) {
        // Its size hint, not the initial 720 x 460, within the free area.
        EXPECT_EQ(d->size(), d->sizeHint().boundedTo(QSize(int(area.width() * 0.95),
                                                           int(area.height() * 0.88))));
        EXPECT_LE(std::abs(d->frameGeometry().center().x() - area.center().x()), 2);
        EXPECT_GE(d->y(), area.top());
        d->close();
    });
    IssueDialog::run(nullptr, QStringLiteral("T"), QString(), {QStringLiteral("e")}, {});
}

} // namespace
