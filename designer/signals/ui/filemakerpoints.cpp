// The points table of the signal page: typing rows, sampling a waveform into
// points, loading two columns of numbers and reading a .sig file back.
#include "filemakerdialog.h"

#include "cp1251.h"
#include "filemakerwidgets.h"
#include "language.h"
#include "numbertext.h"
#include "sigfile.h"
#include "signalgallery.h"
#include "signalpoints.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace filemaker;

namespace {

// Text files of points larger than this are refused unread: a .sig file of
// the most samples the writer makes is about 15 MB.
constexpr std::int64_t kMaxPointsFileBytes = 64LL * 1024 * 1024;

// The message with the lines that were left out after it.
QString withSkippedLines(QString message, const QList<int> &skipped)
{
    // With nothing skipped the message comes back unchanged, so callers need not test the list
    // themselves.
    if (!skipped.isEmpty())
        message += QStringLiteral("\n\n") + skippedLinesText(skipped);
    return message;
}

// Shared by loadTable and openSig, which both refuse a table of fewer than two points. The skipped
// lines are added because they may explain why so few were found.
QString twoNumbersNeeded(const QList<int> &skipped)
{
    return withSkippedLines(::tr("В файле должно быть не меньше двух строк из двух чисел: время и "
                                 "значение.",
                                 "The file must have at least two lines of two numbers: time and "
                                 "value."),
                            skipped);
}

} // namespace

// Builds the table and its buttons. Edits flow from the table into m_points through readTable, and
// loaded or sampled points flow the other way through fillTable; m_filling keeps the second from
// setting off the first.
QWidget *FileMakerDialog::buildPointsGroup()
{
    m_pointsGroup = new QGroupBox(
        ::tr("Точки сигнала: время (нс) и значение a", "Signal points: time (ns) and value a"));
    auto *layout = new QVBoxLayout(m_pointsGroup);

    // Column 0 is time and column 1 is the value; fillTable, readTable and addRow all count on
    // this order.
    m_table = new QTableWidget(0, 2);
    m_table->setObjectName(QStringLiteral("pointsTable"));
    m_table->setHorizontalHeaderLabels({::tr("t, нс", "t, ns"), QStringLiteral("a")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->setMinimumHeight(220);
    m_table->setAlternatingRowColors(true);
    // The designer's sheet names no alternate colour and its palette is the
    // light default: every other row would be light text on white.
    m_table->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #131a28; }"));
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(::tr("Добавить строку", "Add row"));
    add->setObjectName(QStringLiteral("tableAdd"));
    auto *remove = new QPushButton(::tr("Удалить строку", "Delete row"));
    remove->setObjectName(QStringLiteral("tableDelete"));
    m_fromWaveform = new QPushButton(::tr("Взять из формы", "Take from waveform"));
    m_fromWaveform->setObjectName(QStringLiteral("tableFromShape"));
    m_fromWaveform->setToolTip(::tr(
        "Заполнить таблицу точками любой встроенной формы — и дальше править их руками. Так проще "
        "всего получить «почти гребёнку» или «почти импульс».",
        "Fill the table with the points of any built-in waveform — and then edit them by hand. "
        "This is the easiest way to get an “almost comb” or an “almost pulse”."));
    m_loadTable = new QPushButton(::tr("Загрузить из файла…", "Load from file…"));
    m_loadTable->setObjectName(QStringLiteral("tableLoad"));
    m_loadTable->setToolTip(::tr(
        "Два столбца чисел: время и значение. Понимаются .sig, .txt, .csv и .dat; строки с «!» и "
        "«#» — комментарии.",
        "Two columns of numbers: time and value. Supported: .sig, .txt, .csv and .dat; lines "
        "starting with “!” and “#” are comments."));
    auto *clear = new QPushButton(::tr("Очистить", "Clear"));
    clear->setObjectName(QStringLiteral("tableClear"));
    for (QPushButton *button : {add, remove, m_fromWaveform, m_loadTable, clear})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_tableInfo = new QLabel;
    m_tableInfo->setObjectName(QStringLiteral("tableInfo"));
    m_tableInfo->setProperty("mute", true);
    m_tableInfo->setWordWrap(true);
    layout->addWidget(m_tableInfo);

    connect(add, &QPushButton::clicked, this, &FileMakerDialog::addRow);
    connect(remove, &QPushButton::clicked, this, &FileMakerDialog::deleteRow);
    connect(m_fromWaveform, &QPushButton::clicked, this, &FileMakerDialog::takeFromWaveform);
    connect(m_loadTable, &QPushButton::clicked, this, &FileMakerDialog::loadTable);
    connect(clear, &QPushButton::clicked, this, &FileMakerDialog::clearPoints);
    // itemChanged is also emitted when code places an item, not only when the user types, which is
    // why the methods that fill cells raise m_filling around the work.
    connect(m_table, &QTableWidget::itemChanged, this, &FileMakerDialog::cellChanged);
    return m_pointsGroup;
}

// Rewrites the whole table from m_points. It does not call refreshSignal; the callers do that
// afterwards.
void FileMakerDialog::fillTable()
{
    // Without the flag the first setItem would reach cellChanged and then readTable, which would
    // find only half-filled rows and replace m_points with an empty list while the loop is still
    // reading it.
    m_filling = true;
    m_table->setUpdatesEnabled(false);
    // Also cuts off surplus rows when the new list is shorter, and an empty list leaves an empty
    // table.
    m_table->setRowCount(int(m_points.size()));
    for (int i = 0; i < m_points.size(); ++i) {
        // The table takes ownership of the items. After any later edit readTable rebuilds all
        // points from this text, so from then on m_points is only as precise as the text.
        m_table->setItem(i, 0, new QTableWidgetItem(g(m_points.at(i).x(), 10)));
        m_table->setItem(i, 1, new QTableWidgetItem(g(m_points.at(i).y(), 10)));
    }
    m_table->setUpdatesEnabled(true);
    m_filling = false;
    // Every row now comes from a pair of numbers, so the row numbers kept from an earlier reading
    // no longer apply.
    m_badRows.clear();
}

// Rebuilds m_points and m_badRows from the cells. A bad row is left out of the points but stays in
// the table to be corrected: rows (0, 1), (2, abc), (1, 3) give the points (0, 1), (1, 3) and the
// bad row 2.
void FileMakerDialog::readTable()
{
    QList<QPointF> points;
    m_badRows.clear();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *t = m_table->item(row, 0);
        const QTableWidgetItem *a = m_table->item(row, 1);
        // A cell that never received an item yields a null pointer, so this comes before any text
        // is read. Row numbers are stored from 1, as the user counts them.
        if (!t || !a) {
            m_badRows.append(row + 1);
            continue;
        }
        // As a number field reads them: a decimal comma, and no inf or nan.
        const std::optional<double> time = numberfield::readNumber(t->text());
        const std::optional<double> value = numberfield::readNumber(a->text());
        // A row counts only when both cells hold numbers; half a pair is not completed with a
        // zero.
        if (time && value)
            points.append(QPointF(*time, *value));
        else
            m_badRows.append(row + 1);
    }
    // The points end up in time order while the table keeps the order typed. The sort is stable,
    // so rows with equal times keep their order: a jump entered as (5, 0), (5, 1) still goes up
    // and not down.
    std::stable_sort(points.begin(), points.end(),
                     [](const QPointF &l, const QPointF &r) { return l.x() < r.x(); });
    m_points = points;
}

// Inserts below the current row, or at the end when no row is current: with row 2 current the new
// one becomes row 3.
void FileMakerDialog::addRow()
{
    const int current = m_table->currentRow();
    const int row = current >= 0 ? current + 1 : m_table->rowCount();
    // Keeps cellChanged from reading the table after the first cell, when the row is still
    // incomplete, and from refreshing once per cell.
    m_filling = true;
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("0")));
    m_table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("0")));
    m_filling = false;
    // Makes the new row current, so pressing the button again adds the next row below it.
    m_table->setCurrentCell(row, 0);
    // The edits were made silently, so the points are read once here. The new row counts as a
    // point at time 0 wherever it stands in the table, because readTable sorts by time.
    readTable();
    refreshSignal();
}

// Removing a row does not emit itemChanged, so the table is read again explicitly, which also
// renumbers the bad rows. With no current row nothing is removed.
void FileMakerDialog::deleteRow()
{
    const int current = m_table->currentRow();
    if (current >= 0)
        m_table->removeRow(current);
    readTable();
    refreshSignal();
}

// Empties the points directly instead of going through readTable, as there are no rows left to
// read.
void FileMakerDialog::clearPoints()
{
    m_filling = true;
    m_table->setRowCount(0);
    m_filling = false;
    m_points.clear();
    m_badRows.clear();
    refreshSignal();
}

void FileMakerDialog::cellChanged()
{
    // Changes made by the program itself are ignored; the method that raised the flag brings the
    // points up to date.
    if (m_filling)
        return;
    readTable();
    refreshSignal();
}

// The common end of every path that puts points into the table. The points and tones are stored
// first, since fillTable reads m_points, and refreshSignal runs last, once the points, the tones,
// the selected kind and the cells agree. Kind 11 is the custom table.
void FileMakerDialog::showAsTable(const QList<QPointF> &points, const QList<double> &tones)
{
    m_points = points;
    m_freqTones = tones;
    m_gallery->setCurrentKind(11);
    fillTable();
    refreshSignal();
}

// Returns false without touching text when the file could not be read. The bytes are decoded as
// Windows-1251 whatever the extension.
bool FileMakerDialog::readPointsFile(const QString &path, QString *text)
{
    QByteArray bytes;
    if (!readUserFile(path, kMaxPointsFileBytes, &bytes))
        return false;
    *text = fromCp1251(bytes);
    return true;
}

void FileMakerDialog::takeFromWaveform()
{
    const int kind = m_gallery->currentKind();
    // The custom table cannot be the source for itself, so the user is asked to select another
    // waveform first.
    if (kind == 11) {
        QMessageBox::information(
            this, ::tr("Выберите форму", "Select a waveform"),
            ::tr("Нажмите в галерее любую форму кроме «Своей таблицы», потом «Взять из формы».",
                 "Click any waveform in the gallery except “Custom table”, then “Take from "
                 "waveform”."));
        return;
    }
    // The signal has to be taken before showAsTable, which switches the gallery to kind 11. The
    // tones below come from this same copy.
    const tpl::Signal s = signalFromControls();
    const WaveformTable table = waveformTable(s);
    showAsTable(table.points, tpl::signalTones(s));
    // The coarser table is already in place by now; the message only explains why it has fewer
    // rows than the waveform needs.
    if (table.rowsNeeded > kMaxWaveformRows) {
        QMessageBox::information(
            this, ::tr("Таблица укрупнена", "Table coarsened"),
            ::tr("Чтобы передать форму точно, нужно было бы %1 строк — таблица столько не вмещает, "
                 "взято %2. Для верхних частот такой шаг грубоват: если таблицу править не нужно, "
                 "сохраните файл прямо из формы — там шаг считается по шагу сетки.",
                 "To reproduce the waveform exactly, %1 rows would be needed — the table cannot "
                 "hold that many, %2 taken. For the upper frequencies this step is rather coarse: "
                 "if you do not need to edit the table, save the file directly from the waveform "
                 "— there the step is computed from the grid step.")
                .arg(tpl::cFormat(table.rowsNeeded, 'f', 0), QString::number(kMaxWaveformRows)));
    }
}

// Silent on an empty list, so it can be called after every load without a test.
void FileMakerDialog::reportSkippedLines(const QList<int> &lines)
{
    if (lines.isEmpty())
        return;
    QMessageBox::warning(this, ::tr("Строки пропущены", "Lines skipped"), skippedLinesText(lines));
}

void FileMakerDialog::loadTable()
{
    const QString path = QFileDialog::getOpenFileName(
        this, ::tr("Точки падающей волны", "Incident-wave points"), QString(),
        ::tr("Файлы сигнала (*.sig *.txt *.csv *.dat);;Все файлы (*)",
             "Signal files (*.sig *.txt *.csv *.dat);;All files (*)"));
    if (path.isEmpty())
        return;
    QString text;
    if (!readPointsFile(path, &text))
        return;
    QList<int> skipped;
    const QList<QPointF> points = tpl::readSigTable(text, &skipped);
    // Nothing on the page has changed up to here, so a refused file leaves the current table
    // intact.
    if (points.size() < 2) {
        QMessageBox::warning(this, ::tr("Пусто", "Empty"), twoNumbersNeeded(skipped));
        return;
    }
    // The tones come from the frequency line of the same text, so those of an earlier signal do
    // not stay with the new points.
    showAsTable(points, tpl::readSigFreqLine(text));
    checkToneLimit();
    reportSkippedLines(skipped);
}

// Copies the parameters into the fields only. The gallery kind, the points and the tones are left
// to the caller, which must also refresh the signal.
void FileMakerDialog::setSignalFields(const tpl::Signal &s)
{
    // Eleven setters would otherwise each announce a change, and a signal made of half old and
    // half new parameters would be acted upon.
    const QSignalBlocker b1(m_amp), b2(m_start), b3(m_duration), b4(m_f1), b5(m_f2), b6(m_tones),
        b7(m_periods), b8(m_tau), b9(m_rise), b10(m_fall), b11(m_formula);
    m_amp->setValue(s.amp);
    m_start->setValue(s.start);
    m_duration->setValue(s.dur);
    m_f1->setValue(s.f1);
    m_f2->setValue(s.f2);
    // Low counts are raised to the least the page works with: tones of 0 or 1 become 2, and
    // periods of 0 become 1 on the next line.
    m_tones->setValue(std::max(s.tones, 2));
    m_periods->setValue(std::max(s.periods, 1));
    m_tau->setValue(s.width);
    m_rise->setValue(s.rise);
    m_fall->setValue(s.fall);
    m_formula->setText(s.expr);
}

// Opens the given path, or asks for one when it is empty. A file with a service line gets its
// waveform and parameters back; any other is treated as two columns of numbers and shown as the
// custom table.
void FileMakerDialog::openSig(const QString &chosen)
{
    QString path = chosen;
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(
            this, ::tr("Открыть файл сигнала", "Open signal file"), QString(),
            ::tr("Файл сигнала (*.sig);;Текст с двумя колонками (*.txt *.csv *.dat);;Все файлы (*)",
                 "Signal file (*.sig);;Two-column text (*.txt *.csv *.dat);;All files (*)"));
        if (path.isEmpty())
            return;
    }
    QString text;
    if (!readPointsFile(path, &text))
        return;
    tpl::Signal parsed;
    const bool found = findSigServiceLine(text, &parsed);
    QList<int> skipped;
    // Read even when a service line was found, because a custom table keeps its points in these
    // rows and not in the parameters.
    const QList<QPointF> table = tpl::readSigTable(text, &skipped);
    const QFileInfo info(path);
    m_sigName->setText(info.completeBaseName());

    if (found) {
        // The fields are filled before either branch below refreshes the signal, so the refresh
        // already sees the restored parameters.
        setSignalFields(parsed);
        if (parsed.kind == 11) {
            showAsTable(table, tpl::readSigFreqLine(text));
        } else {
            // A built-in waveform is fully described by its parameters, so the old points and
            // tones go, and fillTable then empties the table from the cleared list.
            m_points.clear();
            m_freqTones.clear();
            skipped.clear(); // the samples of a waveform are not used
            m_gallery->setCurrentKind(parsed.kind);
            fillTable();
            refreshSignal();
        }
        const QString message =
            ::tr("Файл %1 написан этой программой: форма «%2» и все её параметры восстановлены. "
                 "Правьте полями и сохраняйте заново.",
                 "File %1 was written by this program: waveform “%2” and all its parameters are "
                 "restored. Edit them in the fields and save again.")
                .arg(info.fileName(), tpl::signalKindName(parsed.kind));
        QMessageBox::information(this, ::tr("Открыто", "Opened"), withSkippedLines(message, skipped));
        return;
    }
    // Only files without a service line reach this point; two points are the least that can make a
    // table.
    if (table.size() < 2) {
        QMessageBox::warning(this, ::tr("Нечего читать", "Nothing to read"),
                             twoNumbersNeeded(skipped));
        return;
    }
    showAsTable(table, tpl::readSigFreqLine(text));
    // When checkToneLimit returns true the general message is left out and the skipped lines get a
    // box of their own. Otherwise they are appended to the message below, so the user sees one box
    // rather than two.
    if (checkToneLimit()) {
        reportSkippedLines(skipped);
        return;
    }
    const QString message = ::tr("В файле %1 нет служебной строки — значит его писали не здесь. "
                                 "Прочитано %2 точек, они лежат в таблице и правятся построчно.",
                                 "File %1 has no service line — so it was not written here. %2 "
                                 "points read; they are in the table and can be edited row by row.")
                                .arg(info.fileName(), QString::number(table.size()));
    QMessageBox::information(this, ::tr("Открыто", "Opened"), withSkippedLines(message, skipped));
}
