// The file-maker dialog's frame and signal page: the waveform fields each
// kind shows, the one-port project the file is made for, the summary and
// warnings, and saving the .sig file.
#include "filemakerfixture.h"

#include "cp1251.h"
#include "sigfile.h"
#include "signalpreview.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Finds the label through the form layout, so it works only for a field whose parent widget has
// that form as its own layout. Without such a form or label the result is an empty string.
QString rowLabel(QWidget *field)
{
    auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
    auto *label = form ? qobject_cast<QLabel *>(form->labelForField(field)) : nullptr;
    return label ? label->text() : QString();
}

// Uses isHidden, which reports an explicit hide, because the dialog is never shown here and
// isVisible would be false for every field. A shown field without a label fails the check too.
bool rowShown(QWidget *field)
{
    auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
    QWidget *label = form ? form->labelForField(field) : nullptr;
    EXPECT_EQ(label && !label->isHidden(), !field->isHidden()) << "a field and its label part";
    return !field->isHidden();
}

TEST(FileSizeText, UnitsAndOneDecimalInBothLanguages)
{
    struct Case
    {
        std::int64_t bytes;
        const char *english;
        const char *russian;
    };
    // The unit is chosen from the byte count before rounding: 1048575 bytes are still KB and round
    // up to 1024.0, one byte more is 1.0 MB. 78955 / 1024 = 77.10 gives 77.1.
    const Case cases[] = {
        {0, "0 B", "0 Б"},
        {1023, "1023 B", "1023 Б"},
        {1024, "1.0 KB", "1.0 КБ"},
        {78955, "77.1 KB", "77.1 КБ"},
        {1048575, "1024.0 KB", "1024.0 КБ"},
        {1048576, "1.0 MB", "1.0 МБ"},
        {600000000, "572.2 MB", "572.2 МБ"},
    };
    for (const Case &c : cases) {
        setEnglish(true);
        EXPECT_EQ(fileSizeText(c.bytes), QString::fromUtf8(c.english));
        // Russian comes last in each round, so the test ends in the language the fixture's
        // TearDown also restores.
        setEnglish(false);
        EXPECT_EQ(fileSizeText(c.bytes), QString::fromUtf8(c.russian));
    }
}

TEST_F(FileMaker, FrameHasTwoTabsACloseButtonAndFitsTheScreen)
{
    for (bool english : {false, true}) {
        // The language is switched before the dialog is built, and each language gets a new
        // dialog.
        setEnglish(english);
        FileMakerDialog &d = open();
        EXPECT_EQ(d.windowTitle(), english ? "Auxiliary files" : "Вспомогательные файлы");
        auto *tabs = d.findChild<QTabWidget *>();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), english ? "Signal file (.sig)" : "Файл сигнала (.sig)");
        EXPECT_EQ(tabs->tabText(1),
                  english ? "Distribution file (.eps)" : "Файл распределения (.eps)");
        auto *buttons = d.findChild<QDialogButtonBox *>();
        // Stops the test here if the count is wrong, since first() on an empty list is not
        // allowed.
        ASSERT_EQ(buttons->buttons().size(), 1);
        EXPECT_EQ(buttons->buttons().first()->text(), english ? "Close" : "Закрыть");
        // Fitted to the screen, the dialog may be lower than it asks at first.
        EXPECT_EQ(d.minimumWidth(), 880);
        EXPECT_TRUE(d.isSizeGripEnabled());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The extra pixel leaves room for rounding: on a screen 1000 pixels high the dialog may be
        // at most 881.
        EXPECT_LE(d.height(), int(screen.height() * 0.88) + 1);
        // Reading a property that was never set gives an invalid value, which converts to false,
        // so a misspelt property name fails here.
        EXPECT_EQ(child<QPushButton>("saveSig")->property("accent").toBool(), true);
        EXPECT_EQ(child<QLabel>("sigSummary")->property("mute").toBool(), true);
    }
}

TEST_F(FileMaker, FieldsStartFromTheProjectAndTheWaveformDefaults)
{
    tpl::Project project;
    project.delta = 0.25;
    project.runTime = 60;
    FileMakerDialog &d = open(project);
    EXPECT_EQ(child<QDoubleSpinBox>("sigDelta")->value(), 0.25);
    EXPECT_EQ(child<QDoubleSpinBox>("sigTime")->value(), 60);
    EXPECT_EQ(child<QDoubleSpinBox>("epsDelta")->value(), 0.25);
    EXPECT_EQ(child<QLineEdit>("sigName")->text(), "signal");
    // The controls have not been touched, so a waveform field that differs from a
    // default-constructed signal was either filled wrongly or rounded by its spin box.
    const tpl::Signal s = d.signalFromControls();
    const tpl::Signal defaults;
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.amp, defaults.amp);
    EXPECT_EQ(s.dur, defaults.dur);
    EXPECT_EQ(s.f1, defaults.f1);
    EXPECT_EQ(s.f2, defaults.f2);
    EXPECT_EQ(s.tones, defaults.tones);
    EXPECT_EQ(s.width, defaults.width);
    EXPECT_EQ(s.rise, defaults.rise);

    // A zero step and a negative run time are no usable values: the fields fall back to 1 and 40
    // instead of taking them.
    tpl::Project blank;
    blank.delta = 0;
    blank.runTime = -1;
    // Replaces the first dialog, so d must not be used from here on; child looks in the new one.
    open(blank);
    EXPECT_EQ(child<QDoubleSpinBox>("sigDelta")->value(), 1);
    EXPECT_EQ(child<QDoubleSpinBox>("sigTime")->value(), 40);
    EXPECT_EQ(child<QDoubleSpinBox>("epsDelta")->value(), 1);
}

TEST_F(FileMaker, SignalProjectIsOnePortOverADomainOfTheGridStep)
{
    struct Case
    {
        double delta;
        const char *name;
        int kind;
        double xMax, yMax;
        const char *task;
        double frequency;
    };
    // The expected domains fit 100 steps by 40 steps with a floor of 10 each way: step 0.05 would
    // give 5 x 2 and becomes 10 x 10, step 2 gives 200 x 80. The frequency is the band centre, (3
    // + 4.8) / 2 = 3.9, for kind 0 and the carrier, 3, for kind 3. An empty name turns into
    // "signal", and outer spaces are trimmed.
    const Case cases[] = {
        {0.05, "pulse", 0, 10, 10, "pulse", 3.9},
        {1, "", 0, 100, 40, "signal", 3.9},
        {1, "  spaced name ", 3, 100, 40, "spaced name", 3},
        // A formula has no centre: the task still gets a frequency.
        {2, "f", 10, 200, 80, "f", 1},
    };
    // One dialog serves all cases, so each case sets step, name and kind again.
    FileMakerDialog &d = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        child<QDoubleSpinBox>("sigDelta")->setValue(c.delta);
        child<QLineEdit>("sigName")->setText(QString::fromUtf8(c.name));
        gallery()->setCurrentKind(c.kind);
        const tpl::Project p = d.projectForSignal();
        EXPECT_EQ(p.name, QString::fromUtf8(c.task));
        EXPECT_EQ(p.delta, c.delta);
        // The test never sets the run time; it stays what the dialog took from a default project.
        EXPECT_EQ(p.runTime, 115);
        EXPECT_EQ(p.xMin, 0);
        EXPECT_EQ(p.xMax, c.xMax);
        EXPECT_EQ(p.yMin, 0);
        EXPECT_EQ(p.yMax, c.yMax);
        // Guards first() below, which needs a port to be there.
        ASSERT_EQ(p.ports.size(), 1);
        const tpl::Port &port = p.ports.first();
        EXPECT_EQ(port.id, 1);
        EXPECT_EQ(port.name, "port");
        EXPECT_EQ(port.side, 0);
        EXPECT_EQ(port.apertureFrom, 0);
        // The aperture covers the full height of the domain, so it has to grow with yMax.
        EXPECT_EQ(port.apertureTo, c.yMax);
        EXPECT_TRUE(port.active);
        EXPECT_EQ(port.signalSource, 1);
        EXPECT_EQ(port.signal.kind, c.kind);
        EXPECT_EQ(p.frequencies, QList<double>{c.frequency});
    }
}

TEST_F(FileMaker, EachKindShowsTheFieldsOfItsTraitsWithTheirLabels)
{
    FileMakerDialog &d = open();
    auto *f1 = child<QDoubleSpinBox>("waveF1");
    auto *pointsTable = child<QWidget>("pointsTable");
    // The order must match the expected array in the loop below, which is compared by index. The
    // amplitude and start fields are missing because they are shown for every kind.
    const QList<QWidget *> hideable = {
        child<QWidget>("waveDuration"), f1, child<QWidget>("waveF2"), child<QWidget>("waveTones"),
        child<QWidget>("wavePeriods"), child<QWidget>("waveTau"), child<QWidget>("waveRise"),
        child<QWidget>("waveFall"), child<QWidget>("waveFormula"),
    };
    for (int kind = 0; kind < 12; ++kind) {
        SCOPED_TRACE(kind);
        gallery()->setCurrentKind(kind);
        const tpl::SignalTraits t = tpl::signalKindTraits(kind);
        // One frequency field serves three traits, so it is shown when any of them is set; the
        // edges trait governs both rise and fall.
        const bool expected[] = {t.duration, t.band || t.carrier || t.repetitionRate, t.band,
                                 t.tones, t.periods, t.tau, t.edges, t.edges, t.formula};
        for (int i = 0; i < hideable.size(); ++i)
            EXPECT_EQ(rowShown(hideable[i]), expected[i]) << hideable[i]->objectName().toStdString();
        // The table is shown or hidden through its parent widget; its own hidden flag would not
        // tell.
        EXPECT_EQ(!pointsTable->parentWidget()->isHidden(), t.table);
        EXPECT_TRUE(rowShown(child<QWidget>("waveAmp")));
        EXPECT_TRUE(rowShown(child<QWidget>("waveStart")));
        if (t.band || t.carrier || t.repetitionRate) {
            // A band takes precedence over a carrier, and a carrier over a repetition rate. Kinds
            // with none of the three skip this check, as their label is hidden.
            EXPECT_EQ(rowLabel(f1), t.band      ? "Lower frequency:"
                                    : t.carrier ? "Carrier:"
                                                : "Repetition rate:");
        }
    }
    // The table kind takes its shape from points, so every field in the list is hidden.
    gallery()->setCurrentKind(11);
    for (QWidget *field : hideable)
        EXPECT_TRUE(field->isHidden()) << field->objectName().toStdString();
    (void)d;
}

TEST_F(FileMaker, FormulaWarningsSayWhyTheWaveWouldBeZero)
{
    struct Case
    {
        const char *formula;
        const char *warning; // empty: no warning, no colour
    };
    const Case cases[] = {
        {"", "Enter the formula a(t)."},
        {"   ", "Enter the formula a(t)."},
        {"sin(", "The formula a(t) cannot be read — the wave would be zero."},
        {"sin(2*x)+y", "The formula a(t) uses x, y, but only t is known — the wave would be zero."},
        {"exp(-t)*sin(2*3.14159265*2.5*t)", ""},
    };
    FileMakerDialog &d = open();
    gallery()->setCurrentKind(10);
    child<QDoubleSpinBox>("waveDuration")->setValue(3);
    auto *warnings = child<QLabel>("sigWarnings");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        // The warning has to follow the text without any button. QLineEdit sends no change signal
        // for an equal text, so if the field is already empty, the first case relies on the
        // warning set by the switch to kind 10.
        child<QLineEdit>("waveFormula")->setText(QString::fromUtf8(c.formula));
        EXPECT_EQ(warnings->text(), QString::fromUtf8(c.warning));
        // The colour has to be removed with the text: the last case, a valid formula, expects an
        // empty style sheet after the warnings before it.
        EXPECT_EQ(warnings->styleSheet(), *c.warning ? "color:#e3b341" : "");
    }
    (void)d;
}

TEST_F(FileMaker, SummaryNamesStepPointsBandFrequencyAndPeak)
{
    FileMakerDialog &d = open();
    auto *summary = child<QLabel>("sigSummary");
    // The comb: 3 to 4.8 GHz over 40 ns at DELTA 1.
    const tpl::Project p = d.projectForSignal();
    // Planned from the same project the dialog would save, so the summary is held against the
    // writer's own figures.
    const tpl::SamplingPlan plan = tpl::samplingPlan(p, p.ports.first());
    // The step is 1 / (2 x 423.97) = 0.00118 ns, and 40 / 0.0011793 = 33917.6 rounds up to 33918
    // points. The 795.0 KB in the summary come to about 24 bytes a point.
    EXPECT_EQ(plan.pointCount, 33918); // 40 ns at half of 1/423.97 ns
    EXPECT_EQ(summary->text(), "write step 0.00118 ns (kernel step 0.00236 ns) · 33918 points, "
                               "about 795.0 KB · band 3…4.8 GHz · matching FREQ 3.9 GHz · peak "
                               + tpl::cFormat(d.signalFromControls().peakAmplitude(), 'g', 4));
    EXPECT_EQ(child<QLabel>("sigWarnings")->text(), "");

    // No band and no centre: neither item.
    gallery()->setCurrentKind(10);
    child<QLineEdit>("waveFormula")->setText("sin(t)");
    EXPECT_FALSE(summary->text().contains("band"));
    EXPECT_FALSE(summary->text().contains("matching FREQ"));
    EXPECT_TRUE(summary->text().startsWith("write step"));

    // Longer than the run, and more samples than a file holds.
    gallery()->setCurrentKind(0);
    // The signal lasts 2000 ns in a run of 1500 ns, which cuts the tail. At the fine step of about
    // 0.00118 ns the run would need some 1.27 million points, hence the second warning.
    child<QDoubleSpinBox>("waveDuration")->setValue(2000);
    child<QDoubleSpinBox>("sigTime")->setValue(1500);
    EXPECT_EQ(child<QLabel>("sigWarnings")->text(),
              "The signal is longer than the run time: the tail will be cut off. The write step "
              "is coarsened so the file does not bloat.");
    // A start at 1600 ns lies after the end of the run at 1500 ns, so no sample is left. Only the
    // end of the text is compared, since other warnings may stand before it.
    child<QDoubleSpinBox>("waveStart")->setValue(1600);
    EXPECT_TRUE(child<QLabel>("sigWarnings")->text().endsWith(
        "The signal lies outside the run time: the file would have no points."));
}

TEST_F(FileMaker, PreviewShowsThePortOfTheSignalProject)
{
    FileMakerDialog &d = open();
    auto *preview = d.findChild<SignalPreview *>();
    ASSERT_NE(preview, nullptr);
    // Changing run time and amplitude after the dialog is open makes the preview prove that it
    // follows the fields.
    child<QDoubleSpinBox>("sigTime")->setValue(20);
    child<QDoubleSpinBox>("waveAmp")->setValue(0.5);
    // The comb's peak with half the amplitude is what the preview samples.
    EXPECT_NEAR(preview->samplePeak(), d.signalFromControls().peakAmplitude(), 0.05);
}

TEST_F(FileMaker, SavedSigIsTheWritersTextAndOpensBackAsItsWaveform)
{
    FileMakerDialog &d = open();
    // The values below differ from what a new dialog shows, so the later read-back cannot pass on
    // defaults alone.
    gallery()->setCurrentKind(3);
    child<QDoubleSpinBox>("waveF1")->setValue(4.25);
    child<QDoubleSpinBox>("waveTau")->setValue(0.3);
    child<QDoubleSpinBox>("waveStart")->setValue(1.5);
    child<QDoubleSpinBox>("waveAmp")->setValue(-2);
    child<QLineEdit>("sigName")->setText(" pulse ");
    const tpl::Project p = d.projectForSignal();
    // Taken before saving, straight from the writer, so the file can be compared byte for byte
    // with what the dialog's project should give.
    const QByteArray expected = toCp1251(tpl::writeSigFile(p, p.ports.first()));
    // contents reads in binary mode, so line ends turned into CR LF while saving would break the
    // comparison below.
    ASSERT_FALSE(expected.contains('\r'));

    // The answer is queued before the call, because saveSig does not return until its modal
    // dialogs are closed.
    answers.chooseFile(path("pulse.sig"));
    d.saveSig();
    EXPECT_EQ(contents(path("pulse.sig")), expected);
    ASSERT_EQ(answers.fileQuestions().size(), 1);
    EXPECT_EQ(answers.fileQuestions()[0].caption, "Save signal file");
    EXPECT_EQ(answers.fileQuestions()[0].filters, QStringList{"Signal file (*.sig)"});
    // The spaces around the typed name are gone in the proposed file and in the bracketed name of
    // the message.
    EXPECT_TRUE(answers.fileQuestions()[0].proposed.endsWith("/pulse.sig"));
    ASSERT_EQ(answers.boxes().size(), 1);
    EXPECT_EQ(answers.boxes()[0].title, "Done");
    EXPECT_EQ(answers.boxes()[0].text,
              "File pulse.sig written (" + fileSizeText(expected.size())
                  + ").\n\nFor the kernel to find it, the file must lie NEXT TO the task, and the "
                    "port line must have [pulse] in place of the amplitude — with no space before "
                    "the bracket.");

    // A new dialog reads the waveform back from the service line.
    answers.clear();
    FileMakerDialog &back = open();
    // The path is passed in, so no file dialog opens and no answer is queued.
    back.openSig(path("pulse.sig"));
    EXPECT_EQ(gallery()->currentKind(), 3);
    const tpl::Signal s = back.signalFromControls();
    EXPECT_EQ(s.f1, 4.25);
    // The "waveTau" field is stored as the signal's width, so 0.3 has to come back under that
    // name.
    EXPECT_EQ(s.width, 0.3);
    EXPECT_EQ(s.start, 1.5);
    EXPECT_EQ(s.amp, -2);
    // The waveform comes back as parameters and not as a table of samples, so the table must stay
    // empty.
    EXPECT_TRUE(s.table.isEmpty());
    EXPECT_EQ(child<QTableWidget>("pointsTable")->rowCount(), 0);
    EXPECT_EQ(child<QLineEdit>("sigName")->text(), "pulse");
    ASSERT_EQ(answers.boxes().size(), 1);
    EXPECT_EQ(answers.boxes()[0].title, "Opened");
    EXPECT_EQ(answers.boxes()[0].text,
              "File pulse.sig was written by this program: waveform “RF pulse” and all its "
              "parameters are restored. Edit them in the fields and save again.");
}

TEST_F(FileMaker, SavesNeverReplaceAReadOnlyFileAndCancelWritesNothing)
{
    FileMakerDialog &d = open();
    const QString locked = path("locked.sig");
    write(locked, "keep me");
    // Leaves the owner with read permission only, so the file exists but must not be written.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    answers.chooseFile(locked);
    d.saveSig();
    EXPECT_EQ(contents(locked), "keep me");
    // The save dialog asks before an existing file is replaced; the writer
    // then refuses the read-only one.
    ASSERT_EQ(answers.titles(), (QStringList{"Save signal file", "Write failed"}));
    EXPECT_TRUE(answers.boxes()[0].text.contains("already exists"));
    EXPECT_EQ(answers.boxes()[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(answers.boxes()[1].text.startsWith(
        "The file was not written; the previous one is unchanged.\n\n"));

    answers.clear();
    // An empty path is what Qt's file dialogs return when the user cancels.
    answers.chooseFile(QString());
    d.saveSig();
    EXPECT_TRUE(answers.boxes().isEmpty());
    // Neither the refused save nor the cancelled one may leave a new or partly written file in the
    // folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"locked.sig"});
}

// A file of fewer than two samples is refused by the kernel: the dialog
// says so instead of "Done".
TEST_F(FileMaker, SignalWithoutSamplesIsNotSaved)
{
    FileMakerDialog &d = open();
    gallery()->setCurrentKind(11);
    EXPECT_EQ(child<QLabel>("sigWarnings")->text(), "For a custom table you need to load points.");
    // No file answer is queued: the refusal has to come before any file dialog, as the last check
    // confirms.
    d.saveSig();
    EXPECT_EQ(answers.titles(), QStringList{"Nothing to write"});
    EXPECT_TRUE(answers.fileQuestions().isEmpty());
}

} // namespace
