// The distribution page: a permittivity map from a formula or from a file,
// shown on the map view and saved as a .eps file.
#include "filemakerdialog.h"

#include "epsmapview.h"
#include "filemakerwidgets.h"
#include "language.h"
#include "textfiles.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace filemaker;

namespace {

// Above this many nodes the page warns; above the map limit it refuses.
constexpr std::int64_t kManyEpsNodes = 4000000;

// The largest file of the largest map this program reads, and some room for
// its header.
constexpr std::int64_t kMaxEpsFileBytes = 12 * tpl::kMaxEpsNodes + 65536;

// The index of the node at (x, y), or -1 off the grid.
qsizetype nodeIndex(const tpl::EpsGrid &grid, double x, double y, int *ix, int *iy)
{
    *ix = int(std::lround((x - grid.xmin) / grid.step));
    *iy = int(std::lround((y - grid.ymin) / grid.step));
    // Rounding to the nearest node absorbs floating-point error in x and y: 0.3 / 0.1 gives
    // 2.9999999999999996, which a plain cast would turn into node 2, while lround gives 3. Both
    // indices are written before this check, so after a return of -1 they may lie outside the grid
    // and must not be used.
    if (*ix < 0 || *ix >= grid.nX || *iy < 0 || *iy >= grid.nY)
        return -1;
    // Rows of constant y follow one another and x runs fastest: with nX = 81, the node ix = 3, iy
    // = 2 has index 2 * 81 + 3 = 165. iy is widened before the multiplication so that the product
    // is not computed in int.
    return qsizetype(*iy) * grid.nX + *ix;
}

// Works on its own copy of the text. Used for the limit message, which arrives as a fragment and
// is shown as a sentence.
QString capitalised(QString text)
{
    // at(0) needs at least one character, so an empty text passes through unchanged.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

// Creates the controls that the other methods of this page reach through members. The signals are
// connected last, after each control has its starting value and the map and labels exist, because
// refreshEps uses them all at once. The page does not draw itself here: the map and both labels
// stay blank until refreshEps runs.
QWidget *FileMakerDialog::buildEpsPage()
{
    const QString mm = ::tr(" мм", " mm");
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);

    auto *intro = new QLabel(::tr(
        "Файл .eps — готовое распределение диэлектрической проницаемости по сетке. Его читает блок "
        "FILE, и координаты блока ядро при этом ИГНОРИРУЕТ: сетка лежит в самом файле, а на место "
        "распределение ставит анкер. Шаг файла обязан совпасть с шагом задания — ядро сверяет их с "
        "точностью 1e-5.",
        "A .eps file is a ready distribution of the dielectric permittivity over the grid. It is "
        "read by the FILE block, and the kernel IGNORES the block coordinates: the grid is in the "
        "file itself, and the anchor puts the distribution in place. The file step must match the "
        "task step — the kernel compares them to within 1e-5."));
    intro->setWordWrap(true);
    intro->setProperty("mute", true);
    layout->addWidget(intro);

    auto *openRow = new QHBoxLayout;
    auto *open = new QPushButton(::tr("Открыть готовый .eps…", "Open existing .eps…"));
    open->setObjectName(QStringLiteral("openEps"));
    open->setToolTip(::tr(
        "Прочитать чужой файл: его сетка и значения лягут на карту, а параметры — в поля. Так "
        "видно, что в файле на самом деле.",
        "Read a foreign file: its grid and values go onto the map, and its parameters into the "
        "fields. This shows what is actually in the file."));
    // Starts hidden, since there is nothing to go back from. refreshEps shows it while values from
    // a file are loaded and hides it again in formula mode.
    m_epsBack = new QPushButton(::tr("Вернуться к формуле", "Back to formula"));
    m_epsBack->setObjectName(QStringLiteral("epsBack"));
    m_epsBack->hide();
    m_epsSource = new QLabel;
    m_epsSource->setObjectName(QStringLiteral("epsSource"));
    m_epsSource->setProperty("mute", true);
    openRow->addWidget(open);
    openRow->addWidget(m_epsBack);
    openRow->addStretch();
    openRow->addWidget(m_epsSource, 1);
    layout->addLayout(openRow);

    auto *form = new QFormLayout;
    // The starting profile gives eps = 3 at r = 0, about 1.74 at r = 20 (1 + 2/e), and tends to 1
    // far from the origin.
    m_epsFormula = new QLineEdit(QStringLiteral("1+2*exp(-(r/20)*(r/20))"));
    m_epsFormula->setObjectName(QStringLiteral("epsFormula"));
    m_epsFormula->setToolTip(::tr(
        "Сама eps, а не добавка: (eps-1) программа вычтет сама. Переменные — x, y (координаты от "
        "начала сетки), r (расстояние от начала) и f (полярный УГОЛ в радианах, а не частота). "
        "Частоты в контексте нет: файл частотно-независим.",
        "The eps itself, not the increment: the program subtracts (eps-1) itself. Variables: x, y "
        "(coordinates from the grid origin), r (distance from the origin) and f (polar ANGLE in "
        "radians, not frequency). There is no frequency in the context: the file is "
        "frequency-independent."));
    // The step starts from the project's own, so that a new file matches the task; a project step
    // of zero or less falls back to 1.
    m_epsDelta = doubleField("epsDelta", mm, 6, m_project.delta > 0 ? m_project.delta : 1, 1e-4,
                             1e4, 0.1);
    m_epsCentred = new QCheckBox(
        ::tr("Начало координат в центре области", "Origin at the center of the domain"));
    m_epsCentred->setObjectName(QStringLiteral("epsCentred"));
    // The starting ranges are symmetric, -40 to 40, so the grid is the same whether this box is
    // checked or not until a range is edited.
    m_epsCentred->setChecked(true);
    m_epsCentred->setToolTip(::tr(
        "Так удобнее симметричным профилям: r = 0 в середине. Снимите галочку, чтобы задать углы "
        "области своими числами.",
        "Handier for symmetric profiles: r = 0 in the middle. Uncheck to set the domain corners "
        "with your own numbers."));
    // While the origin is centred only the differences X1 - X0 and Y1 - Y0 matter, not the ends
    // themselves; epsGridFromControls does the conversion.
    m_epsX0 = doubleField("epsX0", mm, 4, -40, -1e6, 1e6, 1);
    m_epsX1 = doubleField("epsX1", mm, 4, 40, -1e6, 1e6, 1);
    m_epsY0 = doubleField("epsY0", mm, 4, -40, -1e6, 1e6, 1);
    m_epsY1 = doubleField("epsY1", mm, 4, 40, -1e6, 1e6, 1);
    const auto rangeRow = [](QDoubleSpinBox *from, QDoubleSpinBox *to) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("…")));
        row->addWidget(to);
        return row;
    };
    // Only a suggestion for the save dialog; the name the user picks there is the one that gets
    // written.
    m_epsName = new QLineEdit(QStringLiteral("lens"));
    m_epsName->setObjectName(QStringLiteral("epsName"));
    form->addRow(::tr("Формула eps(x, y, r, f):", "Formula eps(x, y, r, f):"), m_epsFormula);
    form->addRow(::tr("Шаг сетки DELTA:", "Grid step DELTA:"), m_epsDelta);
    form->addRow(QString(), m_epsCentred);
    form->addRow(::tr("X от…до:", "X from…to:"), rangeRow(m_epsX0, m_epsX1));
    form->addRow(::tr("Y от…до:", "Y from…to:"), rangeRow(m_epsY0, m_epsY1));
    form->addRow(::tr("Имя файла:", "File name:"), m_epsName);
    layout->addLayout(form);

    m_epsMap = new EpsMapView;
    m_epsMap->setObjectName(QStringLiteral("epsMap"));
    layout->addWidget(m_epsMap, 1);

    m_epsInfo = new QLabel;
    m_epsInfo->setObjectName(QStringLiteral("epsInfo"));
    m_epsInfo->setProperty("mute", true);
    m_epsInfo->setWordWrap(true);
    m_epsInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_epsInfo);
    m_epsNote = new QLabel;
    m_epsNote->setObjectName(QStringLiteral("epsNote"));
    m_epsNote->setWordWrap(true);
    layout->addWidget(m_epsNote);

    m_saveEps = new QPushButton(::tr("Сохранить .eps…", "Save .eps…"));
    m_saveEps->setProperty("accent", true);
    m_saveEps->setMinimumHeight(34);
    m_saveEps->setObjectName(QStringLiteral("saveEps"));
    layout->addWidget(m_saveEps);

    connect(open, &QPushButton::clicked, this, &FileMakerDialog::openEps);
    // Emptying m_loadedValues is the whole switch back to the formula, as refreshEps and saveEps
    // both test that list. m_loadedGrid keeps its old contents but is not used in formula mode.
    // The step and range fields still hold what openEps put there, so the formula is first sampled
    // over the area of the file just left.
    connect(m_epsBack, &QPushButton::clicked, this, [this] {
        m_loadedValues.clear();
        refreshEps();
    });
    connect(m_saveEps, &QPushButton::clicked, this, &FileMakerDialog::saveEps);
    // Each change of a field samples the whole grid again. While a file is loaded, refreshEps
    // takes its other branch, so editing these fields leaves the map and the saved values as they
    // are.
    for (QDoubleSpinBox *field : {m_epsDelta, m_epsX0, m_epsX1, m_epsY0, m_epsY1})
        connect(field, &QDoubleSpinBox::valueChanged, this, &FileMakerDialog::refreshEps);
    connect(m_epsFormula, &QLineEdit::textChanged, this, &FileMakerDialog::refreshEps);
    connect(m_epsCentred, &QCheckBox::toggled, this, &FileMakerDialog::refreshEps);
    return page;
}

// Turns the fields into a grid, and is shared by refreshEps and saveEps so that the map shown and
// the file written come from the same rule.
tpl::EpsGrid FileMakerDialog::epsGridFromControls() const
{
    const double step = m_epsDelta->value();
    const double x0 = m_epsX0->value();
    const double x1 = m_epsX1->value();
    const double y0 = m_epsY0->value();
    const double y1 = m_epsY1->value();
    if (m_epsCentred->isChecked()) {
        // Only the size of the box survives: X from 10 to 50 gives hw = 20 and a grid from -20 to
        // 20. fabs makes the order of the two ends irrelevant in this mode.
        const double hw = std::fabs(x1 - x0) / 2;
        const double hh = std::fabs(y1 - y0) / 2;
        return tpl::epsGridFromBox(step, -hw, hw, -hh, hh);
    }
    // Without centring the ends go on exactly as typed, in the order typed.
    return tpl::epsGridFromBox(step, x0, x1, y0, y1);
}

// Redraws the page from one of two sources: a non-empty m_loadedValues means the numbers of a
// file, an empty one means the formula. Each branch sets the map, the labels, the back button and
// the save button itself, so no state of the other mode lingers.
void FileMakerDialog::refreshEps()
{
    if (!m_loadedValues.isEmpty()) {
        const tpl::EpsGrid &grid = m_loadedGrid;
        // The map must have the data before the text below is built, because minimum() and
        // maximum() are asked of it.
        m_epsMap->setData(grid, m_loadedValues);
        // The size is counted between the outer nodes, one step less than the node count: 81 nodes
        // at step 1 span 80 mm. The limits shown here are the stored increments, not eps itself.
        m_epsInfo->setText(
            ::tr("ИЗ ФАЙЛА · сетка %1 x %2 = %3 узлов · шаг %4 · область %5 x %6 от (%7; %8) · "
                 "добавка eps от %9 до %10",
                 "FROM FILE · grid %1 x %2 = %3 nodes · step %4 · domain %5 x %6 from (%7; %8) · "
                 "eps increment from %9 to %10")
                .arg(QString::number(grid.nX), QString::number(grid.nY),
                     QString::number(tpl::epsNodeCount(grid)), mmText(grid.step),
                     mmText((grid.nX - 1) * grid.step), mmText((grid.nY - 1) * grid.step),
                     mmText(grid.xmin), mmText(grid.ymin), g(m_epsMap->minimum(), 4),
                     g(m_epsMap->maximum(), 4)));
        m_epsNote->setText(::tr("Это числа из файла, а не формула. Чтобы задать своё "
                                "распределение, нажмите «Вернуться к формуле».",
                                "These are numbers from the file, not a formula. To set your own "
                                "distribution, press “Back to formula”."));
        setTextColour(m_epsNote, kAmber);
        m_epsBack->show();
        // The formula branch may have disabled the button for a grid past the limit, so it has to
        // be enabled again for the file.
        m_saveEps->setEnabled(true);
        return;
    }

    m_epsBack->hide();
    // The label names the opened file and would be wrong beside a map drawn from the formula.
    m_epsSource->clear();
    const tpl::EpsGrid grid = epsGridFromControls();
    // Nothing is sampled, and nothing can be saved, past the map limit.
    QString tooLarge;
    const bool overLimit = tpl::epsGridTooLarge(grid, &tooLarge);
    m_saveEps->setEnabled(!overLimit);
    QString error;
    // An empty list covers three cases: the grid is past the limit, the formula failed, or the
    // field is blank. Past the limit the formula is not evaluated at all, so error stays empty
    // there.
    const QList<double> values = overLimit ? QList<double>() : sampledFormula(grid, &error);
    if (values.isEmpty()) {
        // Drops the previous picture, which would otherwise stay beside an error about a different
        // formula or grid.
        m_epsMap->clear();
        m_epsInfo->setText(::tr("Сетка %1 x %2 узла", "Grid %1 x %2 nodes")
                               .arg(QString::number(grid.nX), QString::number(grid.nY)));
        // The limit is tested first because it leaves error empty and would otherwise be reported
        // as a blank formula. The last case is the blank field, the one where sampledFormula
        // returns nothing and gives no error.
        if (overLimit)
            m_epsNote->setText(capitalised(tooLarge) + QLatin1Char('.'));
        else if (!error.isEmpty())
            m_epsNote->setText(::tr("Формула: %1.", "Formula: %1.").arg(error));
        else
            m_epsNote->setText(::tr("Введите формулу.", "Enter a formula."));
        setTextColour(m_epsNote, kRed);
        return;
    }

    // As above, the map gets the data first and then supplies the limits for the text.
    m_epsMap->setData(grid, values);
    // The values are increments over vacuum, so 1 is added back for display: increments from -0.2
    // to 2 are shown as eps from 0.8 to 3.
    const double low = 1 + m_epsMap->minimum();
    const double high = 1 + m_epsMap->maximum();
    const std::int64_t nodes = tpl::epsNodeCount(grid);
    m_epsInfo->setText(
        ::tr("Сетка %1 x %2 = %3 узлов · область %4 x %5 от (%6; %7) · eps от %8 до %9 · файл "
             "примерно %10",
             "Grid %1 x %2 = %3 nodes · domain %4 x %5 from (%6; %7) · eps from %8 to %9 · file "
             "about %10")
            .arg(QString::number(grid.nX), QString::number(grid.nY), QString::number(nodes),
                 mmText((grid.nX - 1) * grid.step), mmText((grid.nY - 1) * grid.step),
                 mmText(grid.xmin), mmText(grid.ymin), g(low, 4), g(high, 4),
                 fileSizeText(tpl::epsFileSize(grid))));
    // Warnings only inform: the save button stays enabled with any of them, and both can appear
    // together.
    QStringList warnings;
    if (low <= 0)
        warnings.append(::tr("Где-то eps не больше нуля — такую среду ядро не возьмёт.",
                             "Somewhere eps is not greater than zero — the kernel will not "
                             "accept such a medium."));
    // The comparison is strict: 2000 x 2000 nodes is exactly 4000000 and passes quietly, while
    // 2001 x 2001 = 4004001 gets the warning.
    if (nodes > kManyEpsNodes)
        warnings.append(::tr("Узлов очень много: файл выйдет огромным, а счёт долгим.",
                             "Very many nodes: the file will be huge and the run long."));
    if (warnings.isEmpty()) {
        m_epsNote->setText(::tr("Формула считается во всех узлах.",
                                "The formula is evaluated at all nodes."));
        setTextColour(m_epsNote, kGreen);
    } else {
        m_epsNote->setText(warnings.join(QLatin1Char(' ')));
        setTextColour(m_epsNote, kAmber);
    }
}

// Loads a file in place of the formula. No member changes until both the header and the values
// have been read, so cancelling or a failed read leaves the page as it was.
void FileMakerDialog::openEps()
{
    const QString path = QFileDialog::getOpenFileName(
        this, ::tr("Открыть файл распределения", "Open distribution file"), QString(),
        ::tr("Файл распределения (*.eps);;Все файлы (*)", "Distribution file (*.eps);;All files (*)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (!readUserFile(path, kMaxEpsFileBytes, &bytes))
        return;
    tpl::EpsGrid grid;
    QString error;
    if (!tpl::readEpsHeader(bytes, &grid, &error)) {
        QMessageBox::warning(this, ::tr("Не распознан", "Not recognized"), error);
        return;
    }
    const QList<double> values = tpl::readEpsValues(bytes, grid);
    // An empty list has to stop here: stored in m_loadedValues it would mean formula mode, and the
    // page would show the formula as if it were the file.
    if (values.isEmpty()) {
        QMessageBox::warning(this, ::tr("Пусто", "Empty"),
                             ::tr("Шапка прочиталась, а данных по узлам в файле нет.",
                                  "The header was read, but the file has no node data."));
        return;
    }
    // The grid and the values belong together: indices into the list are computed from this grid,
    // so the two are replaced as a pair.
    m_loadedGrid = grid;
    m_loadedValues = values;
    {
        // Every setter below would otherwise run refreshEps and draw the loaded map again. The
        // block ends the silence before the single refresh that follows.
        const QSignalBlocker b1(m_epsDelta), b2(m_epsX0), b3(m_epsX1), b4(m_epsY0), b5(m_epsY1),
            b6(m_epsCentred);
        // The fields may round or clamp what they are given. That does not touch the loaded data,
        // as drawing and saving use m_loadedGrid rather than the fields.
        m_epsDelta->setValue(grid.step);
        // With centring left on, going back to the formula would move the area: a file covering 0
        // to 80 would become -40 to 40.
        m_epsCentred->setChecked(false);
        m_epsX0->setValue(grid.xmin);
        // The far end is the last node, not one step beyond it: 81 nodes at step 1 from -40 end at
        // 40.
        m_epsX1->setValue((grid.nX - 1) * grid.step + grid.xmin);
        m_epsY0->setValue(grid.ymin);
        m_epsY1->setValue((grid.nY - 1) * grid.step + grid.ymin);
    }
    const QFileInfo info(path);
    // Only the last suffix is cut off, so "lens.v2.eps" suggests "lens.v2" for the next save.
    m_epsName->setText(info.completeBaseName());
    refreshEps();
    // The file branch of refreshEps leaves this label alone, and the formula branch clears it, so
    // the name stays for as long as the loaded values do.
    m_epsSource->setText(::tr("открыт %1", "opened %1").arg(info.fileName()));
    QMessageBox::information(
        this, ::tr("Открыто", "Opened"),
        ::tr("%1: сетка %2 x %3, шаг %4. Такой файл годится заданию с ровно этим шагом — ядро "
             "сверяет его с DELTA с точностью 1e-5.",
             "%1: grid %2 x %3, step %4. Such a file suits a task with exactly this step — the "
             "kernel compares it with DELTA to within 1e-5.")
            .arg(info.fileName(), QString::number(grid.nX), QString::number(grid.nY),
                 mmText(grid.step)));
}

// Returns eps - 1 at the nodes: the formula "3" is sampled as "(3)-1" and yields 2. An empty
// result with an empty error means a blank field, and an empty result with a text in error means
// the formula failed; both callers rely on that difference.
QList<double> FileMakerDialog::sampledFormula(const tpl::EpsGrid &grid, QString *error) const
{
    // Cleared first so that the blank-field return cannot carry a message from before. The pointer
    // must not be null.
    error->clear();
    // An empty field is no error of the formula: the page asks for one.
    if (m_epsFormula->text().trimmed().isEmpty())
        return {};
    // The file holds the increment over vacuum.
    return tpl::sampleEpsFormula(grid, QStringLiteral("(%1)-1").arg(m_epsFormula->text()), error);
}

// Gives the writer an increment for a point of the loaded grid. The stored numbers already include
// the node's share, so it is divided out here: with a share of 0.5 a stored 0.8 is returned as
// 1.6, and the writer makes it 0.8 again.
double FileMakerDialog::epsLoadedValue(double x, double y) const
{
    int ix = 0;
    int iy = 0;
    // The column and row are needed as well as the index, because the share depends on where the
    // node lies.
    const qsizetype index = nodeIndex(m_loadedGrid, x, y, &ix, &iy);
    // The index is also held against the list itself, not only the grid. A node without a value
    // counts as a zero increment, which is vacuum.
    if (index < 0 || index >= m_loadedValues.size())
        return 0;
    // The writer multiplies by the share again, so the stored value returns.
    return m_loadedValues.at(index) / tpl::epsNodeShare(m_loadedGrid, ix, iy);
}

// Writes whichever source refreshEps is showing. For a file the path is asked first; for the
// formula the values are computed first, so that a formula error appears before the user has
// chosen a name.
void FileMakerDialog::saveEps()
{
    // A name of nothing but spaces counts as blank and becomes "profile".
    const QString trimmed = m_epsName->text().trimmed();
    const QString name = trimmed.isEmpty() ? QStringLiteral("profile") : trimmed;
    const auto askPath = [this, &name] {
        return QFileDialog::getSaveFileName(
            this, ::tr("Сохранить файл распределения", "Save distribution file"),
            name + QStringLiteral(".eps"),
            ::tr("Файл распределения (*.eps)", "Distribution file (*.eps)"));
    };

    if (!m_loadedValues.isEmpty()) {
        const QString path = askPath();
        if (path.isEmpty())
            return;
        // The writer asks by coordinates, and epsLoadedValue turns each pair back into an index of
        // the loaded list.
        const QByteArray bytes = tpl::writeEpsFile(
            m_loadedGrid, [this](double x, double y) { return epsLoadedValue(x, y); });
        if (writeChosenFile(path, bytes)) {
            QMessageBox::information(this, ::tr("Готово", "Done"),
                                     ::tr("Файл %1 записан (%2).", "File %1 written (%2).")
                                         .arg(QFileInfo(path).fileName(), fileSizeText(bytes.size())));
        }
        // Returns whether or not the write succeeded, so a loaded file never falls through to the
        // formula below.
        return;
    }

    // The map limit is not tested again here: refreshEps keeps the button disabled for a grid that
    // exceeds it. The formula is sampled anew, as refreshEps does not keep its values.
    const tpl::EpsGrid grid = epsGridFromControls();
    QString error;
    const QList<double> values = sampledFormula(grid, &error);
    if (values.isEmpty()) {
        QMessageBox::warning(this, ::tr("Формула не считается", "Formula cannot be evaluated"),
                             error.isEmpty() ? ::tr("Введите формулу.", "Enter a formula.") : error);
        return;
    }
    // The sampled increments go to the writer undivided, unlike loaded ones, which already carry
    // the node's share.
    const QByteArray bytes = tpl::writeEpsFile(grid, [&grid, &values](double x, double y) {
        int ix = 0;
        int iy = 0;
        const qsizetype index = nodeIndex(grid, x, y, &ix, &iy);
        return index < 0 || index >= values.size() ? 0.0 : values.at(index);
    });
    const QString path = askPath();
    // Cancelling the dialog and a failed write both end here, without the success message.
    if (path.isEmpty() || !writeChosenFile(path, bytes))
        return;
    QMessageBox::information(
        this, ::tr("Готово", "Done"),
        ::tr("Файл %1 записан (%2).\n\nПоложите его РЯДОМ с заданием и поставьте фигуре профиль "
             "«из файла» с этим именем. Шаг задания должен быть %3 — иначе ядро файл не примет.",
             "File %1 written (%2).\n\nPut it NEXT TO the task and give the shape the “from file” "
             "profile with this name. The task step must be %3 — otherwise the kernel will not "
             "accept the file.")
            .arg(QFileInfo(path).fileName(), fileSizeText(bytes.size()), mmText(grid.step)));
}
