/*
 * Drives PortDialog through its widgets and checks what it derives: the notes, the summary line,
 * which fields are enabled or shown, and the tpl::Port that port() returns. PortForm owns the task
 * and the dialog; a test calls open() with a port, edits fields found by their visible labels,
 * then reads labels or the returned record. PointLoading adds real files and answers the modal
 * dialogs that the Load button opens. The last tests render the form in both languages and save
 * pictures instead of comparing values.
 */
#include "canvasfixtures.h"
#include "designerscreens.h"
#include "filedialoganswer.h"
#include "formtesting.h"
#include "guitestenvironment.h"
#include "language.h"
#include "modalwatch.h"
#include "portblocks.h"
#include "portdialog.h"
#include "signalgallery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compared with the entire style sheet of the notes label, so a change of colour or of spacing
// there has to be repeated here. Amber goes with a warning, grey with plain advice.
const QString kAmber = QStringLiteral("color:#e3b341;");
const QString kGrey = QStringLiteral("color:#6c7d97;");

// Compares bytes, not values: 0.0 and -0.0 differ here although == calls them equal, and a NaN
// matches a NaN with the same bits.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of the record, doubles to the bit.
void expectIdentical(const tpl::Port &a, const tpl::Port &b)
{
    const tpl::Signal &s = a.signal;
    const tpl::Signal &t = b.signal;
    // A failure names only the position in this list, counted from 0: "double #3" is the port's
    // amp, "double #8" the signal's.
    const std::pair<double, double> doubles[] = {
        {a.apertureFrom, b.apertureFrom}, {a.apertureTo, b.apertureTo}, {a.planePos, b.planePos}, {a.amp, b.amp},
        {a.phase, b.phase}, {a.pulseCentre, b.pulseCentre}, {a.pulseDuration, b.pulseDuration}, {a.eps, b.eps},
        {s.amp, t.amp}, {s.start, t.start}, {s.dur, t.dur}, {s.f1, t.f1}, {s.f2, t.f2}, {s.width, t.width},
        {s.rise, t.rise}, {s.fall, t.fall}};
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_TRUE(same(doubles[i].first, doubles[i].second)) << "double #" << i << ": " << doubles[i].first
                                                               << " became " << doubles[i].second;
    // Flags such as active are widened to int so that they can share the list with the numbers;
    // "int #3" is active.
    const std::pair<int, int> ints[] = {
        {a.id, b.id}, {a.side, b.side}, {a.ownPlanePos, b.ownPlanePos}, {a.active, b.active},
        {a.waveType, b.waveType}, {a.signalSource, b.signalSource}, {a.pulse, b.pulse},
        {a.epsFromMedium, b.epsFromMedium}, {s.kind, t.kind}, {s.tones, t.tones}, {s.periods, t.periods}};
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ints[i].first, ints[i].second) << "int #" << i;
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.sigName, b.sigName);
    EXPECT_EQ(s.expr, t.expr);
    EXPECT_EQ(s.table, t.table);
    EXPECT_EQ(s.freqTones, t.freqTones);
}

// A port fed by the kernel formula (signalSource 0) instead of a signal file. With the default
// centre 10 and duration 4, pulse 2 opens the window from 8 to 12 ns.
tpl::Port kernelPort(int pulse, double centre = 10, double duration = 4)
{
    tpl::Port p = combPort();
    p.signalSource = 0;
    p.pulse = pulse;
    p.pulseCentre = centre;
    p.pulseDuration = duration;
    return p;
}

// The dialog is given the address of task, so task has to outlive it. Members are destroyed in
// reverse order of declaration, hence task is declared before dialog.
class PortForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fields and buttons are looked up by their English text, so the language must be set
        // before open(). The task name shows up in the expected signal name, "task_in1".
        setEnglish(true);
        task.name = QStringLiteral("task");
    }
    // The language is shared by the whole process; leaving it on would change the texts seen by
    // later tests.
    void TearDown() override { setEnglish(false); }

    void open(const tpl::Port &p)
    {
        // The previous dialog goes first, because it still points at the task whose ports are
        // replaced next.
        dialog.reset();
        task.ports = {p};
        dialog = std::make_unique<PortDialog>(p, &task);
    }
    template <typename T>
    T *field(const char *label)
    {
        // The check is not fatal: with a wrong label the failure prints it, but the caller still
        // receives null.
        T *w = fieldByLabel<T>(dialog.get(), QString::fromUtf8(label));
        EXPECT_NE(w, nullptr) << label;
        return w;
    }
    // The name must be the object name of an existing QLabel; the result of findChild() is used
    // without a check.
    QString label(const char *name) { return dialog->findChild<QLabel *>(QLatin1String(name))->text(); }
    QString notesColour() { return dialog->findChild<QLabel *>(QStringLiteral("notes"))->styleSheet(); }
    template <typename T = QRadioButton>
    T *button(const char *text)
    {
        T *b = buttonByText<T>(dialog.get(), QString::fromUtf8(text));
        EXPECT_NE(b, nullptr) << text;
        return b;
    }
    void pick(const char *comboLabel, int data)
    {
        auto *combo = field<QComboBox>(comboLabel);
        // Chooses by the number stored with the item, the same number that ends up in tpl::Port,
        // not by its position. A number that no item has makes findData() return -1, which clears
        // the selection.
        combo->setCurrentIndex(combo->findData(data));
    }
    // Labels of the shown rows of the signal-file form that come and go with
    // the waveform kind, in form order.
    QStringList kindRows()
    {
        // These rows are left out because they stay visible for every waveform kind.
        const QStringList always = {QStringLiteral("Amplitude (rel. units):"), QStringLiteral("Signal start:"),
                                    QStringLiteral("File name:")};
        auto *gallery = dialog->findChild<SignalGallery *>();
        QStringList shown;
        for (QLabel *l : gallery->parentWidget()->findChildren<QLabel *>()) {
            // Only row labels have a buddy field, which filters out the free-standing notes.
            // isVisibleTo() is needed because these tests never show the dialog, so isVisible()
            // would be false throughout; it also requires the signal-file page to be the current
            // one.
            if (l->buddy() && l->isVisibleTo(dialog.get()) && !always.contains(l->text()))
                shown << l->text();
        }
        return shown;
    }

    tpl::Project task;
    std::unique_ptr<PortDialog> dialog;
};

// 3.9 is the middle of the comb's 3...4.8 GHz band.
const char *kKeepFrequency =
    "Keep the task frequency at 3.9000 GHz — the kernel matches the port at it. The program will set it itself.";

TEST_F(PortForm, CombBandIsJudgedAgainstTheApertureModesOnlyForTheH10Wave)
{
    // For an empty aperture of width a the H10 cutoff is c/2a and the H20 cutoff is c/a. At 40 mm
    // H10 turns on at 3.747 GHz, above the band's bottom of 3; at 100 mm H20 turns on at 2.998
    // GHz, below its top of 4.8. With wave type 1 the same apertures give no warning.
    const struct
    {
        double to;
        int waveType;
        const char *warning; // after the frequency sentence, or none
    } cases[] = {
        {40, 0, "⚠ The bottom of the band is below the H10 cutoff: these frequencies will not enter the port."},
        {40, 1, nullptr},
        {50, 0, nullptr}, // 2.998...5.996 GHz holds 3...4.8
        {100, 0,
         "⚠ The band goes above the H20 cutoff: there is more than one mode in the aperture, and the single-mode "
         "scattering matrix is wrong."},
        {100, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "aperture " << c.to << ", wave " << c.waveType);
        tpl::Port p = combPort(0, c.to);
        p.waveType = c.waveType;
        open(p);
        const QString expected = c.warning ? QString::fromUtf8(kKeepFrequency) + QLatin1Char(' ')
                                                 + QString::fromUtf8(c.warning)
                                           : QString::fromUtf8(kKeepFrequency);
        EXPECT_EQ(label("notes"), expected);
        EXPECT_EQ(notesColour(), c.warning ? kAmber : kGrey);
        EXPECT_DOUBLE_EQ(dialog->signalCenterFrequency(), 3.9);
    }
    // The wave type chosen in the form counts at once.
    open(combPort(0, 40));
    pick("Wave type:", 1);
    EXPECT_EQ(label("notes"), QString::fromUtf8(kKeepFrequency));
    EXPECT_EQ(notesColour(), kGrey);
    // The note about the aperture's band stays after the switch to wave type 1; only the warning
    // in the notes goes.
    EXPECT_EQ(label("apertureNote"),
              QStringLiteral("Aperture 40 mm: single-mode band 3.747...7.495 GHz (H10 turns on at 3.747, H20 at 7.495)."));
    EXPECT_EQ(label("summary"), QStringLiteral("To task file: Amp = [task_in1];  window 0...40 ns"));
    EXPECT_TRUE(label("sigNote").startsWith(QStringLiteral("task_in1.sig will be placed next to the task: ")))
        << label("sigNote").toStdString();
}

TEST_F(PortForm, ApertureNoteAndEpsNoteFollowTheFilling)
{
    tpl::Port p = combPort(0, 10);
    // The filling lowers both cutoffs by the square root of eps. Here that is 1.5, so the 14.990
    // GHz of an empty 10 mm aperture becomes 9.993.
    p.eps = 2.25;
    open(p);
    EXPECT_EQ(label("apertureNote"),
              QStringLiteral("Aperture 10 mm: single-mode band 9.993...19.986 GHz (H10 turns on at 9.993, H20 at "
                             "19.986). The cutoff accounts for the filling eps = 2.25."));
    EXPECT_EQ(label("epsNote"), QStringLiteral("The file gets the increment (eps-1) = 1.25. Filling the port changes "
                                               "its wave admittance, and hence the S-matrix."));

    auto *eps = field<QDoubleSpinBox>("Permittivity at the port:");
    typeInto(eps, QStringLiteral("1"));
    EXPECT_EQ(label("epsNote"), QStringLiteral("1 — vacuum: the parameter is not written to the file at all."));
    EXPECT_FALSE(label("apertureNote").contains(QStringLiteral("filling")));
    // Just off vacuum: even an increment of 0.0001 has to count as a filling in both notes and
    // must not be rounded away.
    typeInto(eps, QStringLiteral("1.0001"));
    EXPECT_TRUE(label("epsNote").startsWith(QStringLiteral("The file gets the increment (eps-1) = 0.0001.")));
    EXPECT_TRUE(label("apertureNote").endsWith(QStringLiteral(" The cutoff accounts for the filling eps = 1.0001.")));

    // Empty and reversed apertures: no band, and no band warning either.
    for (const double to : {5.0, 4.0}) {
        open(combPort(5, to));
        EXPECT_EQ(label("apertureNote"), QStringLiteral("Zero aperture — the port will be rejected."));
        EXPECT_EQ(label("notes"), QString::fromUtf8(kKeepFrequency));
    }
}

TEST_F(PortForm, MediumEpsComesFromTheShapeUnderTheApertureMiddle)
{
    // The slab starts at x = -1, so the left boundary lies inside it, and its lower edge is
    // exactly at the aperture's middle, (15 + 25) / 2 = 20. A point on the edge therefore counts
    // as being in the shape.
    tpl::Shape slab = rectShape(5, "slab", -1, 20, 30, 30);
    slab.material = 3;
    slab.eps = 4.5;
    task.shapes = {slab};
    open(combPort(15, 25)); // middle at y = 20 on the left boundary x = 0
    auto *medium = button<QCheckBox>("From the medium the port sits in");
    auto *eps = field<QDoubleSpinBox>("Permittivity at the port:");
    EXPECT_TRUE(eps->isEnabled());
    medium->setChecked(true);
    EXPECT_EQ(eps->value(), 4.5);
    // While the medium decides, the field only displays the value and cannot be edited.
    EXPECT_FALSE(eps->isEnabled());
    EXPECT_TRUE(label("epsNote").startsWith(QStringLiteral("Taken from the shape under the port. The file gets the "
                                                           "increment (eps-1) = 3.5.")));
    EXPECT_TRUE(label("apertureNote").endsWith(QStringLiteral("eps = 4.5.")));
    EXPECT_TRUE(dialog->port().epsFromMedium);
    EXPECT_EQ(dialog->port().eps, 4.5);
    // Held at vacuum on the slab, the port's W 0 goes to the file, and the
    // note says so rather than that nothing is written.
    medium->setChecked(false);
    typeInto(eps, QStringLiteral("1"));
    EXPECT_FALSE(dialog->port().epsFromMedium);
    EXPECT_EQ(dialog->port().eps, 1.0);
    EXPECT_TRUE(label("epsNote").startsWith(QStringLiteral("The file gets the increment (eps-1) = 0.")))
        << label("epsNote").toStdString();
    // value(0) yields an empty string if the block has no lines, so the check fails instead of
    // asserting inside Qt.
    EXPECT_TRUE(tpl::portBlock(task, dialog->port(), false, nullptr, -1).lines.value(0).endsWith(
        QStringLiteral(" 0.0;")));
    medium->setChecked(true);
    // Moving the aperture off the slab follows the medium at once.
    typeInto(field<QDoubleSpinBox>("Aperture from:"), QStringLiteral("40"));
    // Between the two edits the aperture is reversed, 40 to 25, so the checks wait for the second
    // one. Its middle is then y = 50, beyond the slab's upper edge at 30, and the medium falls
    // back to vacuum.
    typeInto(field<QDoubleSpinBox>("Aperture to:"), QStringLiteral("60"));
    EXPECT_EQ(eps->value(), 1.0);
    EXPECT_EQ(label("epsNote"), QStringLiteral("Taken from the shape under the port. 1 — vacuum: the parameter is not "
                                               "written to the file at all."));
}

TEST_F(PortForm, TypedApertureKeepsSixDecimals)
{
    open(combPort(15, 25));
    // Values that need all six decimals. The doubles are compared exactly, so the typed text must
    // neither be rounded nor pick up an error on its way into the port.
    typeInto(field<QDoubleSpinBox>("Aperture from:"), QStringLiteral("0.377427"));
    typeInto(field<QDoubleSpinBox>("Aperture to:"), QStringLiteral("23.237427"));
    EXPECT_EQ(field<QDoubleSpinBox>("Aperture from:")->text(), QStringLiteral("0.377427 mm"));
    EXPECT_EQ(dialog->port().apertureFrom, 0.377427);
    EXPECT_EQ(dialog->port().apertureTo, 23.237427);
}

TEST_F(PortForm, KernelPulseGivesItsWindowAndItsNote)
{
    // Pulse 2 opens the window for centre ± duration/2: 5.75 ± 0.0005 gives 5.7495...5.7505.
    // Numbers are printed with up to five significant digits, so 1000 ± 6.1728 reads
    // 993.83...1006.2, and it is not clipped to the 115 ns run. Pulses 0 and 1 keep the window
    // open for the whole run.
    const struct
    {
        int pulse;
        double centre, duration;
        const char *summary;
        bool sharp;
    } cases[] = {
        {2, 10, 4, "To file: Amp = 1;  window 8...12 ns", true},
        {2, 0.5, 1, "To file: Amp = 1;  window 0...1 ns", true},
        {2, 5.75, 0.001, "To file: Amp = 1;  window 5.7495...5.7505 ns", true},
        {2, 100, 30, "To file: Amp = 1;  window 85...115 ns", true},
        {2, 1000, 12.3456, "To file: Amp = 1;  window 993.83...1006.2 ns", true},
        {1, 10, 4, "To file: Amp = 1*exp(-((t-10)/4)*((t-10)/4));  window 0...115 ns", false},
        {0, 10, 4, "To file: Amp = 1;  window 0...115 ns", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "pulse " << c.pulse << " at " << c.centre << " for " << c.duration);
        open(kernelPort(c.pulse, c.centre, c.duration));
        EXPECT_EQ(label("summary"), QString::fromUtf8(c.summary));
        EXPECT_EQ(notesColour(), c.sharp ? kAmber : kGrey);
        EXPECT_EQ(label("notes").startsWith(QStringLiteral("⚠ A sharp window chops the carrier")), c.sharp);
        // Pulse 0 uses neither centre nor duration, so both fields are locked.
        EXPECT_EQ(field<QDoubleSpinBox>("Pulse center:")->isEnabled(), c.pulse != 0);
        EXPECT_EQ(field<QDoubleSpinBox>("Duration:")->isEnabled(), c.pulse != 0);
        EXPECT_EQ(dialog->signalCenterFrequency(), 0.0); // whatever the waveform
    }
    // A rectangular pulse picked in the form narrows the window at once.
    open(kernelPort(0));
    // The centre 10 and duration 4 were already in the port while pulse 0 ignored them, so
    // choosing pulse 2 alone gives 8...12.
    pick("Signal shape:", 2);
    EXPECT_EQ(label("summary"), QStringLiteral("To file: Amp = 1;  window 8...12 ns"));
    EXPECT_EQ(notesColour(), kAmber);
}

TEST_F(PortForm, PassivePortIsMutedAndLocksItsExcitation)
{
    tpl::Port p = combPort();
    p.active = false;
    open(p);
    // Making the port passive locks the excitation pages, the choice between them and the wave
    // type together.
    EXPECT_FALSE(dialog->findChild<QStackedWidget *>()->isEnabled());
    EXPECT_FALSE(field<QComboBox>("Wave type:")->isEnabled());
    EXPECT_FALSE(button("By kernel formula")->isEnabled());
    EXPECT_FALSE(button("By signal file (any shape)")->isEnabled());
    EXPECT_EQ(label("summary"), QStringLiteral("To file: Amp = 0; window after the end of the run"));
    EXPECT_EQ(label("notes"), QStringLiteral("A passive port is muted both by the window and by zero amplitude."));
    EXPECT_EQ(notesColour(), kGrey);
    EXPECT_EQ(dialog->signalCenterFrequency(), 0.0);

    // Activating the port brings back the file signal it was opened with, including the centre
    // frequency 3.9, without anything being entered again.
    button("Active (radiates)")->setChecked(true);
    EXPECT_TRUE(dialog->findChild<QStackedWidget *>()->isEnabled());
    EXPECT_EQ(label("summary"), QStringLiteral("To task file: Amp = [task_in1];  window 0...40 ns"));
    EXPECT_DOUBLE_EQ(dialog->signalCenterFrequency(), 3.9);
    button("By kernel formula")->setChecked(true);
    // Page 0 of the stack belongs to the kernel formula. This source gives no centre frequency,
    // hence the 0.0 below.
    EXPECT_EQ(dialog->findChild<QStackedWidget *>()->currentIndex(), 0);
    EXPECT_EQ(dialog->signalCenterFrequency(), 0.0);
    EXPECT_EQ(dialog->port().signalSource, 0);
}

TEST_F(PortForm, EachWaveformKindShowsItsOwnRows)
{
    // Rows are listed from top to bottom of the form, since kindRows() keeps that order and the
    // lists are compared whole.
    const struct
    {
        int kind;
        QStringList rows;
    } cases[] = {
        {0, {"Burst duration:", "Lower frequency:", "Upper frequency:", "Tones in the comb:"}},
        {1, {"Burst duration:", "Lower frequency:", "Upper frequency:"}},
        {2, {"Carrier:", "Periods in the burst:"}},
        {3, {"Carrier:", "Duration tau:"}},
        {4, {"Duration tau:"}},
        {5, {"Duration tau:"}},
        {6, {"Burst duration:", "Rise:", "Fall:"}},
        {7, {"Burst duration:", "Repetition frequency:"}},
        {8, {"Burst duration:", "Repetition frequency:"}},
        {9, {"Burst duration:", "Repetition frequency:"}},
        {10, {"Burst duration:", "Formula a(t):"}},
        {11, {"Custom table:"}},
    };
    // One dialog goes through all the kinds, so each step also proves that the rows of the kind
    // before it were hidden again.
    open(combPort());
    auto *gallery = dialog->findChild<SignalGallery *>();
    for (const auto &c : cases) {
        gallery->setCurrentKind(c.kind);
        EXPECT_EQ(kindRows(), c.rows) << "kind " << c.kind;
        EXPECT_EQ(dialog->port().signal.kind, c.kind);
    }
}

TEST_F(PortForm, TableLabelCountsPointsAndTonesInBothLanguages)
{
    // A single point counts as none, because a curve needs two. The Russian endings depend on the
    // last two digits: 21 and 121 take the singular, 11 and 111 the form used for many. The remark
    // about the first 99 tones appears from 100 on, not at 99.
    const struct
    {
        bool english;
        int points, tones;
        const char *text;
    } cases[] = {
        {true, 0, 0, "no points"},
        {true, 1, 0, "no points"},
        {false, 1, 0, "точек нет"},
        {true, 2, 0, "2 points"},
        {true, 21, 1, "21 points, 1 tone in #FREQ"},
        {false, 2, 0, "2 точки"},
        {false, 5, 0, "5 точек"},
        {false, 11, 0, "11 точек"},
        {false, 21, 0, "21 точка"},
        {false, 22, 0, "22 точки"},
        {false, 111, 2, "111 точек, 2 тона в #FREQ"},
        {true, 5, 99, "5 points, 99 tones in #FREQ"},
        {true, 5, 100, "5 points, 100 tones in #FREQ — the first 99 will be taken"},
        {false, 5, 121, "5 точек, 121 тон в #FREQ — возьмутся первые 99"},
    };
    for (const auto &c : cases) {
        setEnglish(c.english);
        tpl::Port p = combPort();
        p.signal.kind = 11;
        // The coordinates are arbitrary; the label depends only on how many points and tones there
        // are.
        for (int i = 0; i < c.points; ++i)
            p.signal.table.append(QPointF(i * 0.5, i % 2));
        for (int i = 0; i < c.tones; ++i)
            p.signal.freqTones.append(1 + 0.01 * i);
        open(p);
        EXPECT_EQ(label("tableLabel"), QString::fromUtf8(c.text));
    }
}

TEST_F(PortForm, EmptyTableAndLongSignalsAreReportedNotBlocked)
{
    tpl::Port p = combPort();
    p.signal.kind = 11;
    open(p);
    // With no points the signal has no length, so the window collapses to 0...0, yet the dialog
    // still describes the file it would write.
    EXPECT_EQ(label("summary"), QStringLiteral("To task file: Amp = [task_in1];  window 0...0 ns"));
    EXPECT_TRUE(label("sigNote").startsWith(QStringLiteral("task_in1.sig will be placed next to the task: 0 points, "
                                                           "step 0.001179 ns (half the kernel step 0.002359 ns).")))
        << label("sigNote").toStdString();

    p = combPort();
    // Wave type 1 keeps the cutoff warnings out, which leaves the warning about the signal's
    // length alone after the frequency sentence. The 200 ns signal gets a window cut at the run's
    // 115 ns.
    p.waveType = 1;
    p.signal.dur = 200;
    p.sigName = QStringLiteral("long");
    open(p);
    EXPECT_EQ(label("summary"), QStringLiteral("To task file: Amp = [long];  window 0...115 ns"));
    EXPECT_EQ(label("notes"), QString::fromUtf8(kKeepFrequency)
                                  + QStringLiteral(" ⚠ The signal is longer than the run (200 ns vs 115 ns) — the tail "
                                                   "will be cut off."));
    EXPECT_EQ(notesColour(), kAmber);

    p = combPort();
    p.signal.kind = 10;
    p.signal.expr = QStringLiteral("sin(t)");
    open(p);
    // A formula gives no centre frequency (0.0 below), so the advice to keep the task frequency is
    // left out.
    EXPECT_EQ(label("notes"), QStringLiteral("The program writes the file: no need to edit it by hand."));
    EXPECT_EQ(notesColour(), kGrey);
    EXPECT_EQ(dialog->signalCenterFrequency(), 0.0);
}

TEST_F(PortForm, ApplyWithoutChangesKeepsEveryBit)
{
    // Several of these values have more digits than their fields hold; apertures, for instance,
    // keep six decimals while 1.23456789 has eight. Reading every widget back would round them, so
    // port() must return the given value for each field the user has not touched.
    tpl::Port rounded = kernelPort(1, 10.123456789, 4.0000001);
    rounded.id = 17;
    rounded.name = QStringLiteral(" padded ");
    rounded.side = 2;
    rounded.apertureFrom = 1.23456789;
    rounded.apertureTo = 33.3333333333;
    rounded.planePos = 12.5;
    rounded.ownPlanePos = true;
    rounded.amp = 1.23456789;
    rounded.phase = 0.5;
    rounded.eps = 2.123456789;
    rounded.signal.amp = 0.333333333;
    rounded.signal.f1 = 3.14159265;
    rounded.signal.width = 0.123456;
    rounded.signal.tones = 0;
    rounded.signal.periods = -3;
    rounded.signal.expr = QStringLiteral(" sin(t) ");
    rounded.signal.freqTones = {1.5, 2.5};
    rounded.sigName = QStringLiteral(" spaced ");

    // Values no item stands for, and values beyond the spin boxes.
    tpl::Port stray = combPort();
    stray.side = 7;
    stray.waveType = 5;
    stray.pulse = 9;
    stray.signalSource = 3;
    stray.signal.kind = 42;
    stray.signal.tones = 150;
    stray.signal.rise = 2e6;
    stray.eps = 0.0001;

    // Taken from the medium: the stored eps stays, whatever the medium gives.
    tpl::Shape slab = rectShape(5, "slab", -1, 0, 30, 80);
    slab.material = 3;
    slab.eps = 4.5;
    tpl::Port medium = combPort();
    medium.epsFromMedium = true;
    // Differs from the slab's 4.5 so that a recalculation when the dialog opens or returns its
    // port would be noticed.
    medium.eps = 1.7;

    task.shapes = {slab};
    for (const tpl::Port &p : {rounded, stray, medium}) {
        SCOPED_TRACE(p.name.toStdString());
        open(p);
        expectIdentical(p, dialog->port());
    }

    open(rounded);
    EXPECT_EQ(field<QComboBox>("Side:")->currentText(), QStringLiteral("Top boundary"));
    auto *phase = field<QDoubleSpinBox>("Phase:");
    // The port stores radians and the form shows degrees with one decimal: 0.5 rad is 28.648°,
    // shown as 28.6. Typing 30 must therefore store π/6.
    EXPECT_EQ(phase->text(), QStringLiteral("28.6 °"));
    typeInto(phase, QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(dialog->port().phase, 30 * M_PI / 180);
    // Editing decides the treatment of spaces: a typed file name is trimmed, while the untouched "
    // spaced " came back whole above. The port's own name keeps its spaces even when typed.
    typeInto(field<QLineEdit>("File name:"), QStringLiteral("  next "));
    EXPECT_EQ(dialog->port().sigName, QStringLiteral("next"));
    typeInto(field<QLineEdit>("Name:"), QStringLiteral(" typed "));
    EXPECT_EQ(dialog->port().name, QStringLiteral(" typed "));
    EXPECT_EQ(dialog->port().apertureFrom, rounded.apertureFrom); // still untouched

    // Picking an item replaces a stray value; untouched strays stay.
    open(stray);
    // No item stands for side 7, so the box shows nothing selected instead of falling back to the
    // first side.
    EXPECT_EQ(field<QComboBox>("Side:")->currentIndex(), -1);
    pick("Side:", 3);
    pick("Signal shape:", 2);
    button("By kernel formula")->setChecked(true);
    typeInto(field<QDoubleSpinBox>("Tones in the comb:"), QStringLiteral("12"));
    // Four fields were edited and must carry the new values; the wave type, signal kind and rise
    // were not, and keep their stray ones.
    const tpl::Port out = dialog->port();
    EXPECT_EQ(out.side, 3);
    EXPECT_EQ(out.pulse, 2);
    EXPECT_EQ(out.signalSource, 0);
    EXPECT_EQ(out.signal.tones, 12);
    EXPECT_EQ(out.waveType, 5);
    EXPECT_EQ(out.signal.kind, 42);
    EXPECT_EQ(out.signal.rise, 2e6);
}

// Runs the Load button against real files in a temporary folder, which is removed together with
// the fixture.
class PointLoading : public PortForm
{
protected:
    QString write(const QString &name, const QString &text)
    {
        const QString path = QDir(folder.path()).filePath(name);
        // The file is closed, and so flushed to disk, when this object is destroyed on return;
        // load() can then read the complete text.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    // Presses Load; the file dialog answers `path` (empty: cancelled) and
    // every message box that follows is noted and closed.
    void load(const QString &path)
    {
        // Cleared on each call, so boxes holds only the titles raised by the latest load.
        boxes.clear();
        // Has to be in place before the click: the click does not return until the modal dialogs
        // are closed, and only this callback closes them.
        ModalWatch watch([&](QDialog *modal, int) {
            if (qobject_cast<QFileDialog *>(modal)) {
                answerFileDialog(modal, path);
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->windowTitle();
                box->accept();
            }
        });
        button<QPushButton>("Load points from file…")->click();
    }

    QTemporaryDir folder;
    QStringList boxes;
};

TEST_F(PointLoading, ManyTonesAreKeptAndTheLimitIsExplained)
{
    // Builds a "!" comment line, a #FREQ line with 120 tones and 150 tab-separated points at a
    // step of 0.01, whose amplitudes cycle through -3...3.
    QString text = QStringLiteral("! incident wave\n#FREQ");
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral(" %1").arg(1 + 0.05 * i);
    text += QLatin1Char('\n');
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("%1\t%2\n").arg(0.01 * i).arg(i % 7 - 3);
    const tpl::Port given = combPort();
    open(given);
    load(write(QStringLiteral("comb.sig"), text));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("More than 99 tones")});
    EXPECT_EQ(label("tableLabel"), QStringLiteral("150 points, 120 tones in #FREQ — the first 99 will be taken"));
    // Loading a file switches the gallery to the table kind by itself, and the form shows the
    // table's row.
    EXPECT_EQ(dialog->findChild<SignalGallery *>()->currentKind(), 11);
    EXPECT_EQ(kindRows(), QStringList{QStringLiteral("Custom table:")});
    const tpl::Port out = dialog->port();
    EXPECT_EQ(out.signal.kind, 11);
    ASSERT_EQ(out.signal.table.size(), 150);
    EXPECT_EQ(out.signal.table[149], QPointF(1.49, 149 % 7 - 3));
    // All 120 tones stay in the record; the limit of 99 is only announced in the message box and
    // the label.
    ASSERT_EQ(out.signal.freqTones.size(), 120);
    EXPECT_DOUBLE_EQ(out.signal.freqTones.last(), 1 + 0.05 * 119);
    // The window ends at the last point's time, 149 * 0.01 = 1.49 ns.
    EXPECT_EQ(label("summary"), QStringLiteral("To task file: Amp = [task_in1];  window 0...1.49 ns"));

    // A second file without #FREQ drops the tones and keeps quiet.
    load(write(QStringLiteral("plain.csv"), QStringLiteral("0;0\n0.5;1\n1,0\n")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(dialog->port().signal.freqTones.isEmpty());
    // The file mixes separators, semicolons in two rows and a comma in the third, and each row
    // counts as a point.
    EXPECT_EQ(dialog->port().signal.table.size(), 3);
    EXPECT_EQ(label("tableLabel"), QStringLiteral("3 points"));
}

TEST_F(PointLoading, FailedOrCancelledLoadChangesNothing)
{
    tpl::Port given = combPort();
    // Tones are given in advance so that a failed load which cleared them would show up in the
    // comparison below.
    given.signal.freqTones = {2.0, 3.0};
    open(given);
    // Holds just one usable row, "0 1", among a comment and plain text. One point is not enough,
    // so the result is the same as for an empty file.
    load(write(QStringLiteral("one.txt"), QStringLiteral("# t a\n0 1\nnot a line\n")));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("No points found")});
    // A cancelled file dialog is no error and must not raise a message box.
    load(QString());
    EXPECT_TRUE(boxes.isEmpty());
    expectIdentical(given, dialog->port());
    EXPECT_EQ(dialog->findChild<SignalGallery *>()->currentKind(), 0);
}

using PortDialogScreens = DesignerScreens;

TEST_F(PortDialogScreens, BothExcitationPagesInBothLanguages)
{
    tpl::Project task;
    task.name = QStringLiteral("horn");
    tpl::Port file = combPort(0, 40);
    task.ports = {file};
    tpl::Port kernel = kernelPort(2, 10, 4);
    kernel.phase = 0.5;
    for (const bool russian : {true, false}) {
        // Set before the dialog is constructed, so that all its texts are created in the language
        // of the picture.
        setEnglish(!russian);
        const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        for (const tpl::Port &p : {file, kernel}) {
            PortDialog dialog(p, &task);
            dialog.show();
            // Lets the pending show and layout events run first; otherwise the picture could catch
            // an unfinished form.
            QCoreApplication::processEvents();
            const QString name = p.signalSource == 1 ? QStringLiteral("portdialog_file") : QStringLiteral("portdialog_kernel");
            saveScreenshot(&dialog, name + suffix);
            // The whole form, also what lies below the scrolled part.
            saveScreenshot(dialog.findChild<QScrollArea *>()->widget(), name + QStringLiteral("_form") + suffix);
        }
    }
    // The loop ends in English and this fixture is not PortForm, whose TearDown would switch it
    // back.
    setEnglish(false);
}

TEST_F(PortDialogScreens, VacuumPortOnADielectricInBothLanguages)
{
    tpl::Project task;
    tpl::Shape slab = rectShape(5, "slab", -1, 20, 30, 30);
    slab.material = 3;
    slab.eps = 4.5;
    task.shapes = {slab};
    // The aperture's middle, y = 20, touches the slab, but the port is held at eps 1. This is the
    // case where the increment of 0 is written out and the note has to say so.
    tpl::Port p = combPort(15, 25);
    p.epsFromMedium = false;
    p.eps = 1;
    for (const bool russian : {true, false}) {
        setEnglish(!russian);
        PortDialog dialog(p, &task);
        dialog.show();
        QCoreApplication::processEvents();
        // Takes the scroll area's content widget rather than the dialog, so the picture includes
        // rows beyond the visible part.
        saveScreenshot(dialog.findChild<QScrollArea *>()->widget(),
                       russian ? QStringLiteral("portdialog_vacuum_on_slab_ru.png")
                               : QStringLiteral("portdialog_vacuum_on_slab_en.png"));
    }
    setEnglish(false);
}

} // namespace
