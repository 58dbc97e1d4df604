// The file maker's number fields under a hand's keys, in both languages,
// each on its locale: what is typed key by key reaches the .sig file it
// saves, the frequencies page within their scale, and seeded walks of keys
// through the fields of both pages change nothing but the field and what
// the page derives from it.
#include "designerstylesheet.h"
#include "filemakerfixture.h"
#include "guitestenvironment.h"
#include "numberfieldhands.h"
#include "picturetest.h"
#include "projecttext.h"
#include "sigfile.h"

#include <QGuiApplication>
#include <QScrollArea>
#include <QTabWidget>

#include <memory>

namespace {

using namespace numberhands;

class FileMakerFieldsOnScreen : public FileMaker
{
protected:
    FileMakerDialog &openAs(const User &user)
    {
        dialog.reset();
        guard.reset();
        guard = std::make_unique<UserGuard>(user);
        FileMakerDialog &d = open();
        d.show();
        activate(&d);
        return d;
    }
    void TearDown() override
    {
        dropTip();
        FileMaker::TearDown();
        guard.reset();
    }
    NumberSpin *field(const char *name) const { return child<NumberSpin>(name); }

    std::unique_ptr<UserGuard> guard;
};

// The waveform a saved .sig file carries in its service line.
tpl::Signal savedSignal(const QByteArray &bytes)
{
    tpl::Signal s;
    for (const QString &line : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        if (tpl::parseSigServiceLine(line.trimmed(), &s))
            return s;
    }
    ADD_FAILURE() << "no service line";
    return s;
}

// What is typed key by key, with a decimal point or comma in every session,
// is what the saved .sig file holds. The count of tones takes no decimal
// mark (2,5 and 2.5 were 25 tones): the field is back at its ten, says why,
// and the signal is the one from before.
TEST_F(FileMakerFieldsOnScreen, TheSavedFileHoldsWhatWasTypedKeyByKey)
{
    for (const User &user : commaSessions()) {
        SCOPED_TRACE(user.name);
        FileMakerDialog &d = openAs(user);
        for (const char *keys : {"2,5", "2.5"}) {
            SCOPED_TRACE(keys);
            const QString before = projecttext::projectText(d.projectForSignal());
            EXPECT_EQ(typeOverForKeptTip(field("waveTones"), QString::fromLatin1(keys)),
                      keptTip(kWholeOnlyRu, kWholeOnlyEn, QStringLiteral("10")));
            EXPECT_EQ(field("waveTones")->text(), QStringLiteral("10"));
            EXPECT_EQ(projecttext::projectText(d.projectForSignal()), before);
            dropTip();
        }
        typeOver(field("waveTones"), QStringLiteral("25"));
        typeOver(field("waveF1"), QStringLiteral("25e-1"));
        typeOver(field("waveF2"), QStringLiteral("5.5E0"));
        typeOver(field("waveAmp"), QStringLiteral("-5e-1"));
        typeOver(field("waveDuration"), user.english ? QStringLiteral("1.5e1") : QStringLiteral("1,5e1"));
        typeOver(field("sigDelta"), QStringLiteral("5e-2"));
        typeOver(field("sigTime"), QStringLiteral("1e2"));
        EXPECT_EQ(field("waveF1")->text(), isEnglish() ? QStringLiteral("2.5000 GHz") : QStringLiteral("2.5000 ГГц"));
        EXPECT_EQ(d.projectForSignal().delta, 0.05);
        EXPECT_EQ(d.projectForSignal().runTime, 100);

        answers.chooseFile(path("typed.sig"));
        d.saveSig();
        answers.clear();
        const tpl::Signal saved = savedSignal(contents(path("typed.sig")));
        EXPECT_EQ(saved.f1, 2.5);
        EXPECT_EQ(saved.f2, 5.5);
        EXPECT_EQ(saved.amp, -0.5);
        EXPECT_EQ(saved.dur, 15);
        EXPECT_EQ(saved.tones, 25);
    }
}

// The lower and upper frequency page within their scale: from 4 GHz a page
// is 1 GHz, from 0.5 GHz a tenth (one Page Down took both to 0.0001 GHz).
TEST_F(FileMakerFieldsOnScreen, FrequenciesPageWithinTheirScale)
{
    const struct
    {
        double start, down, up;
    } pages[] = {{4, 3, 5}, {0.5, 0.4, 0.6}, {0.0001, 0.0001, 0.0011}};
    openAs(users()[1]);
    for (const char *name : {"waveF1", "waveF2"}) {
        for (const auto &p : pages) {
            for (const bool up : {false, true}) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(p.start) + (up ? " up" : " down"));
                typeOver(field(name), QString::number(p.start));
                QTest::mouseClick(editOf(field(name)), Qt::LeftButton);
                QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_PageUp : Qt::Key_PageDown);
                EXPECT_NEAR(field(name)->value(), up ? p.up : p.down, 1e-9);
            }
        }
    }
}

// Seeded walks through the fields of both pages: the signal's task is the
// one it was with the field's value (the domain follows the grid step, the
// task frequency the band), and on the distribution page the other fields
// keep their values.
TEST_F(FileMakerFieldsOnScreen, WalksOfKeysChangeOnlyTheFieldsValue)
{
    using tpl::Project;
    const auto signal = [](std::function<void(tpl::Signal &, double)> set) {
        return [set](Project &e, double v, const Project &now) {
            set(e.ports[0].signal, v);
            // The task frequency is the waveform's centre.
            e.frequencies = now.frequencies;
        };
    };
    Met met;
    for (const User &user : users()) {
        SCOPED_TRACE(user.name);
        FileMakerDialog &d = openAs(user);
        const unsigned seed = user.english ? 23 : 29;
        met += walkTargets<Project>(
            {{"amplitude", field("waveAmp"), signal([](tpl::Signal &s, double v) { s.amp = v; })},
             {"start", field("waveStart"), signal([](tpl::Signal &s, double v) { s.start = v; })},
             {"duration", field("waveDuration"), signal([](tpl::Signal &s, double v) { s.dur = v; })},
             {"lower frequency", field("waveF1"), signal([](tpl::Signal &s, double v) { s.f1 = v; })},
             {"upper frequency", field("waveF2"), signal([](tpl::Signal &s, double v) { s.f2 = v; })},
             {"tones", field("waveTones"), signal([](tpl::Signal &s, double v) { s.tones = qRound(v); })},
             {"grid step", field("sigDelta"),
              [](Project &e, double v, const Project &now) {
                  e.delta = v;
                  e.xMax = now.xMax;
                  e.yMax = now.yMax;
                  e.ports[0].apertureTo = now.ports[0].apertureTo;
              }},
             {"run time", field("sigTime"), [](Project &e, double v, const Project &) { e.runTime = v; }}},
            [&d] { return d.projectForSignal(); }, projecttext::projectText, tabAway, seed, 50);
        if (HasFailure())
            return;

        d.findChild<QTabWidget *>()->setCurrentIndex(1);
        using Fields = QMap<QString, double>;
        const QStringList names = {"epsDelta", "epsX0", "epsX1", "epsY0", "epsY1"};
        const std::function<Fields()> values = [this, names] {
            Fields f;
            for (const QString &n : names)
                f[n] = field(n.toLatin1().constData())->value();
            return f;
        };
        std::vector<numberhands::Target<Fields>> eps;
        for (const QString &n : names) {
            eps.emplace_back(n.toStdString(), field(n.toLatin1().constData()),
                             [n](Fields &e, double v, const Fields &) { e[n] = v; });
        }
        met += walkTargets<Fields>(
            eps, values, namedValuesText<Fields>, tabAway, seed, 40);
        if (HasFailure())
            return;
    }
    expectEveryCaseMet(met);
}

} // namespace

namespace {

// The tip of a refused key over the signal page, in both languages, for a
// person to look at (UMX_SCREENSHOT_DIR) on an X screen.
class FileMakerFieldScreens : public PictureTest
{
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        if (!IsSkipped() && QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the tip is a window of its own on an X screen";
        qApp->setStyleSheet(designerStyleSheet());
    }
    void TearDown() override
    {
        dropTip();
        qApp->setStyleSheet(QString());
    }
};

TEST_F(FileMakerFieldScreens, TipOfARefusedKey)
{
    for (const User &user : users()) {
        UserGuard guard(user);
        tpl::Project project;
        FileMakerDialog dialog(project);
        dialog.resize(940, 760);
        dialog.show();
        activate(&dialog);
        auto *f2 = dialog.findChild<NumberSpin *>(QStringLiteral("waveF2"));
        dialog.findChild<QScrollArea *>()->ensureWidgetVisible(f2);
        selectNumber(f2);
        for (const QChar c : QStringLiteral("1e6"))
            typeKey(c);
        QTest::qWait(50);
        EXPECT_FALSE(shownTip().isEmpty());
        saveScreenScreenshot(QStringLiteral("filemaker_frequency_tip") + (user.english ? "_en.png" : "_ru.png"));
    }
}

} // namespace
