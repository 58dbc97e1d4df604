/*
 * Lays out two panes in a splitter, with a row of buttons under both: the summary and the memory
 * view on the left, the task file's text on the right. A report card sits above the task text and
 * stays hidden until showOpenReport fills it. The constructor connects only the card's own hide
 * button; the other widgets are public, so their texts and clicks are handled from outside. The
 * two captions are the exception: showChecking rewrites them from the same helpers the constructor
 * uses.
 */
#include "checkpage.h"

#include "language.h"
#include "memorydonut.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Returns a label without a parent; the layout it is added to takes ownership, so a result must
// not be left out of a layout.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("dim", true);
    // A caption that grows by its marker must not widen its pane and move
    // the splitter.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Holds both wordings in one place, so the caption set at construction and the one restored after
// a check stay identical.
QString summaryCaptionText(bool checking)
{
    return checking ? ::tr("Что будет посчитано — идёт проверка…", "What will be computed — checking…")
                    : ::tr("Что будет посчитано", "What will be computed");
}

QString previewCaptionText(bool checking)
{
    return checking ? ::tr("Файл задания — идёт проверка…", "Task file — checking…")
                    : ::tr("Файл задания", "Task file");
}

// The order of calls decides the side: the first pane becomes index 0 on the left, the second
// index 1 on the right, which the stretch factor below relies on.
QWidget *pane(QSplitter *splitter)
{
    auto *widget = new QWidget;
    widget->setMinimumWidth(260);
    splitter->addWidget(widget);
    return widget;
}

} // namespace

CheckPage::CheckPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal);
    // With collapsing off, a pane cannot be dragged below its minimum width and vanish.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    auto *left = new QVBoxLayout(pane(splitter));
    left->setContentsMargins(0, 0, 0, 0);
    summaryCaption = caption(summaryCaptionText(false));
    left->addWidget(summaryCaption);
    summaryText = new QPlainTextEdit;
    summaryText->setObjectName(QStringLiteral("summaryText"));
    summaryText->setReadOnly(true);
    left->addWidget(summaryText, 1);
    left->addWidget(caption(::tr("Память на этом компьютере", "Memory on this computer")));
    memoryDonut = new MemoryDonut;
    left->addWidget(memoryDonut);
    memoryStatus = new QLabel;
    memoryStatus->setObjectName(QStringLiteral("memoryStatus"));
    memoryStatus->setWordWrap(true);
    // Plain text shows characters such as < as they are instead of reading them as markup.
    memoryStatus->setTextFormat(Qt::PlainText);
    left->addWidget(memoryStatus);

    auto *right = new QVBoxLayout(pane(splitter));
    right->setContentsMargins(0, 0, 0, 0);
    // Above the task file, whose pane has the room: the buttons below keep
    // their place when it comes.
    auto *reportFrame = new QFrame;
    reportFrame->setObjectName(QStringLiteral("openReport"));
    reportFrame->setProperty("card", true);
    auto *report = new QVBoxLayout(reportFrame);
    report->setContentsMargins(12, 8, 12, 10);
    auto *reportHead = new QHBoxLayout;
    openReportTitle = new QLabel;
    openReportTitle->setObjectName(QStringLiteral("openReportTitle"));
    openReportTitle->setProperty("h2", true);
    openReportTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    reportHead->addWidget(openReportTitle, 1);
    openReportHide = new QPushButton(::tr("Скрыть", "Hide"));
    openReportHide->setObjectName(QStringLiteral("openReportHide"));
    reportHead->addWidget(openReportHide, 0);
    report->addLayout(reportHead);
    openReportText = new QTextBrowser;
    openReportText->setObjectName(QStringLiteral("openReportText"));
    openReportText->setOpenExternalLinks(false);
    // A longer report scrolls inside its box, so the task text below keeps the remaining height.
    openReportText->setFixedHeight(132);
    report->addWidget(openReportText);
    openReportBox = reportFrame;
    openReportBox->hide();
    right->addWidget(openReportBox);
    connect(openReportHide, &QPushButton::clicked, this, &CheckPage::hideOpenReport);

    previewCaption = caption(previewCaptionText(false));
    right->addWidget(previewCaption);
    previewText = new QPlainTextEdit;
    previewText->setObjectName(QStringLiteral("previewText"));
    previewText->setReadOnly(true);
    previewText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("JetBrains Mono"), 9);
    // Consolas is tried where JetBrains Mono is not installed.
    mono.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Consolas")});
    previewText->setFont(mono);
    right->addWidget(previewText, 1);
    // The right pane takes the extra width when the window grows, since the left one keeps a
    // stretch of 0.
    splitter->setStretchFactor(1, 1);

    auto *buttons = new QHBoxLayout;
    saveAsSampleButton = new QPushButton(::tr("Сохранить как образец…", "Save as sample…"));
    saveAsSampleButton->setObjectName(QStringLiteral("saveAsSample"));
    saveAsSampleButton->setMinimumHeight(38);
    saveAsSampleButton->setToolTip(::tr(
        "Положить задание в библиотеку образцов, раздел «Мои образцы»: потом его можно взять "
        "оттуда, как встроенный образец",
        "Put the task into the sample library, section «My samples»: later it can be taken from "
        "there like a built-in sample"));
    buttons->addWidget(saveAsSampleButton, 0);
    generateButton = new QPushButton(::tr("Создать файл задания", "Create task file"));
    generateButton->setObjectName(QStringLiteral("btnGenerate"));
    generateButton->setProperty("accent", true);
    generateButton->setMinimumHeight(38);
    buttons->addWidget(generateButton, 1);
    layout->addLayout(buttons);
}

void CheckPage::showChecking(bool on)
{
    // A repeated call with the same state leaves the captions alone.
    if (on == checking)
        return;
    checking = on;
    summaryCaption->setText(summaryCaptionText(on));
    previewCaption->setText(previewCaptionText(on));
}

// Replaces a report already on show. The second argument is read as markup, so plain text put into
// it has to be escaped by the caller. The box appears last, with its new content in place.
void CheckPage::showOpenReport(const QString &title, const QString &html)
{
    openReportTitle->setText(title);
    openReportText->setHtml(html);
    openReportBox->show();
}

// Serves the hide button as well as outside callers. Clearing the texts keeps nothing of the old
// report behind the hidden box.
void CheckPage::hideOpenReport()
{
    openReportBox->hide();
    openReportTitle->clear();
    openReportText->clear();
}
