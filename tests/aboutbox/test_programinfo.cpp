/*
 * Checks how umxabout::programInfo turns a program id and the caller's title, program line and
 * text into a name, a description and extra lines, and how aboutText makes one HTML text of them.
 * For a known id the built-in texts win and the caller's text only adds extra lines; for an
 * unknown id the caller's strings supply name and description. The id and, where it matters, the
 * language are set before the call, as neither is an argument. Tests that switch to Russian return
 * to 2 afterwards.
 */
#include "aboutenvironment.h"
#include "umxabout.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The descriptions are compared in full, so a changed text in the program has to be changed here
// as well.
struct Entry {
    const char* id;
    const char* name;
    const char* ru;
    const char* en;
};

// Non-breaking hyphens (U+2011) are part of the texts.
const Entry kEntries[] = {
    {"plavex_h", "Plavex_H",
     "Счётное ядро для электродинамического анализа H‑плоскостных планарных волноводных СВЧ устройств на основе метода Qz сеток.",
     "Computational kernel for electrodynamic analysis of H‑plane planar waveguide microwave devices by the Qz-grid method."},
    {"plavex_x", "Plavex_X",
     "Счётное ядро, реализующее 4‑параметрический алгоритм анализа рассеяния электромагнитных волн Е поляризации от неоднородной подмагниченной плазмы.",
     "Computational kernel implementing a four-parameter algorithm for scattering analysis of E‑polarized electromagnetic waves by inhomogeneous magnetized plasma."},
    {"umxsmat", "UMXSMAT",
     "Программа просмотра файлов S‑матриц устройства.",
     "Viewer for device S‑matrix files."},
    {"umxsig", "UMXSIG",
     "Программа для просмотра сигналов, амплитуд и фаз падающих и отражённых волн на входах устройства.",
     "Viewer for signals, amplitudes and phases of incident and reflected waves at the device ports."},
    {"umx_pat", "UMX_PAT",
     "Программа просмотра диаграмм направленности.",
     "Viewer for directional patterns."},
    {"umxdraft", "UMX Draft",
     "Редактор файлов задания .tpl для счётных ядер Plavex_H и Plavex_X: геометрия рисуется мышью, синтаксис задания пишет программа.",
     "Editor of .tpl task files for the Plavex_H and Plavex_X kernels: the geometry is drawn with the mouse, the task syntax is written by the program."},
    {"umxflux", "UmxFlux",
     "Программа для просмотра геометрии устройства и распределения интенсивности поля; позволяет синхронизировать расчёт и просмотр полей.",
     "Viewer for device geometry and field intensity distribution; can synchronize field display with the calculation."},
};

// Title and program line are decoys here: the table has to win over both. Ids are tried as written
// and in capitals, for example "umx_pat" and "UMX_PAT".
TEST(ProgramInfo, TableEntryInTheInterfaceLanguageWhateverTheIdCase)
{
    for (const Entry& e : kEntries) {
        const QString id = QString::fromUtf8(e.id);
        for (const QString& variant : {id, id.toUpper()}) {
            theme::setProgramId(variant);
            for (int language : {1, 2}) {
                useLanguage(language);
                const umxabout::ProgramInfo info = umxabout::programInfo(
                    QStringLiteral("About something"), QStringLiteral("Other name Version 9.9"), QString());
                EXPECT_EQ(info.name, QString::fromUtf8(e.name)) << variant.toStdString();
                EXPECT_EQ(info.description, QString::fromUtf8(language == 1 ? e.ru : e.en))
                    << variant.toStdString() << " language " << language;
                EXPECT_TRUE(info.extraLines.isEmpty()) << variant.toStdString();
            }
        }
    }
    useLanguage(2);
}

TEST(ProgramInfo, CallerLinesRepeatingTheDescriptionOrCopyrightAreDropped)
{
    theme::setProgramId(QStringLiteral("umxsig"));
    useLanguage(2);
    // Lines are split at \n and at <br> in its various spellings: <br>, <BR/>, <br /> and <Br>.
    const QString text = QStringLiteral(
        "  VIEWER FOR SIGNALS, AMPLITUDES AND PHASES OF INCIDENT AND REFLECTED WAVES AT THE DEVICE PORTS..  <br>"
        "Build 17<BR/>copyright 2024 Somebody\n\nCOPYRIGHT (C) 1999<br />"
        "\u00A9 2026 Somebody<Br>  Signals as .t files  \n\n");
    const umxabout::ProgramInfo info = umxabout::programInfo(QString(), QString(), text);
    EXPECT_EQ(info.extraLines, (QStringList{QStringLiteral("Build 17"), QStringLiteral("Signals as .t files")}));
}

// The rows show the order of the sources: program line, then title, then "UMX Suite". "  Version 3
// " has no name before its version, so "about Viewer" supplies "Viewer". A title of just "About"
// has nothing after the word and is kept whole.
TEST(ProgramInfo, UnknownProgramTakesItsNameFromTheCaller)
{
    theme::setProgramId(QStringLiteral("umxgen"));
    const struct {
        const char* title;
        const char* programLine;
        const char* text;
        const char* name;
        const char* description;
    } cases[] = {
        {"About Something", "Plavex H analyzer Version 4.1", "", "Plavex H analyzer", ""},
        {"", "Tool version 2.0.1  ", "", "Tool", ""},
        {"About  Ulmix S-matrix Viewer", "", "", "Ulmix S-matrix Viewer", ""},
        {"about Viewer", "  Version 3 ", "", "Viewer", ""},
        {"", "", "", "UMX Suite", ""},
        {"About", "", "", "About", ""},
        {"", "Probe", "first<br>second\n\nCopyright me\n\u00A9 me<br/>  third ", "Probe", "first second third"},
    };
    for (const auto& c : cases) {
        const umxabout::ProgramInfo info = umxabout::programInfo(
            QString::fromUtf8(c.title), QString::fromUtf8(c.programLine), QString::fromUtf8(c.text));
        EXPECT_EQ(info.name, QString::fromUtf8(c.name)) << c.title << '|' << c.programLine;
        EXPECT_EQ(info.description, QString::fromUtf8(c.description)) << c.title << '|' << c.programLine;
        // For an unknown program the text goes into the description, so it must not appear a
        // second time as extra lines.
        EXPECT_TRUE(info.extraLines.isEmpty());
    }
}

// The name is cut before "Version" and escaped for HTML: "A<B & C" becomes "A&lt;B &amp; C".
TEST(AboutText, OneHtmlTextWithEscapedNamesAndNoSecondFill)
{
    theme::setProgramId(QStringLiteral("umxgen"));
    // "%10" looks like a place marker of QString::arg. If the caller's text were inserted and
    // another arg() ran over the result, it would be replaced; it has to come out unchanged.
    const QString html = umxabout::aboutText(QStringLiteral("A<B & C Version 1.0"), QStringLiteral("Load 50%10 done"));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<b>A&lt;B &amp; C</b><br>Load 50%10 done<br><br>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Версия 2.0 · 2026 · Linux (x64)<br>Автор: UMX Suite developers")));
    EXPECT_TRUE(html.contains(QStringLiteral("\">Руководство пользователя</a>")));
    // No place marker may be left over in the finished text either.
    EXPECT_FALSE(html.contains(QLatin1Char('%') + QStringLiteral("11")));

    theme::setProgramId(QStringLiteral("umxsmat"));
    // The description of a known program follows the interface language, so Russian has to be
    // chosen before this call.
    useLanguage(1);
    EXPECT_TRUE(umxabout::aboutText(QString(), QString())
                    .startsWith(QStringLiteral("<b>UMXSMAT</b><br>Программа просмотра файлов S\u2011матриц устройства.<br>")));
    useLanguage(2);
}

} // namespace
