// The sample card in the designer's window at its default size: every
// parameter row gets the height it asks for the moment a sample is chosen,
// and every choice reads whole in its box, in both languages.
#include "designerwindowfixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QStyleOptionComboBox>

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
        if ((QString::fromUtf8(language) == QLatin1String("English")) != isEnglish())
            chooseLanguage(language);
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

} // namespace
