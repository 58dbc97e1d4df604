/*
 * Builds the start screen: a title, a row of cards for the ways to begin, and a footer. The window
 * starts no work itself. A click on a card's button is passed on as one of the window's own
 * signals, and the code that holds the window decides what to open. makeStartCard builds one card
 * and hands its button back, and the constructor does the wiring from a table of texts and
 * signals.
 */
#include "startwindow.h"

#include "language.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The card is returned without a parent, so the caller has to add it to a layout or give it one.
// The button belongs to the card, and the pointer handed back is valid as long as the card lives.
QFrame *makeStartCard(const QString &title, const QString &description,
                      const QString &buttonText, QPushButton **button)
{
    auto *card = new QFrame;
    // This property and the similar ones below are hooks for style sheet selectors. They are set
    // before the card is shown; a change after styling would need the widget to be polished again.
    card->setProperty("card", true);
    card->setMinimumWidth(260);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);

    auto *heading = new QLabel(title);
    heading->setProperty("h2", true);
    layout->addWidget(heading, 0);

    auto *text = new QLabel(description);
    text->setProperty("mute", true);
    text->setWordWrap(true);
    text->setMinimumHeight(64);
    // The label is stretched to the free height, and the default alignment would centre the text
    // vertically, so descriptions of different length would start at different heights.
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The description takes the free height, so the buttons line up at the bottom.
    layout->addWidget(text, 1);

    auto *push = new QPushButton(buttonText);
    push->setEnabled(true);
    push->setMinimumHeight(34);
    push->setProperty("accent", true);
    layout->addWidget(push, 0);
    // The caller may pass null when it does not need the button.
    if (button)
        *button = push;
    return card;
}

StartWindow::StartWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("UMX Draft"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 36, 40, 36);
    layout->setSpacing(6);

    auto *title = new QLabel(QStringLiteral("UMX Draft"));
    title->setProperty("h1", true);
    layout->addWidget(title);

    auto *subtitle = new QLabel(
        ::tr("Построение файла задания для счётных ядер UMX Suite. Рисуете геометрию и физику — "
             "синтаксис пишет программа.",
             "Builds task files for the UMX Suite computational kernels. You draw the geometry and "
             "physics — the program writes the syntax."));
    subtitle->setProperty("dim", true);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);
    layout->addSpacing(24);

    // Keeps a card's texts and its signal together, so a new card is one more table entry. The
    // member pointer fits just those StartWindow signals that return void and take no arguments.
    struct Card
    {
        QString title;
        QString description;
        QString button;
        void (StartWindow::*signal)();
    };
    // The order of the entries is the order of the cards from left to right.
    const Card cards[] = {
        {::tr("Создать задание", "Create a task"),
         ::tr("Пошагово: расчёт, геометрия, вывод данных, проверка. Готовый .tpl в конце.",
              "Step by step: run, geometry, data output, check. A ready .tpl at the end."),
         ::tr("Создать", "Create"), &StartWindow::createRequested},
        {::tr("Открыть готовое", "Open existing"),
         ::tr("Загрузить существующий .tpl — геометрия и все параметры лягут в те же вкладки, и их "
              "можно править.",
              "Load an existing .tpl — the geometry and all parameters go into the same tabs, and "
              "you can edit them."),
         ::tr("Открыть", "Open"), &StartWindow::openRequested},
        {::tr("Взять образец", "Take a sample"),
         ::tr("Библиотека готовых устройств по стандартам: волноводы и узлы, антенны, микрополоска, "
              "среды, плазма, ЭПР.",
              "A library of ready devices to standards: waveguides and components, antennas, "
              "microstrip, media, plasma, RCS."),
         ::tr("Открыть библиотеку", "Open library"), &StartWindow::samplesRequested},
        {::tr("Вспомогательные файлы", "Auxiliary files"),
         ::tr("Файл падающей волны .sig и файл распределения eps — с предпросмотром формы и карты "
              "среды.",
              "Incident-wave file .sig and eps distribution file — with a preview of the waveform "
              "and the medium map."),
         ::tr("Сделать файл", "Make a file"), &StartWindow::filesRequested},
    };
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    for (const Card &c : cards) {
        // makeStartCard sets this before the connect below uses it.
        QPushButton *button = nullptr;
        row->addWidget(makeStartCard(c.title, c.description, c.button, &button), 0);
        // Connects signal to signal, so no slot is needed in between. clicked carries a bool,
        // which Qt drops because the receiving signal takes no arguments.
        connect(button, &QPushButton::clicked, this, c.signal);
    }
    layout->addLayout(row);
    // Takes the spare height of a tall window, which keeps the cards near the title and the footer
    // at the bottom.
    layout->addStretch();

    auto *footer = new QLabel(
        ::tr("Расчётные ядра — труд разработчиков UMX Suite. Конструктор лишь пишет входные данные "
             "ядер и не касается вычислительной математики.",
             "The computational kernels are the work of the UMX Suite developers. The designer only "
             "writes the kernels' input and does not touch the computational mathematics."));
    footer->setProperty("mute", true);
    footer->setWordWrap(true);
    layout->addWidget(footer);
}
