/*
 * Turns a constant table of kernel runs into display texts. Each run becomes one record with its
 * id, date and a grid line, and each of its rows passes through rowText, which adds the case
 * wording and numbers the S-parameters. Frequencies, steps and magnitudes stay strings from the
 * table to the screen, so they appear with exactly the digits and signs written there. The wording
 * goes through tr(), so the finished table belongs to one language, and verifiedResults leaves it
 * to perLanguage to supply the right one.
 */
#include "verifiedresults.h"

#include "language.h"
#include "perlanguage.h"

namespace tpl::samples {

namespace {

// The case a row was computed for, after its frequency; Angle marks a row
// of a rotation sweep, whose number is the angle.
enum Case {
    // The label is the frequency alone. An enumerator added to this list needs its text in
    // caseText, or its rows will look like plain ones.
    NoCase,
    // Cases tell rows of equal frequency apart: ant_lens_horn has two rows at "10", one without
    // and one with the lens.
    WithoutLens,
    WithLens,
    ShortCircuit,
    FlatAbsorber,
    Wedge,
    SharpBoundary,
    SmoothProfile,
    // May share a run with rows of another kind: rcs_airfoil starts with a NoObject row at 5 GHz
    // and goes on with Angle rows.
    NoObject,
    Metal,
    MetalPlasma,
    Cylinder,
    // Changes the meaning of the row's first field, so {"95", Angle, "-10.1"} reads "angle 95
    // deg", not 95 GHz. rowText tests for it before it writes any unit.
    Angle
};

// The table fills these fields by position, so their order here is part of the table's format. The
// pointers refer to string literals and own nothing.
struct RunRow
{
    // Text rather than a number, so "10" is not shown as "10.0" and "7.313" is not rounded.
    const char *frequency;  // GHz, or whole degrees of an Angle row, as written
    Case kase;
    // The position gives the port: the first value is S11, the second S21, and so on, up to the
    // four values of ms_branchline. Exactly one blank must separate them, since a second one would
    // produce an empty value and shift the numbering.
    const char *magnitudes;  // dB of S11, S21, ... separated by blanks, signs kept
};

// Also filled by position. One entry stands for one sample, and rows that differ in case are
// gathered under the same grid line.
struct Run
{
    const char *id;
    // Copied to the output as written; nothing here parses it or sorts by it.
    const char *date;
    // Shown in this order, so 203 and 168 read "203x168".
    int nodesX, nodesY;
    // A string, so that "1" and "0.377427" both keep the precision they were written with.
    const char *step;  // mm
    int time;          // ns
    // Independent of the number of rows: wg_section has 21 steps but lists four frequencies.
    int steps;
    // Shown in table order, which need not be ascending: rcs_airfoil ends with angle 0 after 110.
    // Because QList is filled at run time, kRuns is built during program start, and a static
    // initialiser in another source file must not count on finding it ready.
    QList<RunRow> rows;
};

// Ordered by id.
const Run kRuns[] = {
    {"ant_horn", "2026-10-26", 203, 168, "1.42875", 20, 1, {{"10", NoCase, "-31.5"}}},
    {"ant_lens_horn", "2026-10-26", 209, 189, "1.42875", 20, 2,
     {{"10", WithoutLens, "-28.9"}, {"10", WithLens, "-14.7"}}},
    {"ant_open_wg", "2026-10-26", 147, 168, "1.42875", 20, 1, {{"10", NoCase, "-24.4"}}},
    {"ant_reflector", "2026-10-26", 210, 294, "1.42875", 25, 1, {{"10", NoCase, "-7.6"}}},
    {"les_horn_demo", "2026-10-27", 240, 200, "1", 3, 1, {{"10", NoCase, "-22.3"}}},
    {"les_lr1_horn", "2026-10-27", 240, 200, "1", 60, 1, {{"6", NoCase, "-30.4"}}},
    {"les_lr1_wg", "2026-10-27", 155, 78, "1", 115, 17,
     {{"3.3", NoCase, "-32.4 -0.0"}, {"4.1", NoCase, "-7.7 -0.8"}, {"4.9", NoCase, "-8.9 -0.6"}}},
    {"les_lr2_horn", "2026-10-27", 240, 170, "1", 60, 1, {{"8", NoCase, "-33.4"}}},
    {"les_lr2_plasma", "2026-10-27", 240, 80, "1", 115, 31,
     {{"3", NoCase, "-0.0 -30.7"}, {"4.5", NoCase, "-0.1 -16.3"}, {"6", NoCase, "-5.1 -1.6"}}},
    {"med_eps_file", "2026-10-27", 299, 262, "0.8", 20, 1, {{"10", NoCase, "-32.5"}}},
    {"med_grad", "2026-10-27", 180, 36, "1", 30, 32,
     {{"2.5", SharpBoundary, "-7.2 -1.0"}, {"6.5", SharpBoundary, "-8.2 -1.1"}, {"9", SharpBoundary, "-8.3 -1.1"},
      {"10", SharpBoundary, "-7.6 -1.2"}, {"2.5", SmoothProfile, "-16.0 -0.3"}, {"6.5", SmoothProfile, "-24.3 -0.2"},
      {"8.5", SmoothProfile, "-30.7 -0.3"}, {"10", SmoothProfile, "-23.0 -0.3"}}},
    {"med_luneburg", "2026-10-27", 300, 270, "1", 25, 1, {{"10", NoCase, "-33.3"}}},
    {"med_slab", "2026-10-27", 517, 27, "0.6", 20, 33,
     {{"2", NoCase, "-8.0 -0.9"}, {"7", NoCase, "-14.9 -0.3"}, {"7.313", NoCase, "-33.7 -0.2"},
      {"12", NoCase, "-4.8 -1.9"}}},
    {"ms_bend", "2026-10-26", 111, 111, "0.56284", 15, 21,
     {{"1.8", NoCase, "-28.6 -0.3"}, {"3.3", NoCase, "-19.6 -0.3"}, {"4.2", NoCase, "-34.6 -0.3"},
      {"4.8", NoCase, "-16.0 -0.4"}}},
    {"ms_branchline", "2026-10-26", 128, 47, "0.6", 20, 21,
     {{"1.8", NoCase, "-5.9 -8.1 -4.7 -8.4"}, {"3", NoCase, "-21.4 -3.3 -3.6 -20.7"},
      {"4.2", NoCase, "-7.9 -5.6 -5.5 -7.6"}}},
    {"ms_bsf", "2026-10-27", 302, 56, "0.377427", 25, 41,
     {{"1.5", NoCase, "-10.4 -0.8"}, {"3", NoCase, "-0.5 -59.2"}, {"4.275", NoCase, "-33.6 -0.3"},
      {"4.5", NoCase, "-8.0 -1.0"}}},
    {"ms_line", "2026-10-26", 195, 17, "0.56284", 15, 21,
     {{"1.8", NoCase, "-19.0 -0.4"}, {"3.3", NoCase, "-24.6 -0.4"}, {"4.2", NoCase, "-27.7 -0.3"},
      {"4.8", NoCase, "-26.6 -0.4"}}},
    {"ms_load", "2026-12-15", 195, 17, "0.56284", 20, 21,
     {{"1.5", NoCase, "-2.8"}, {"3", NoCase, "-6.5"}, {"4.05", NoCase, "-11.3"}, {"4.5", NoCase, "-9.3"}}},
    {"ms_lpf", "2026-10-26", 281, 42, "0.4", 20, 37,
     {{"0.4", NoCase, "-10.9 -0.7"}, {"1.5", NoCase, "-28.2 -0.3"}, {"2.2", NoCase, "-2.8 -4.4"},
      {"4", NoCase, "-0.4 -19.0"}}},
    {"ms_openend", "2026-10-27", 100, 17, "0.56284", 15, 21,
     {{"1.5", NoCase, "-0.1"}, {"2.1", NoCase, "-0.8"}, {"3", NoCase, "-0.3"}, {"4.5", NoCase, "-0.3"}}},
    {"ms_patch", "2026-12-15", 235, 160, "0.5", 35, 25,
     {{"2.1", NoCase, "-0.6"}, {"3", NoCase, "-0.7"}, {"3.3", NoCase, "-12.7"}, {"3.9", NoCase, "-1.8"}}},
    {"ms_qwt", "2026-10-26", 420, 26, "0.3", 15, 25,
     {{"1.2", NoCase, "-9.3 -0.5"}, {"2.4", NoCase, "-27.3 0.0"}, {"3", NoCase, "-22.7 -0.0"},
      {"4.8", NoCase, "-9.7 -0.6"}}},
    {"ms_stub", "2026-10-26", 206, 40, "0.56284", 20, 41,
     {{"1.5", NoCase, "-12.0 -0.6"}, {"3", NoCase, "-0.0 -21.0"}, {"4.5", NoCase, "-5.8 -1.8"}}},
    {"ms_taper", "2026-10-27", 364, 26, "0.3", 15, 35,
     {{"0.9", NoCase, "-3.0 -3.1"}, {"2.7", NoCase, "-22.8 -0.0"}, {"3.45", NoCase, "-22.5 -0.0"},
      {"6", NoCase, "-15.6 -0.1"}}},
    {"ms_tee", "2026-10-27", 381, 219, "0.29459", 25, 21,
     {{"1.8", NoCase, "-14.6 -3.3 -3.2"}, {"3", NoCase, "-15.2 -3.1 -3.2"}, {"4.2", NoCase, "-29.9 -2.9 -3.1"}}},
    {"pl_column", "2026-10-27", 428, 46, "1.8035", 45, 21,
     {{"2.6", NoCase, "-3.3 -2.7"}, {"3.275", NoCase, "-7.0 -1.0"}, {"3.95", NoCase, "-10.4 -0.4"}}},
    {"pl_magnetized", "2026-10-27", 437, 46, "1.8035", 45, 21,
     {{"2.6", NoCase, "-4.5 -1.9"}, {"3.005", NoCase, "-26.9 -0.0"}, {"3.275", NoCase, "-4.3 -2.1"},
      {"3.95", NoCase, "-3.7 -2.4"}}},
    {"pl_slab", "2026-10-27", 437, 46, "1.8035", 40, 21,
     {{"2.6", NoCase, "-1.7 -4.9"}, {"3.275", NoCase, "-4.1 -2.1"}, {"3.95", NoCase, "-6.7 -1.0"}}},
    {"rcs_airfoil", "2026-10-27", 280, 280, "1.5", 30, 38,
     {{"5", NoObject, "-38.6"}, {"5", Angle, "-28.9"}, {"95", Angle, "-10.1"}, {"110", Angle, "-37.8"},
      {"0", Angle, "-29.2"}}},
    {"rcs_coated", "2026-12-15", 340, 340, "1.5", 35, 27,
     {{"2", NoObject, "-32.9"}, {"5", NoObject, "-39.5"}, {"5.75", NoObject, "-40.8"}, {"8", NoObject, "-43.2"},
      {"2", Metal, "-19.6"}, {"5", Metal, "-27.0"}, {"8", Metal, "-30.7"}, {"2", MetalPlasma, "-19.3"},
      {"5", MetalPlasma, "-27.5"}, {"8", MetalPlasma, "-30.3"}}},
    {"rcs_cylinder", "2026-10-27", 326, 326, "1.5", 30, 26,
     {{"2", NoObject, "-30.8"}, {"5", NoObject, "-38.7"}, {"8", NoObject, "-43.3"}, {"2", Cylinder, "-18.2"},
      {"2.5", Cylinder, "-27.5"}, {"5", Cylinder, "-26.2"}, {"8", Cylinder, "-25.9"}}},
    {"rcs_strip", "2026-10-27", 240, 240, "1.5", 25, 38,
     {{"5", NoObject, "-36.3"}, {"5", Angle, "-11.2"}, {"30", Angle, "-42.5"}, {"95", Angle, "-25.3"},
      {"0", Angle, "-10.0"}}},
    {"wg_bend", "2026-10-26", 175, 175, "0.5715", 20, 21,
     {{"8.2", NoCase, "-18.5 -0.1"}, {"10.3", NoCase, "-39.2 -0.0"}, {"10.51", NoCase, "-52.8 0.0"},
      {"12.4", NoCase, "-24.0 -0.0"}}},
    {"wg_filter", "2026-10-26", 359, 54, "0.47625", 25, 31,
     {{"9", NoCase, "0.0 -54.1"}, {"10", NoCase, "-0.8 -7.6"}, {"10.13", NoCase, "-8.6 -0.6"},
      {"11", NoCase, "-0.0 -22.9"}}},
    {"wg_iris", "2026-10-26", 264, 46, "0.5715", 20, 21,
     {{"8.2", NoCase, "-1.0 -6.9"}, {"10.3", NoCase, "-2.5 -3.6"}, {"12.4", NoCase, "-4.4 -2.0"}}},
    {"wg_load", "2026-10-26", 333, 46, "0.5715", 20, 33,
     {{"8.2", ShortCircuit, "-0.0"}, {"10.3", ShortCircuit, "-0.0"}, {"12.4", ShortCircuit, "-0.0"},
      {"8.2", FlatAbsorber, "-12.1"}, {"10.3", FlatAbsorber, "-17.8"}, {"12.4", FlatAbsorber, "-21.8"},
      {"8.2", Wedge, "-7.2"}, {"10.3", Wedge, "-11.1"}, {"12.4", Wedge, "-14.5"}}},
    {"wg_post", "2026-10-26", 396, 66, "0.381", 20, 21,
     {{"8.2", NoCase, "-0.3 -12.4"}, {"10.3", NoCase, "-0.8 -7.9"}, {"12.4", NoCase, "-1.6 -5.1"}}},
    {"wg_section", "2026-10-26", 198, 46, "0.5715", 15, 21,
     {{"8.2", NoCase, "-91.1 0.0"}, {"10.3", NoCase, "-100.3 0.0"}, {"11.77", NoCase, "-111.5 0.0"},
      {"12.4", NoCase, "-107.1 0.0"}}},
    {"wg_step", "2026-10-26", 258, 46, "0.5715", 20, 42,
     {{"8.49", NoCase, "-13.7 -0.2"}, {"10.44", NoCase, "-22.9 -0.0"}, {"12.4", NoCase, "-27.9 -0.0"}}},
    {"wg_tee", "2026-10-26", 304, 175, "0.5715", 20, 33,
     {{"8.2", NoCase, "-9.1 -2.6 -4.8"}, {"10.3", NoCase, "-13.6 -1.9 -5.0"}, {"12.4", NoCase, "-11.0 -0.5 -14.1"}}},
    {"wg_window", "2026-10-26", 284, 46, "0.5715", 20, 21,
     {{"8.2", NoCase, "-6.7 -1.1"}, {"10.09", NoCase, "-46.4 -0.0"}, {"10.3", NoCase, "-28.0 -0.0"},
      {"12.4", NoCase, "-9.3 -0.5"}}},
};

// Each text brings its own leading blank and brackets, so the caller can append it directly and an
// empty result leaves no stray space.
QString caseText(Case kase)
{
    // There is no default label, which lets a compiler warn when a new enumerator is not handled.
    switch (kase) {
    case WithoutLens:
        return tr(" (без линзы)", " (without lens)");
    case WithLens:
        return tr(" (с линзой)", " (with lens)");
    case ShortCircuit:
        return tr(" (короткое замыкание)", " (short circuit)");
    case FlatAbsorber:
        return tr(" (плоский поглотитель)", " (flat absorber)");
    case Wedge:
        return tr(" (клин)", " (wedge)");
    case SharpBoundary:
        return tr(" (резкая граница)", " (sharp boundary)");
    case SmoothProfile:
        return tr(" (плавный профиль)", " (smooth profile)");
    case NoObject:
        return tr(" (без объекта)", " (no object)");
    case Metal:
        return tr(" (металл)", " (metal)");
    case MetalPlasma:
        return tr(" (металл + плазма)", " (metal + plasma)");
    case Cylinder:
        return tr(" (цилиндр)", " (cylinder)");
    // NoCase has nothing to add, and an Angle row gets its whole label in rowText without coming
    // here.
    case NoCase:
    case Angle:
        break;
    }
    return QString();
}

// For example, {"10", WithLens, "-14.7"} gives the label "10 GHz (with lens)" and the value "|S11|
// -14.7 dB".
InfoRow rowText(const RunRow &row)
{
    // The plus binds tighter than the conditional, so the case text is appended to the GHz label
    // only and an angle label stays bare.
    const QString label = row.kase == Angle ? tr("угол %1°", "angle %1 deg").arg(QLatin1String(row.frequency))
                                            : tr("%1 ГГц", "%1 GHz").arg(QLatin1String(row.frequency)) + caseText(row.kase);
    QStringList values;
    // Empty pieces are kept by split(), so the number of values shown equals the number of blanks
    // plus one.
    const QStringList magnitudes = QString::fromLatin1(row.magnitudes).split(QLatin1Char(' '));
    // The index makes the first digit and the second is always 1, for excitation at port 1: "-14.6
    // -3.3 -3.2" becomes S11, S21 and S31.
    for (int i = 0; i < magnitudes.size(); ++i)
        values.append(QStringLiteral("|S%1| %2").arg(QString::number(i + 1) + QLatin1Char('1'), magnitudes[i])
                      + tr(" дБ", " dB"));
    return {label, values.join(QStringLiteral(", "))};
}

} // namespace

// Returns a fresh table by value in the language tr() uses at the time of the call; a later change
// of language does not alter a table already built.
QList<VerifiedRun> buildVerifiedResults()
{
    QList<VerifiedRun> table;
    for (const Run &run : kRuns) {
        VerifiedRun v;
        v.id = QString::fromLatin1(run.id);
        v.date = QString::fromLatin1(run.date);
        // Each arg() fills the lowest placeholder still left, so the calls must follow the order
        // %1 to %5 and both language strings must contain all five.
        v.grid = tr("сетка %1x%2, шаг %3 мм, TIME %4 нс, шагов %5", "grid %1x%2, step %3 mm, TIME %4 ns, steps %5")
                     .arg(run.nodesX)
                     .arg(run.nodesY)
                     .arg(QLatin1String(run.step))
                     .arg(run.time)
                     .arg(run.steps);
        for (const RunRow &row : run.rows)
            v.rows.append(rowText(row));
        // Runs keep the order of kRuns, which makes the output ordered by id as well.
        table.append(v);
    }
    return table;
}

const QList<VerifiedRun> &verifiedResults()
{
    // The builder is a template argument, so it can take no run-time input and has to learn the
    // language through tr().
    return perLanguage<buildVerifiedResults>();
}

} // namespace tpl::samples
