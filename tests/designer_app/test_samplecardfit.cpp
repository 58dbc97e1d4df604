// The sample card in the designer's window at its default size: every
// parameter row gets the height it asks for the moment a sample is chosen,
// and every choice reads whole in its box, in both languages.
#include "designerwindowfixture.h"
#include "guitestenvironment.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The width a combo box gives the text of its current item.
int comboTextWidth(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
        .width();
}

// The least height a widget asks for at its present width.
int wantedHeight(const QWidget *widget)
{
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(widget->width());
    return widget->sizeHint().height();
}

TEST_F(DesignerWindowTest, SampleCardRowsTakeTheirHeightAndChoicesReadWholeAtTheDefaultWindow)
{
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_EQ(window.size(), QSize(1280, 846));
        stack->setCurrentIndex(SamplesPageIndex);
        SamplesPage *page = pages.samplesPage;
        auto *scroll = page->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        QWidget *card = scroll->widget();
        int combos = 0;
        const QList<SamplesPage::Entry> entries = page->entryList();
        for (int i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries.at(i).key.toStdString());
            // Looked at before the event loop runs again: what the user sees
            // in the first frame after the click.
            page->selectEntry(i);
            EXPECT_GE(card->height(), card->heightForWidth(card->width()));
            for (QGroupBox *group : card->findChildren<QGroupBox *>()) {
                if (!group->isVisible())
                    continue;
                EXPECT_GE(group->height(), wantedHeight(group)) << group->title().toStdString();
            }
            for (QWidget *field : card->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^param_")))) {
                EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString();
                EXPECT_GE(field->height(), wantedHeight(field)) << field->objectName().toStdString();
                auto *combo = qobject_cast<QComboBox *>(field);
                if (!combo)
                    continue;
                ++combos;
                const int room = comboTextWidth(combo);
                for (int item = 0; item < combo->count(); ++item)
                    EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(item)), room)
                        << combo->itemText(item).toStdString();
            }
        }
        EXPECT_GT(combos, 0);
    }
}

// For every "|Sij|" in a rich label, the lines its opening and its closing
// bar lie on, as the label itself laid its text out; characters that only
// bind the two may stand between the opening bar and the name.
QList<QPair<int, int>> magnitudeLines(const QLabel *label)
{
    const QTextDocument *document = label->findChild<QTextDocument *>();
    if (!document)
        return {};
    const auto lineAt = [document](qsizetype position) {
        const QTextBlock block = document->findBlock(int(position));
        const QTextLine line = block.layout()->lineForTextPosition(int(position - block.position()));
        return line.isValid() ? block.blockNumber() * 1000 + line.lineNumber() : -1;
    };
    QList<QPair<int, int>> lines;
    const QString plain = document->toPlainText();
    const QString name = QStringLiteral("Sij|");
    for (qsizetype at = plain.indexOf(name); at >= 0; at = plain.indexOf(name, at + 1))
        lines.append({lineAt(plain.lastIndexOf(QLatin1Char('|'), at)), lineAt(at + 3)});
    return lines;
}

// The note under the kernel's numbers names |Sij|; a break after its first
// bar left "|" at a line's end and "Sij|" on the next.
TEST_F(DesignerWindowTest, KernelNoteKeepsItsMagnitudeSignOnOneLineAtTheDefaultWindow)
{
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_EQ(window.size(), QSize(1280, 846));
        stack->setCurrentIndex(SamplesPageIndex);
        SamplesPage *page = pages.samplesPage;
        const QList<SamplesPage::Entry> entries = page->entryList();
        for (const char *id : {"ms_load", "ms_patch", "rcs_coated"}) {
            SCOPED_TRACE(id);
            int index = -1;
            for (int i = 0; i < entries.size(); ++i)
                if (entries.at(i).key == QStringLiteral("b:") + QLatin1String(id))
                    index = i;
            ASSERT_GE(index, 0);
            page->selectEntry(index);
            QCoreApplication::processEvents();
            auto *kernel = page->findChild<QLabel *>(QStringLiteral("sampleKernel"));
            ASSERT_NE(kernel, nullptr);
            ASSERT_TRUE(kernel->isVisible());
            const QList<QPair<int, int>> lines = magnitudeLines(kernel);
            ASSERT_EQ(lines.size(), 1) << kernel->text().toStdString();
            EXPECT_GE(lines[0].first, 0);
            EXPECT_EQ(lines[0].first, lines[0].second);
            // For a person to look at (UMX_SCREENSHOT_DIR): the card scrolled
            // to the kernel's numbers.
            page->findChild<QScrollArea *>()->ensureWidgetVisible(kernel);
            saveScreenshot(&window, QStringLiteral("umxdraft_card_%1_%2.png").arg(id, isEnglish() ? "en" : "ru"));
        }
    }
}

} // namespace
