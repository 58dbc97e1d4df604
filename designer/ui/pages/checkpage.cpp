#include "checkpage.h"

#include "language.h"
#include "memorydonut.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("dim", true);
    return label;
}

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
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    auto *left = new QVBoxLayout(pane(splitter));
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(caption(::tr("Что будет посчитано", "What will be computed")));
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
    memoryStatus->setTextFormat(Qt::PlainText);
    left->addWidget(memoryStatus);

    auto *right = new QVBoxLayout(pane(splitter));
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(caption(::tr("Файл задания", "Task file")));
    previewText = new QPlainTextEdit;
    previewText->setObjectName(QStringLiteral("previewText"));
    previewText->setReadOnly(true);
    previewText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("JetBrains Mono"), 9);
    mono.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Consolas")});
    previewText->setFont(mono);
    right->addWidget(previewText, 1);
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
