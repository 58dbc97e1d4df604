/*
 * Checks the text a tool tip really shows after the theme's filter has handled it: escaping, line
 * breaks and translation. A test installs the theme, picks a language, sends a button a tool-tip
 * event and reads the result from QToolTip. Language and tool tip are shared by the whole
 * application.
 */
#include "umxi18n.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>

namespace {

// The text Qt's tool tip shows after the widget asked for its tip.
QString shownTip(QWidget* w)
{
    // sendEvent delivers at once and passes through the application's event filters, so the tip
    // can be read right after it. An empty string means that no tip is visible.
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ToolTipFilter, PlainTipsKeepTheirLinesAndShowMarkupCharactersLiterally)
{
    theme::install();
    umxi18n::setLanguage(2);
    QPushButton button(QStringLiteral("probe"));
    button.show();
    const struct {
        const char* name;
        const char* tip;
        const char* shown;
    } cases[] = {
        {"two lines", "First line\nsecond line", "<nobr>First line<br>second line</nobr>"},
        {"markup characters", "gain < 3 dB & loss > 1 dB", "<nobr>gain &lt; 3 dB &amp; loss &gt; 1 dB</nobr>"},
        {"rich text left to Qt", "<b>bold</b> tip", "<b>bold</b> tip"},
    };
    for (const auto& c : cases) {
        button.setToolTip(QString::fromUtf8(c.tip));
        EXPECT_EQ(shownTip(&button), QString::fromUtf8(c.shown)) << c.name;
    }
    QToolTip::hideText();
}

TEST(ToolTipFilter, TipIsTranslatedWhenShown)
{
    theme::install();
    umxi18n::setLanguage(1);
    QPushButton button(QStringLiteral("probe"));
    button.show();
    // set after the language switch, so only the filter can translate it
    button.setToolTip(QStringLiteral("Print Preview"));
    EXPECT_EQ(shownTip(&button), QStringLiteral("<nobr>Предварительный просмотр</nobr>"));
    // The language outlives the test, so it goes back to 2, the one the other test uses.
    umxi18n::setLanguage(2);
    QToolTip::hideText();
}

} // namespace
