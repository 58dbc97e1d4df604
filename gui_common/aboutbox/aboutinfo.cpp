/*
 * Works out what the about box says: the program's name and description, the path of its manual,
 * and the same facts as one HTML text. programInfo() looks the running program up in kPrograms by
 * its id and falls back to the caller's lines if it is not there; aboutText() builds on that and
 * on the manual search. The functions keep no results between calls, so the outcome follows the
 * current program id, language and disk contents.
 */
#include "aboutdata.h"
#include "umxabout.h"

#include "umxi18n.h"
#include "umxtheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace umxabout {

// The hyphens in "H‑plane", "E‑polarized", "S‑matrix" and their Russian
// twins are non-breaking (U+2011).
const ProgramEntry kPrograms[7] = {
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

// The author's pages on outside services; no person's profile is named, so
// the addresses stay empty and a click opens nothing.
const ProfileLinkEntry kProfileLinks[4] = {
    {"code", "Code", ""},
    {"papers", "Papers", ""},
    {"mail", "Mail", ""},
    {"forum", "Forum", ""},
};

// These have external linkage only because aboutdata.h declares them extern; without that include
// they would be private to this unit and the panel would not link. Apart from kAuthor they are
// read as Latin-1, so they should stay plain ASCII.
const char* const kSuiteName = "UMX Suite";
const char* const kSuiteVersion = "2.0";
const char* const kYear = "2026";
const char* const kPlatform = "Linux";
const char* const kArch = "x64";
const char* const kAuthor = "UMX Suite developers";
// A reserved name until the suite has a site of its own.
const char* const kMakerHost = "umx-suite.example";

namespace {

// The tooltip in AboutPanel spells this name out again and has to follow a change here.
const char* const kSuiteManual = "UMX_Suite_User_Manual.pdf";
const char* const kDesignerManual = "UMX-Draft-rukovodstvo.pdf";

} // namespace

QString websiteUrl()
{
    return QStringLiteral("https://") + QLatin1String(kMakerHost);
}

QString onlineManualUrl()
{
    return websiteUrl() + QStringLiteral("/docs/user-manual/index.html");
}

// Ids in the table have to be lower case, since only the argument is lowered: UMXSIG finds umxsig.
// The result points into the static table, so the caller must not delete it; an unknown id gives
// null.
const ProgramEntry* findProgram(const QString& id)
{
    const QByteArray key = id.toLower().toUtf8();
    for (const ProgramEntry& entry : kPrograms) {
        if (key == entry.id)
            return &entry;
    }
    return nullptr;
}

QString normalizedLine(const QString& line)
{
    // Trimming comes first, since a trailing space would hide the full stop from the loop:
    // "Viewer. " becomes "viewer".
    QString s = line.trimmed().toLower();
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

ProgramInfo programInfo(const QString& title, const QString& programLine, const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>|\\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    const QStringList parts = text.split(breaks, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString line = part.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("copyright"), Qt::CaseInsensitive)
            || line.startsWith(QChar(0x00A9)))
            continue;
        lines.append(line);
    }

    ProgramInfo info;
    if (const ProgramEntry* entry = findProgram(theme::programId())) {
        info.name = QString::fromUtf8(entry->name);
        info.description = umxi18n::tr(entry->ru, entry->en);
        const QString known = normalizedLine(info.description);
        for (const QString& line : lines) {
            // Keeps the description from showing twice, even if the caller's line differs in case
            // or in the final full stop.
            if (normalizedLine(line) != known)
                info.extraLines.append(line);
        }
        return info;
    }

    static const QRegularExpression version(QStringLiteral("\\s*Version\\s*[0-9.]+\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression about(QStringLiteral("^About\\s+"), QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at the end, so "Field Viewer Version 1.2" gives "Field Viewer". A
    // line with nothing but the version leaves no name, and the title is tried instead.
    QString name = QString(programLine).remove(version);
    if (name.trimmed().isEmpty())
        name = QString(title).remove(about);
    info.name = name.trimmed();
    if (info.name.isEmpty())
        info.name = QLatin1String(kSuiteName);
    info.description = lines.join(QLatin1Char(' '));
    return info;
}

// The first folder with a match wins, so their order is the order of preference. An empty string
// means nothing was found. The designer accepts just its own file name, the other programs also a
// variant of the suite manual.
QString locateUserManualIn(const QString& appDir)
{
    const QStringList folders = {
        appDir,
        appDir + QStringLiteral("/../share/umx-suite"),
        appDir + QStringLiteral("/../share/doc/umx-suite"),
        appDir + QStringLiteral("/../Resources"),
        appDir + QStringLiteral("/../../Resources"),
        appDir + QStringLiteral("/../doc"),
        appDir + QStringLiteral("/.."),
    };
    const bool designer = theme::programId() == QLatin1String("umxdraft");
    const QString own = QLatin1String(designer ? kDesignerManual : kSuiteManual);
    for (const QString& folder : folders) {
        const QFileInfo manual(folder + QLatin1Char('/') + own);
        if (manual.isFile())
            return QDir::cleanPath(manual.absoluteFilePath());
        if (designer)
            continue;
        const QDir dir(folder);
        // Sorted with the highest name first, so that one is taken if no name fits the user's
        // language. A missing folder gives an empty list.
        const QStringList variants = dir.entryList({QStringLiteral("UMX_Suite_*.pdf")}, QDir::Files,
                                                   QDir::Name | QDir::Reversed);
        if (variants.isEmpty())
            continue;
        // A name with "User_Manual" is the English manual.
        const bool russian = umxi18n::isRussian();
        QString chosen = variants.first();
        for (const QString& name : variants) {
            // True for the wanted language: in Russian for a name without User_Manual, otherwise
            // for one with it. Of UMX_Suite_User_Manual_2.pdf and UMX_Suite_Rukovodstvo.pdf,
            // Russian takes the second.
            if (name.contains(QLatin1String("User_Manual"), Qt::CaseInsensitive) != russian) {
                chosen = name;
                break;
            }
        }
        return QDir::cleanPath(QFileInfo(dir.filePath(chosen)).absoluteFilePath());
    }
    return QString();
}

QString locateUserManual()
{
    return locateUserManualIn(QCoreApplication::applicationDirPath());
}

// Empty if there is no local manual; unlike aboutText() it does not turn to the online address.
QString userManualPath()
{
    return locateUserManual();
}

// HTML counterpart of the panel. It passes no title, so an unknown program without a programLine
// gets the suite name, and extraLines are left out. Name and description are escaped, because they
// may come from the caller.
QString aboutText(const QString& programLine, const QString& text)
{
    const ProgramInfo info = programInfo(QString(), programLine, text);
    const QString manual = locateUserManual();
    const QString manualLink = manual.isEmpty() ? onlineManualUrl() : QUrl::fromLocalFile(manual).toString();

    QStringList profiles;
    for (const ProfileLinkEntry& link : kProfileLinks) {
        profiles.append(QStringLiteral("<a href=\"%1\" style=\"color:#34e3c4;\">%2</a>")
                            .arg(QString::fromUtf8(link.url), QString::fromUtf8(link.label)));
    }

    // One pass over all eleven markers, so a marker inside a caller's text is
    // never filled in.
    return QStringLiteral("<b>%1</b><br>%2<br><br>Версия %3 · %4 · %5 (%6)<br>Автор: %7<br><br>%8<br><br>"
                          "<a href=\"%9\" style=\"color:#34e3c4;\">Руководство пользователя</a>"
                          "&nbsp;&nbsp;·&nbsp;&nbsp;<a href=\"%10\" style=\"color:#34e3c4;\">%11</a>")
        .arg(info.name.toHtmlEscaped(), info.description.toHtmlEscaped(), QLatin1String(kSuiteVersion),
             QLatin1String(kYear), QLatin1String(kPlatform), QLatin1String(kArch), QString::fromUtf8(kAuthor),
             profiles.join(QStringLiteral("&nbsp;&nbsp;·&nbsp;&nbsp;")), manualLink, websiteUrl(),
             QLatin1String(kMakerHost));
}

} // namespace umxabout
