/*
 * Writes the text of a task file in two pieces. writeTaskHeader builds the leading comment lines:
 * the description, the kernel, which files to delete, and notes on a rotation sweep or on signal
 * files. writeStep builds one step from the project and a StepSpec, as a list of lines without
 * ends, whereas the header is a single string with its line ends in place. Descriptions, port
 * names and block comments pass through commentSafe on the way, because a line break in them would
 * turn the rest into task text. The two functions share no state.
 */
#include "taskwriter.h"

#include "fieldtexts.h"
#include "language.h"
#include "outputnames.h"
#include "sigfile.h"
#include "slicecomment.h"
#include "stepspec.h"
#include "topologywriter.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "waveform.h"

namespace tpl {

namespace {

const QLatin1Char kEnd('\n');

// Characters of a description line, its "! " included: well under the
// 19,998 the kernel's reader takes in one line.
constexpr qsizetype kCommentWidth = 4000;

// One description line as comment lines of at most kCommentWidth
// characters, broken after a blank where one is near the end. No character
// is lost: read back, the line gains only line breaks, and written again it
// gives the same lines.
QString descriptionLines(const QString &piece)
{
    // Two characters of the width go to the "! " prefix, which leaves 3998 for the text itself.
    constexpr qsizetype width = kCommentWidth - 2;
    QString text;
    qsizetype at = 0;
    while (piece.size() - at > width) {
        qsizetype cut = at + width;
        // The search starts at cut - 1, so a blank found there still fits and stays at the end of
        // this line. Only a blank in the second half counts: with at = 0 it must stand at 1999 or
        // later, which keeps lines from becoming very short. With no blank at all the result is -1
        // and the test fails too.
        const qsizetype blank = piece.lastIndexOf(QLatin1Char(' '), cut - 1);
        if (blank >= at + width / 2)
            cut = blank + 1;
        else if (piece.at(cut - 1).isHighSurrogate())
            --cut;
        text += QLatin1String("! ") + piece.mid(at, cut - at) + kEnd;
        at = cut;
    }
    // Also reached with an empty piece, so a blank line of the description is kept as a bare "! "
    // line.
    return text + QLatin1String("! ") + piece.mid(at) + kEnd;
}

QString deleteLine(const Project &project)
{
    QStringList names;
    const QStringList sMatrices = sMatrixFileNames(project);
    // Up to three files are listed by name. A longer rotation sweep is shortened to a pattern: for
    // the name "s" with a reference step the text reads "s_ref.s and s_a*.s". The line end is left
    // to the caller.
    if (rotationSweepApplies(project) && sMatrices.size() > 3) {
        if (project.referenceStep)
            names.append(project.sMatrixFile + QLatin1String("_ref.s"));
        names.append(project.sMatrixFile + QLatin1String("_a*.s"));
    } else {
        for (const QString &name : sMatrices)
            names.append(name + QLatin1String(".s"));
    }
    return tr("! Перед прогоном удалить %1 -- дописывается, а не перезаписывается.",
              "! Delete %1 before the run -- it is appended to, not overwritten.")
        .arg(names.join(tr(" и ", " and ")));
}

QString rotationLines(const Project &project)
{
    const QPointF pivot = project.rotationPivot();
    const QString x = formatNumber(pivot.x());
    const QString y = formatNumber(pivot.y());
    // The leading blank belongs to the optional sentence, so the line has no trailing blank when
    // there is no reference step.
    const QString reference = project.referenceStep
        ? QLatin1Char(' ')
            + tr("Первый шаг -- без объекта (опора).",
                 "The first step -- without the object (reference).")
        : QString();

    QString text = tr("! Поворот объекта по шагам: %1 углов, ось (%2; %3) мм.%4",
                      "! Object rotation over the steps: %1 angles, axis (%2; %3) mm.%4")
                       .arg(QString::number(project.angles.size()), x, y, reference)
        + kEnd;
    text += tr("! У каждого угла свой файл .s (<имя>_a30.s), точка подписана частотой FREQ.",
               "! Each angle has its own .s file (<name>_a30.s), the point is labelled with the "
               "frequency FREQ.")
        + kEnd;

    // The rotating blocks as the topology writer numbers them in a step.
    QStringList blocks;
    // The topology is built here only to learn the block ids: comments are off, no port is
    // excited, the angle is "0", and nothing is omitted, so the rotating blocks are in the list.
    for (const TopologyBlock &block :
         writeTopology(project, false, nullptr, -1, {}, QStringLiteral("0"), false)) {
        if (block.rotates)
            blocks.append(QString::number(block.id));
    }
    QStringList angles;
    for (double angle : project.angles)
        angles.append(formatNumber(angle));
    // This line does not go through tr, apart from the numbers and ids it is the same in both
    // languages. Rotating blocks 3 and 4 with a reference step give "blocks=3,4" and "ref=1".
    text += QStringLiteral("! %1 blocks=%2; pivot=%3,%4; angles=%5; ref=%6")
                .arg(QStringLiteral("@UXDR-SWEEP"), blocks.join(QLatin1Char(',')), x, y,
                     angles.join(QLatin1Char(',')),
                     project.referenceStep ? QStringLiteral("1") : QStringLiteral("0"))
        + kEnd;
    return text;
}

QString widebandLines(const Project &project)
{
    QString text = QStringLiteral("!\n");
    text += tr("! Широкополосный расчёт: имя файла стоит на месте параметра Amp",
               "! Wideband computation: the file name stands in place of the Amp parameter")
        + kEnd;
    text += tr("! в квадратных скобках, и файл задаёт ВСЮ падающую волну a(t).",
               "! in square brackets, and the file defines the WHOLE incident wave a(t).")
        + kEnd;
    text += tr("! Faza такому входу не нужна, а FREQ по-прежнему нужна: по ней",
               "! Such a port needs no Faza, but FREQ is still needed: the kernel uses it")
        + kEnd;
    text += tr("! ядро согласует порт, поэтому она стоит в ЦЕНТРЕ полосы.",
               "! to match the port, so it is set to the CENTRE of the band.")
        + kEnd;

    // Without a valid band the line is left out. A band from 8 to 12 GHz is given the centre (8 +
    // 12) * 0.5 = 10 GHz.
    const SignalBand band = project.fileSignalBand();
    if (band.valid) {
        text += tr("! Полоса %1...%2 ГГц, центр %3 ГГц.", "! Band %1...%2 GHz, centre %3 GHz.")
                    .arg(formatNumber(band.low), formatNumber(band.high),
                         formatNumber((band.low + band.high) * 0.5))
            + kEnd;
    }
    // Ports that need no .sig file are passed over; each of the others gets two lines, the file
    // name and then a summary of its signal.
    for (const Port &port : project.ports) {
        if (!project.portNeedsSigFile(port))
            continue;
        text += tr("! Порт «%1»: падающая волна из файла %2.sig",
                   "! Port \"%1\": incident wave from file %2.sig")
                    .arg(commentSafe(port.name), commentSafe(sigFileBaseName(project, port)))
            + kEnd;
        text += QStringLiteral("!   %1 -- %2")
                    .arg(commentSafe(signalKindName(port.signal.kind)),
                         commentSafe(signalSummary(port.signal)))
            + kEnd;
    }

    text += tr("! SMATRIX такого шага ядро считает по всей полосе сигнала",
               "! The kernel computes SMATRIX of such a step over the whole signal band")
        + kEnd;
    text += tr("! (многочастотная обработка); строка без окна T_min; T_max --",
               "! (multifrequency processing); a line without the T_min; T_max window --")
        + kEnd;
    text += tr("! это окно на весь счёт, 0...TIME.", "! is a window over the whole run, 0...TIME.")
        + kEnd;
    return text;
}

// A step whose excited port takes its incident wave from a .sig file: the
// kernel then windows the S-matrix over the whole run by itself.
bool isSignalFileStep(const Project &project, const StepSpec &spec)
{
    for (const Port &port : project.ports) {
        if (port.signalSource != 1)
            continue;
        // A step with excitedPort of zero or more is decided by the port with that id alone. A
        // negative value names no single port, so there one active port with a signal file is
        // enough.
        if (spec.excitedPort >= 0 ? port.id == spec.excitedPort : port.active)
            return true;
    }
    return false;
}

} // namespace

QString writeTaskHeader(const Project &project)
{
    QString text = QStringLiteral("#UMX_QZ_H\n");
    text += tr("! Задание сгенерировано UMX Draft.", "! Task generated by UMX Draft.") + kEnd;
    // CR LF is folded to LF before the split, otherwise each piece of such a text would carry a CR
    // at its end. The language is chosen on the whole description, before it is cut into lines.
    if (!project.description.isEmpty()) {
        // A CR left inside a comment line would end it for a later reader,
        // and the rest of the line would become task text.
        QString description = descriptionInLanguage(project.description);
        description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString &piece : description.split(kEnd))
            text += descriptionLines(commentSafe(piece));
    }
    text += tr("! Ядро: %1", "! Kernel: %1")
                .arg(project.kernel == 1 ? tr("umx_qzx (X-мода)", "umx_qzx (X-mode)")
                                         : tr("umx_qzh (H-мода)", "umx_qzh (H-mode)"))
        + kEnd;
    // With no S-matrix file name there is nothing to delete, so the line needs both the switch and
    // the name.
    if (project.sMatrixOn && !project.sMatrixFile.isEmpty())
        text += deleteLine(project) + kEnd;
    if (rotationSweepApplies(project))
        text += rotationLines(project);
    if (project.hasSignalFiles())
        text += widebandLines(project);
    return text;
}

QStringList writeStep(const Project &project, const StepSpec &spec)
{
    // The sections are written in a fixed order: parameters, topology, link list, output. Project
    // numbers go through formatReal, while spec.freq is already text and is put in as it stands,
    // here and in the output lines, so the frequency of all of them agrees.
    QStringList lines;
    lines << QStringLiteral("#STEP") << QStringLiteral("#PARM")
          << QStringLiteral(" ANGLE_UNIT radian;") << QStringLiteral(" FREQ_UNIT  GHz;")
          << QStringLiteral(" LONG_UNIT  mm;") << QStringLiteral(" TIME_UNIT  ns;")
          << QStringLiteral(" DELTA  %1;").arg(formatReal(project.delta))
          << QStringLiteral(" TIME   0.; %1;").arg(formatReal(project.runTime))
          << QStringLiteral(" X_MIN  %1;").arg(formatReal(project.xMin))
          << QStringLiteral(" X_MAX  %1;").arg(formatReal(project.xMax))
          << QStringLiteral(" Y_MIN  %1;").arg(formatReal(project.yMin))
          << QStringLiteral(" Y_MAX  %1;").arg(formatReal(project.yMax))
          << QStringLiteral(" FREQ   %1;").arg(spec.freq) << QStringLiteral("#END_PARM");

    // One set of blocks serves both sections, so they list the same blocks.
    const QList<TopologyBlock> blocks =
        writeTopology(project, spec.blockComments, spec.variant, spec.excitedPort,
                      spec.epsWriteIds, spec.angle, spec.omitRotated);
    lines << QStringLiteral("#TOPOLOGY");
    for (const TopologyBlock &block : blocks) {
        // Names in the comment may hold line breaks, which would start task text.
        lines << QStringLiteral(" BLOCK %1;").arg(block.id) + commentSafe(block.comment);
        lines << block.lines;
        lines << QStringLiteral(" END_B");
    }
    lines << QStringLiteral("#END_TOPOLOGY") << QStringLiteral("#LINK_LIST");
    // The link list places each block at its point. A text in xText or yText takes the place of
    // the number, each coordinate on its own, so one may be text and the other a number.
    for (const TopologyBlock &block : blocks) {
        lines << QStringLiteral(" T %1; %2; %3;")
                     .arg(QString::number(block.id),
                          block.xText.isEmpty() ? formatReal(block.x) : block.xText,
                          block.yText.isEmpty() ? formatReal(block.y) : block.yText);
    }
    lines << QStringLiteral("#END_LINK") << QStringLiteral("#OUTPUT");

    lines << QStringLiteral(" FILE %1;").arg(spec.fileName);
    if (spec.topology)
        lines << QStringLiteral(" TOPOLOGY;");
    if (spec.fields)
        lines << QStringLiteral(" FIELDS;");
    if (project.sMatrixOn) {
        // The short form without a window is for signal-file steps, unless sMatrixLimitWideband
        // asks for the project's window there too. Other steps get sMatrixFrom and sMatrixTo.
        if (isSignalFileStep(project, spec) && !project.sMatrixLimitWideband) {
            lines << QStringLiteral(" SMATRIX %1; %2;").arg(spec.sMatrixName, spec.freq);
        } else {
            lines << QStringLiteral(" SMATRIX %1; %2; %3; %4;")
                         .arg(spec.sMatrixName, spec.freq, formatReal(project.sMatrixFrom),
                              formatReal(project.sMatrixTo));
        }
    }
    // Unlike SMATRIX, this line carries its window in signal-file steps as well.
    if (project.patternOn) {
        lines << QStringLiteral(" FIELD_DISTRIBUTION_M %1; %2; %3; %4;")
                     .arg(spec.patternName, spec.freq, formatReal(project.patternFrom),
                          formatReal(project.patternTo));
    }
    lines << QStringLiteral("#END_OUTPUT") << QStringLiteral("#END_STEP");
    // Must stay last: it works on the finished lines of the step, so a line added after it would
    // be passed over.
    restoreFieldTexts(project, lines);
    return lines;
}

} // namespace tpl
