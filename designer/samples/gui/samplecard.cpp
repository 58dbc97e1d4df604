// The card of the current sample: its parameters, the rebuild after a pause
// in the edits, and the texts about the task it gives.
#include "samplespage.h"

#include "formwidgets.h"
#include "geometryview.h"
#include "language.h"
#include "numberspin.h"
#include "registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Builds the card of one sample and keeps its texts in step with the parameters. buildCard creates
// the widgets and must run before the other card methods, which write into them. selectEntry loads
// an entry's defaults into params, remakes the parameter fields and rebuilds. A field edit changes
// params and restarts the debounce timer, and rebuild turns params into current, from which the
// preview and all task texts are made. refreshCard fills the sections, with the checker's verdict
// handled by showCardCheck, and finally settles the layout so the new heights apply at once.
QLabel *makeRichLabel()
{
    auto *label = new QLabel;
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The group takes ownership of the label through its layout. The group itself has no parent until
// the caller adds it to a layout.
QGroupBox *makeGroupBox(const QString &title, QLabel *label)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(label);
    return group;
}

// A bar before a letter opens a magnitude such as |S11| or |Sij|; a line
// could break after it and leave the bar alone at the line's end.
QString magnitudesWhole(QString text)
{
    // The lookahead tests the next character without consuming it, so only the bar is replaced. In
    // "|S11| = 1" the first bar gains a word joiner (U+2060), which forbids a line break there;
    // the second is followed by a space and stays as it is.
    static const QRegularExpression openingBar(QStringLiteral("\\|(?=\\w)"));
    return text.replace(openingBar, QStringLiteral("|\u2060"));
}

// A verdict's words while the next Check runs: its coloured head gives way
// to the shorter checking marker and the rest turns grey, so the text takes
// no more lines than the verdict did.
QString checkingAgainHtml(const QString &verdictHtml)
{
    // Both patterns follow the exact markup showCardCheck writes: single quotes, six lowercase hex
    // digits, a bold head at the very start. If that markup changes, they stop matching and the
    // old verdict keeps its colours while the next one is awaited.
    static const QRegularExpression head(QStringLiteral("^<span style='color:#[0-9a-f]{6};'><b>[^<]*</b></span>"));
    static const QRegularExpression colour(QStringLiteral("<span style='color:#[0-9a-f]{6};'>"));
    QString rest = verdictHtml;
    // The head goes first. For a rejected task what remains starts with the line break and the
    // list of errors, which then follow the checking marker in grey.
    rest.remove(head);
    rest.replace(colour, QStringLiteral("<span style='color:#6c7d97;'>"));
    return QStringLiteral("<span style='color:#9fb0c8;'><b>%1</b></span><span style='color:#6c7d97;'>%2</span>")
        .arg(CheckRunner::checkingText().toHtmlEscaped(), rest);
}

QString htmlLines(const QString &text)
{
    // Escaping must come before the line breaks are put in, or the <br> tags would themselves be
    // escaped and shown as text. "a<b" and a newline become "a&lt;b<br>".
    return magnitudesWhole(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

} // namespace

QString infoTableHtml(const QList<tpl::samples::InfoRow> &rows)
{
    QString html = QStringLiteral("<table cellspacing='0' cellpadding='3' width='100%'>");
    // Labels and values are plain text and are escaped here, so callers must not pass markup. Both
    // go into one arg call, which does not expand a "%1" or "%2" that happens to stand inside a
    // label.
    for (const tpl::samples::InfoRow &row : rows)
        html += QStringLiteral("<tr><td style='color:#9fb0c8; padding-right:10px;' valign='top'>%1</td>"
                               "<td valign='top'>%2</td></tr>")
                    .arg(magnitudesWhole(row.label.toHtmlEscaped()), magnitudesWhole(row.value.toHtmlEscaped()));
    return html + QStringLiteral("</table>");
}

// Creates the widgets without content; selectEntry and rebuild fill them later. Widgets made
// without a parent get one when their layout is installed on the card, and the returned scroll
// area is left for the caller to place.
QWidget *SamplesPage::buildCard()
{
    cardScroll = new QScrollArea;
    // The card follows the width of the viewport. With the horizontal bar switched off, long texts
    // have to wrap instead of widening the card.
    cardScroll->setWidgetResizable(true);
    cardScroll->setFrameShape(QFrame::NoFrame);
    cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *card = new QWidget;
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(4, 0, 10, 10);
    layout->setSpacing(8);

    titleLabel = new QLabel;
    titleLabel->setObjectName("sampleTitle");
    titleLabel->setProperty("h2", true);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    summaryLabel = muteLabel();
    layout->addWidget(summaryLabel);

    preview = new GeometryView;
    preview->setObjectName("samplePreview");
    preview->setReadOnly(true);
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only a starting height; the first rebuild after a selection replaces it with one fitted to
    // the domain's proportions.
    preview->setFixedHeight(240);
    layout->addWidget(preview);

    descriptionLabel = new QLabel;
    descriptionLabel->setProperty("dim", true);
    descriptionLabel->setWordWrap(true);
    layout->addWidget(descriptionLabel);

    paramsGroup = new QGroupBox(::tr("Параметры", "Parameters"));
    auto *paramsLayout = new QVBoxLayout(paramsGroup);
    paramsLayout->setContentsMargins(10, 8, 10, 10);
    paramsForm = new QFormLayout;
    paramsForm->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paramsForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A field too wide to stand beside its label moves below it, which keeps the form within the
    // card's width.
    paramsForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    paramsLayout->addLayout(paramsForm);
    auto *restoreRow = new QHBoxLayout;
    restoreRow->addStretch();
    restoreButton = new QPushButton(::tr("Вернуть умолчания", "Restore defaults"));
    restoreButton->setObjectName("sampleRestore");
    restoreButton->setToolTip(::tr("Числа ядра в паспорте посчитаны для параметров по умолчанию",
                                   "The kernel numbers in the datasheet were computed for the default parameters"));
    connect(restoreButton, &QPushButton::clicked, this, &SamplesPage::restoreDefaults);
    restoreRow->addWidget(restoreButton);
    paramsLayout->addLayout(restoreRow);
    layout->addWidget(paramsGroup);

    auto *buttons = new QHBoxLayout;
    deleteButton = new QPushButton(::tr("Удалить", "Delete"));
    deleteButton->setObjectName("sampleDelete");
    deleteButton->setToolTip(::tr("Убрать образец из «Моих образцов» вместе с его папкой",
                                  "Remove the sample from “My samples” together with its folder"));
    connect(deleteButton, &QPushButton::clicked, this, &SamplesPage::deleteUserSample);
    buttons->addWidget(deleteButton, 0);
    saveButton = new QPushButton(::tr("Сохранить .tpl…", "Save .tpl…"));
    saveButton->setObjectName("sampleSave");
    saveButton->setMinimumHeight(36);
    saveButton->setToolTip(::tr("Записать задание в папку и сразу считать ядром",
                                "Write the task to a folder and compute it with the kernel right away"));
    connect(saveButton, &QPushButton::clicked, this, &SamplesPage::saveTask);
    buttons->addWidget(saveButton, 1);
    openButton = new QPushButton(::tr("Открыть в редакторе", "Open in editor"));
    openButton->setObjectName("sampleOpen");
    openButton->setProperty("accent", true);
    openButton->setMinimumHeight(36);
    openButton->setToolTip(::tr("Все фигуры, входы и настройки лягут в мастер — дальше их можно править",
                                "All shapes, ports and settings go into the wizard — you can edit them there"));
    connect(openButton, &QPushButton::clicked, this, &SamplesPage::openInEditor);
    buttons->addWidget(openButton, 1);
    layout->addLayout(buttons);

    checkLabel = makeRichLabel();
    checkLabel->setObjectName("sampleCheck");
    layout->addWidget(checkLabel);
    theoryLabel = makeRichLabel();
    layout->addWidget(makeGroupBox(::tr("Паспорт: теория", "Datasheet: theory"), theoryLabel));
    kernelLabel = makeRichLabel();
    kernelLabel->setObjectName("sampleKernel");
    layout->addWidget(makeGroupBox(::tr("Посчитано ядром", "Computed by kernel"), kernelLabel));
    setupLabel = makeRichLabel();
    setupGroup = makeGroupBox(::tr("Постановка", "Problem setup"), setupLabel);
    layout->addWidget(setupGroup);
    notesLabel = makeRichLabel();
    notesGroup = makeGroupBox(::tr("Справка", "Notes"), notesLabel);
    layout->addWidget(notesGroup);
    // The stretch takes up spare height, so a short card stays packed at the top instead of
    // spreading its sections apart.
    layout->addStretch();

    cardScroll->setWidget(card);
    return cardScroll;
}

// Null when nothing is selected, when the entry is one of the user's own, or when its id is not
// found. Callers read null as "no parameters, no verified run", so they must test it.
const tpl::samples::Sample *SamplesPage::currentSample() const
{
    if (currentIndex < 0 || currentIndex >= entries.size() || entries[currentIndex].user)
        return nullptr;
    return tpl::samples::find(entries[currentIndex].sampleId);
}

// Only built-in samples use the values; a user's sample is built from its record alone. A stale
// user index falls back to an empty UserSample and an unknown id to an empty Build, so the caller
// gets a result in either case.
tpl::samples::Build SamplesPage::buildEntry(const Entry &entry, const tpl::samples::Values &values) const
{
    if (entry.user) {
        const bool known = entry.userIndex >= 0 && entry.userIndex < userSamples.size();
        return tpl::samples::buildUserSample(known ? userSamples[entry.userIndex] : tpl::samples::UserSample());
    }
    if (const tpl::samples::Sample *sample = tpl::samples::find(entry.sampleId))
        return tpl::samples::build(*sample, values);
    return tpl::samples::Build();
}

void SamplesPage::selectEntry(int index)
{
    if (index < 0 || index >= entries.size())
        return;
    // Set before currentSample is called, since that reads currentIndex. params in turn must hold
    // the new defaults before the editor is remade, because the fields take their starting values
    // from it.
    currentIndex = index;
    const Entry &entry = entries[index];
    const tpl::samples::Sample *sample = currentSample();
    params = sample ? tpl::samples::defaults(*sample) : tpl::samples::Values();

    titleLabel->setText(entry.title);
    // Stays in force when no built-in category has the entry's id.
    QString category = ::tr("Мои образцы", "My samples");
    for (const tpl::samples::Category &c : tpl::samples::categories()) {
        if (c.id == entry.category)
            category = c.title;
    }
    const QString kernel = entry.kernel == 1 ? ::tr("ядро %1 (X-мода)", "kernel %1 (X-mode)").arg("plavex_x")
                                             : ::tr("ядро %1 (H-мода)", "kernel %1 (H-mode)").arg("plavex_h");
    summaryLabel->setText(QStringLiteral("%1  ·  %2  ·  %3").arg(category, kernel, entry.source));
    descriptionLabel->setText(entry.subtitle);
    descriptionLabel->setVisible(!entry.subtitle.isEmpty());
    deleteButton->setVisible(entry.user);

    rebuildParameterEditor();
    // Lets rebuild fit the preview height once for the new entry. Later parameter edits keep that
    // height, so the fields below do not shift while the user is typing.
    previewSized = false;
    rebuild();
    // The card's page is brought up last, when its contents already belong to the chosen entry.
    rightStack->setCurrentIndex(1);
}

void SamplesPage::rebuildParameterEditor()
{
    updating = true;
    // removeRow also deletes the row's label and field, and their connections go with them.
    while (paramsForm->rowCount() > 0)
        paramsForm->removeRow(0);
    const tpl::samples::Sample *sample = currentSample();
    if (!sample) {
        paramsGroup->setVisible(false);
        updating = false;
        return;
    }
    paramsGroup->setVisible(!sample->params.isEmpty());
    for (const tpl::samples::Param &p : sample->params) {
        const double v = params.value(p.key, 0.0);
        const QString key = p.key;
        // The key is captured by value because the closure outlives this loop. An edit only
        // records the number and restarts the timer, so a quick series of edits ends in one
        // rebuild.
        const auto changed = [this, key](double value) {
            params[key] = value;
            debounce.start();
        };
        QWidget *field = nullptr;
        // Every kind is kept in params as a double: a number for kinds 0 and 1, the index of the
        // choice for 2, and 1 or 0 for a check box. Each field gets its value before its signal is
        // connected; the other way round, filling the editor would count as an edit and start the
        // timer.
        switch (p.kind) {
        case 0: {
            auto *spin = formSpin(p.min, p.max, p.decimals, p.unit.isEmpty() ? QString() : " " + p.unit);
            spin->setSingleStep(p.step);
            spin->setValue(v);
            connect(spin, &QDoubleSpinBox::valueChanged, this, changed);
            field = spin;
            break;
        }
        case 1: {
            auto *spin = wholeSpin(int(p.min), int(p.max));
            spin->setValue(int(v));
            connect(spin, &QDoubleSpinBox::valueChanged, this, changed);
            field = spin;
            break;
        }
        case 2: {
            auto *combo = new QComboBox;
            combo->addItems(p.choices);
            combo->setCurrentIndex(int(v));
            // The width is asked for by a count of characters, not by the longest item, so a long
            // choice does not force the card wider.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(18);
            combo->setMaxVisibleItems(16);
            // A combo box reports -1 when no item is current. That is not a choice, so the last
            // valid index is kept.
            connect(combo, &QComboBox::currentIndexChanged, this, [changed](int index) {
                if (index >= 0)
                    changed(index);
            });
            field = combo;
            break;
        }
        default: {
            auto *box = new QCheckBox;
            // Parameters are doubles, so the halfway value separates off from on.
            box->setChecked(v > 0.5);
            connect(box, &QCheckBox::toggled, this, [changed](bool on) { changed(on ? 1.0 : 0.0); });
            field = box;
            break;
        }
        }
        field->setObjectName(QStringLiteral("param_") + p.key);
        field->setToolTip(p.hint);
        auto *label = new QLabel(p.label + QLatin1Char(':'));
        label->setToolTip(p.hint);
        if (p.kind == 2) {
            // A choice names a whole standard or substrate: it takes the
            // form's full width under its label.
            label->setBuddy(field);
            paramsForm->addRow(label);
            paramsForm->addRow(field);
        } else {
            paramsForm->addRow(label, field);
        }
        // Shown now, not by the layout's later call: rows still hidden count
        // for nothing in the height the card is given.
        label->show();
        field->show();
    }
    updating = false;
}

void SamplesPage::rebuild()
{
    if (currentIndex < 0)
        return;
    // The build is made anew from the entry and all of params, so nothing carries over from the
    // previous one.
    current = buildEntry(entries[currentIndex], params);
    previewProject = current.project;
    if (!previewSized) {
        // The height follows the domain's proportions. A 100 x 50 mm domain in a view 400 wide
        // gives 400 * 0.5 * 1.08 + 16 = 232. A square one would give 448 and is held to 300; a 100
        // x 10 one gives 59 and is raised to 110. A domain without width counts as 0.5, and a view
        // narrower than 300 is taken as 300.
        const double span = previewProject.xMax - previewProject.xMin;
        const double aspect = span > 0 ? (previewProject.yMax - previewProject.yMin) / span : 0.5;
        const int w = std::max(preview->width(), 300);
        const int h = int(w * aspect * 1.08) + 16;
        preview->setFixedHeight(std::clamp(h, 110, 300));
        previewSized = true;
    }
    // The view is given the address of a member, which stays valid after this method returns; a
    // local copy would not.
    preview->setProject(&previewProject);
    refreshCard();
}

// Asks for a check of the current task and shows what is known at this moment. Without a verdict
// it puts up a waiting text and returns early, leaving the Save button as it was; with one it
// writes the full text and keeps a greyed version for the next wait.
void SamplesPage::showCardCheck()
{
    const tpl::Project &p = current.project;
    checker.request(p);
    const CheckRunner::Verdict *verdict = checker.verdict();
    const QString entryKey = currentIndex >= 0 && currentIndex < entries.size() ? entries[currentIndex].key
                                                                                 : QString();
    if (!verdict) {
        // The label keeps its height until the verdict comes, so the card
        // does not move under the pointer; the verdict on show stays, marked,
        // when it was of this sample. Before the first verdict, the two
        // lines a verdict of a correct task takes.
        const int firstVerdict = checkShownStale.isEmpty() ? 2 * checkLabel->fontMetrics().lineSpacing() : 0;
        checkLabel->setMinimumHeight(std::max(checkLabel->height(), firstVerdict));
        // The greyed text is reused only if it was made for this same entry. Otherwise the card
        // would show another sample's errors or grid while waiting.
        checkLabel->setText(entryKey == checkShownFor && !checkShownStale.isEmpty()
                                ? checkShownStale
                                : QStringLiteral("<span style='color:#9fb0c8;'>%1</span>")
                                      .arg(CheckRunner::checkingText().toHtmlEscaped()));
        return;
    }
    const tpl::Issues &issues = verdict->issues;
    QString check;
    if (!issues.errors.isEmpty()) {
        check = ::tr("<span style='color:#ff6b6b;'><b>Ядро такое задание не примет:</b></span><br>",
                     "<span style='color:#ff6b6b;'><b>The kernel will not accept this task:</b></span><br>");
        for (const QString &e : issues.errors)
            check += QStringLiteral("• %1<br>").arg(e.toHtmlEscaped());
    } else {
        // Cell counts are rounded, not cut off, because the division may fall just short of a
        // whole number: 0.3 / 0.1 gives 2.9999999999999996, which must read as 3 cells.
        check = ::tr("<span style='color:#5ce08a;'><b>Задание корректно.</b></span> %1, шагов расчёта: %2, "
                     "сетка %3 x %4 (шаг %5 мм).",
                     "<span style='color:#5ce08a;'><b>The task is correct.</b></span> %1, run steps: %2, "
                     "grid %3 x %4 (step %5 mm).")
                    .arg(p.usesMacroSteps() ? ::tr("Макро-версия (.tpl + _step.h)", "Macro version (.tpl + _step.h)")
                                            : ::tr("Один файл .tpl", "Single .tpl file"))
                    .arg(p.stepCount())
                    .arg(std::lround((p.xMax - p.xMin) / p.delta))
                    .arg(std::lround((p.yMax - p.yMin) / p.delta))
                    .arg(QString::number(p.delta, 'g', 4));
    }
    // Warnings follow either outcome and do not affect the Save button.
    if (!issues.warnings.isEmpty()) {
        check += ::tr("<br><span style='color:#e3b341;'>Стоит знать:</span><br>",
                      "<br><span style='color:#e3b341;'>Good to know:</span><br>");
        for (const QString &w : issues.warnings)
            check += QStringLiteral("• %1<br>").arg(w.toHtmlEscaped());
    }
    // Releases the height held during the wait, so the label can shrink to a shorter verdict.
    checkLabel->setMinimumHeight(0);
    checkLabel->setText(check);
    // The key and the greyed text are a pair: showCardCheck compares the first before it shows the
    // second, so they must be updated together.
    checkShownFor = entryKey;
    checkShownStale = checkingAgainHtml(check);
    saveButton->setEnabled(issues.errors.isEmpty());
}

// Rewrites each section from current, params and the selected entry. It relies on rebuild having
// replaced current first, and settles the layout only after the last text and visibility change.
void SamplesPage::refreshCard()
{
    const tpl::Project &p = current.project;
    showCardCheck();
    // A task with neither shapes nor ports, such as an empty Build, gives the editor nothing to
    // open.
    openButton->setEnabled(!p.shapes.isEmpty() || !p.ports.isEmpty());

    theoryLabel->setText(!current.rows.isEmpty()
                             ? infoTableHtml(current.rows)
                             : ::tr("<span style='color:#6c7d97;'>Формул для этого образца нет — результат даёт "
                                    "ядро.</span>",
                                    "<span style='color:#6c7d97;'>There are no formulas for this sample — the "
                                    "result comes from the kernel.</span>"));

    const Entry *entry = currentIndex >= 0 && currentIndex < entries.size() ? &entries[currentIndex] : nullptr;
    const tpl::samples::Sample *sample = currentSample();
    const tpl::samples::VerifiedRun *verified = sample ? tpl::samples::verifiedEntry(*sample) : nullptr;
    // The kernel numbers belong to one run at the default parameters, so they are shown only while
    // params equal the defaults. After an edit a hint takes their place, and restoring the
    // defaults brings them back.
    const bool atDefaults = sample && tpl::samples::isDefault(*sample, params);
    if (entry && entry->user) {
        kernelLabel->setText(::tr("<span style='color:#6c7d97;'>Свои образцы программа ядром не считает — "
                                  "посчитайте сохранённое задание сами.</span>",
                                  "<span style='color:#6c7d97;'>The program does not compute your own samples "
                                  "with the kernel — compute the saved task yourself.</span>"));
    } else if (verified && atDefaults) {
        const QString note = ::tr("<div style='color:#6c7d97; margin-top:4px;'>Прогон %1: %2. |Sij| — модуль "
                                  "элементов S-матрицы из .s.</div>",
                                  "<div style='color:#6c7d97; margin-top:4px;'>Run %1: %2. |Sij| is the "
                                  "magnitude of the S-matrix elements from .s.</div>")
                                 .arg(verified->date.toHtmlEscaped(), verified->grid.toHtmlEscaped());
        // The table has already had its bars joined, so only the note needs it here. The note is
        // finished markup and must not pass through htmlLines, which would escape its tags.
        kernelLabel->setText(infoTableHtml(verified->rows) + magnitudesWhole(note));
    } else if (verified) {
        kernelLabel->setText(::tr("<span style='color:#e3b341;'>Параметры изменены — числа ядра относятся к "
                                  "умолчаниям. Верните их кнопкой «Вернуть умолчания» или посчитайте новое "
                                  "задание.</span>",
                                  "<span style='color:#e3b341;'>Parameters changed — the kernel numbers refer to "
                                  "the defaults. Restore them with the “Restore defaults” button or compute a new "
                                  "task.</span>"));
    } else {
        kernelLabel->setText(
            ::tr("<span style='color:#6c7d97;'>Этот образец ядром ещё не считали%1.</span>",
                 "<span style='color:#6c7d97;'>This sample has not been computed by the kernel yet%1.</span>")
                .arg(p.sMatrixOn ? QString()
                                 : ::tr(": результат — диаграмма направленности и поле, их смотрят в UMX_PAT и "
                                        "UmxFlux",
                                        ": the result is a radiation pattern and a field, viewed in UMX_PAT and "
                                        "UmxFlux")));
    }

    // Collects the build's notes, the names of companion files and, for a user's sample, the
    // task's own description. If all are missing the string stays empty and the whole group is
    // hidden.
    QString setup;
    for (const QString &note : current.notes)
        setup += QStringLiteral("<p style='margin:0 0 6px 0;'>%1</p>").arg(note.toHtmlEscaped());
    if (!current.companions.isEmpty())
        setup += ::tr("<p style='margin:0 0 6px 0;'>Рядом с заданием будут записаны: %1.</p>",
                      "<p style='margin:0 0 6px 0;'>Written next to the task: %1.</p>")
                     .arg(current.companions.keys().join(QStringLiteral(", ")).toHtmlEscaped());
    if (entry && entry->user && !p.description.isEmpty())
        setup += QStringLiteral("<p style='margin:0;'>%1</p>").arg(htmlLines(p.description));
    setupLabel->setText(setup.isEmpty() ? QStringLiteral("<span style='color:#6c7d97;'>—</span>") : setup);
    setupGroup->setVisible(!setup.isEmpty());

    // A built-in sample shows its description, a user's sample its subtitle, and no selection
    // gives an empty text, which hides the group.
    const QString notes = sample ? sample->description : entry ? entry->subtitle : QString();
    notesLabel->setText(htmlLines(notes));
    notesGroup->setVisible(!notes.isEmpty());

    // Off for a user's sample, which has no defaults, and while the parameters already equal them.
    restoreButton->setEnabled(sample && !tpl::samples::isDefault(*sample, params));
    settleCard();
}

// New texts reach the card's height through posted layout requests, one
// nesting level (label, group, card, scroll area) per turn of the event
// loop; until the last one arrives the scroll area sizes the card by the
// height of the old texts and squeezes its rows. Settle the levels now,
// innermost first.
void SamplesPage::settleCard()
{
    QWidget *card = cardScroll->widget();
    // The groups lie side by side in the card, so their order does not matter, but all must be
    // done before the card's own layout, which adds up their heights.
    for (QGroupBox *group : card->findChildren<QGroupBox *>())
        group->layout()->activate();
    card->layout()->activate();
    // sendEvent delivers the request before it returns, so the event may live on the stack and the
    // scroll area sizes the card now, not on a later turn of the event loop.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(cardScroll, &request);
}

void SamplesPage::restoreDefaults()
{
    const tpl::samples::Sample *sample = currentSample();
    if (!sample)
        return;
    // The fields do not watch params, so the editor is remade to show the restored numbers. The
    // rebuild follows directly, without the pause that an edit waits for.
    params = tpl::samples::defaults(*sample);
    rebuildParameterEditor();
    rebuild();
}
