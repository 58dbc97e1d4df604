// umx_pat with a pattern and its forms, in both languages: the texts they
// show come from the shared dictionary. With UMX_SCREENSHOT_DIR set, every
// window is also saved as a picture for a person to look at.
#include "cdeviatdirpat.h"
#include "cdeviation.h"
#include "formtexts.h"
#include "graphcommandids.h"
#include "guitestenvironment.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "pattesthelpers.h"
#include "patternview.h"
#include "threadcalcdirpat.h"
#include "umxi18n.h"
#include "umxtheme.h"
#include "umxdialogfitter.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Names and units, the same in both languages.
const QStringList kSame = {"X max", "X min", "Y max", "Y min", "X mm", "Y mm", "Normirovka"};

struct ScreenGuard
{
    ~ScreenGuard()
    {
        theme::setProgramId(QString());
        umxi18n::setLanguage(2);
    }
};

QString Snap(QWidget *modal, const QString &picture, QStringList &untranslated)
{
    QTest::qWait(50);
    untranslated = EnglishOnly(modal, kSame);
    saveScreenshot(modal, picture);
    return modal->windowTitle();
}

TEST(PatternScreens, PatternWindowAndTheFormsInBothLanguages)
{
    ScreenGuard guard;
    theme::setProgramId(QStringLiteral("umx_pat"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Eight emitters half a wavelength apart with a tapered amplitude.
    std::vector<std::string> emitters;
    for (int i = 0; i < 8; ++i)
        emitters.push_back(Emitter(i + 1, 0, (i - 3.5) * 15, 1 - 0.08 * std::abs(i - 3.5), 0));
    const QString input = dir.filePath("array_10000MHz.DAT");
    std::ofstream(input.toStdString(), std::ios::binary) << EmitterFile(10, emitters);

    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        umxi18n::setLanguage(russian ? 1 : 2);
        auto window = std::make_unique<MainWindow>();
        window->resize(1130, 700);
        window->show();
        window->openDocument(input);
        ASSERT_EQ(window->documents().size(), 1);
        QTest::qWait(200);
        EXPECT_TRUE(window->windowTitle().startsWith(
            russian ? QString::fromUtf8("Ulmix: просмотр диаграмм направленности")
                    : QStringLiteral("Ulmix Directional Pattern Viewer")))
            << window->windowTitle().toStdString();
        saveScreenshot(window.get(), QStringLiteral("umx_pat") + suffix);
        // Without a window manager a maximised window keeps its size: the
        // screen's free area stands in for it.
        window->setGeometry(window->screen()->availableGeometry());
        window->showMaximized();
        QTest::qWait(200);
        saveScreenshot(window.get(), QStringLiteral("umx_pat_maximised") + suffix);
        window->showNormal();
        QTest::qWait(100);
        // Every tool button shows its picture, found through the common folder
        // of the commands the viewers share.
        for (auto *button : window->findChildren<QToolButton *>()) {
            if (button->defaultAction() && !button->defaultAction()->toolTip().isEmpty()) {
                EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonTextOnly)
                    << button->defaultAction()->toolTip().toStdString() << " has no picture";
            }
        }

        const struct
        {
            int command;
            const char *form;
            const char *picture;
            const char *title;
        } forms[] = {{ID_EDIT_GRAPHICSPARAMETERS, "IDD_DIALOG1", "pattern_viewport", "Параметры окна"},
                     {ID_EDIT_DOCUMENT, "IDD_DIALOG2", "pattern_characteristics", "Характеристики"}};
        for (const auto &f : forms) {
            SCOPED_TRACE(f.form);
            QString title;
            QStringList untranslated;
            ModalAnswer answer([&](QWidget *modal) {
                title = Snap(modal, QString::fromLatin1(f.picture) + suffix, untranslated);
                qobject_cast<QDialog *>(modal)->reject();
            }, QString::fromLatin1(f.form));
            window->commandAction(f.command)->trigger();
            ASSERT_TRUE(answer.answered);
            if (russian) {
                EXPECT_EQ(title, QString::fromUtf8(f.title));
                EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
            }
        }

        const auto own = [&](CDialog &dialog, const char *form, const char *picture) {
            SCOPED_TRACE(form);
            QStringList untranslated;
            ModalAnswer answer([&](QWidget *modal) {
                Snap(modal, QString::fromLatin1(picture) + suffix, untranslated);
                qobject_cast<QDialog *>(modal)->reject();
            }, QString::fromLatin1(form));
            dialog.DoModal();
            EXPECT_TRUE(answer.answered);
            if (russian) {
                EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
            }
        };
        cDeviation make;
        make.m_dAmplitude = 10;
        make.m_dFaza = 10;
        own(make, "IDD_DIALOGMAKEDEVIAT", "make_deviation");
        CDeviatDirPat calc;
        own(calc, "IDD_DIALOGCALCDEVIAT", "calc_deviation");
        // The progress dialog while a calculation runs: it closes itself
        // once the calculation has ended.
        CThreadCalcDirPat progress;
        progress.m_sPercentOne = " 42.0%";
        progress.m_sPercentAll = " 21.0%";
        progress.m_sElapsed = " 3";
        progress.m_nPatternCount = 2;
        progress.m_nEmitters = 8;
        QStringList untranslated;
        bCalcPatternsBusy.store(1);
        QString cut;
        ModalAnswer running([&](QWidget *modal) {
            Snap(modal, QStringLiteral("pattern_progress") + suffix, untranslated);
            // Every label shows its whole text, on as many lines as it has,
            // where the screen gave the dialog all the room its texts need
            // (the offscreen screen is narrower than the dialog wants).
            const bool roomy =
                modal->width() < UmxDialogFitter::clampToScreen(QSize(INT_MAX / 2, 1)).width();
            for (auto *label : roomy ? modal->findChildren<QLabel *>() : QList<QLabel *>()) {
                const QRect needed = label->fontMetrics().boundingRect(
                    QRect(0, 0, label->width(), 1000), label->wordWrap() ? Qt::TextWordWrap : 0, label->text());
                if (needed.width() > label->width() || needed.height() > label->height())
                    cut += label->text() + QLatin1Char(' ');
            }
            bCalcPatternsBusy.store(0);
        }, QStringLiteral("IDD_READDATA_THREAD"));
        progress.DoModal();
        bCalcPatternsBusy.store(0);
        EXPECT_TRUE(running.answered);
        EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.toStdString();
        if (russian) {
            EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(" | ")).toStdString();
        }
        window.reset();
    }
    QDir::setCurrent(previous);
}

}  // namespace
