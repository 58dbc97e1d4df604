// Cold plasma across a standard waveguide for the X-mode kernel: an
// isotropic layer, the same layer magnetised across the drawing plane, and
// a column whose density is a formula of the distance to its centre. The
// user gives frequencies; the task carries density and field in SI.
#include "language.h"
#include "mediasamples.h"
#include "rfformulas.h"
#include "tplnumbers.h"
#include "waveguidekit.h"

#include <algorithm>
#include <cmath>

namespace tpl::samples {

namespace {

// Converts frequencies in GHz to density and magnetic field in SI and back, and builds the
// waveguide tasks on a common frame. A builder first calls addWaveguideFeed, which selects the
// kernel, sets the grid, draws the walls and returns the coordinates; it then adds its plasma
// shape, and finishPlasmaTask closes with ports, sweep and run time. The feed must come first
// because the later steps take their positions and the band from it. The datasheet rows use the
// density and the lengths that went into the project. This constant is the electron plasma
// frequency in Hz for a density of one per cubic metre.
constexpr double kPlasmaHzPerRootDensity = 8.9788;
// The electron cyclotron frequency in Hz for a field of one tesla, about 28 GHz. It is used in
// both directions, so the two conversions below invert each other.
constexpr double kCyclotronHzPerTesla = 2.79925e10;

// The builders clamp "std" into the table; addWaveguideFeed itself leaves
// the standard empty for a row that does not exist.
int standardIndex(const Values &values)
{
    // With ten rows, -3 becomes 0 and 25 becomes 9. The table must hold at least one row, since
    // std::clamp requires its upper bound not to lie below the lower one.
    return std::clamp(wholeValue(values, QStringLiteral("std")), 0, int(waveguideStandards().size()) - 1);
}

// Two ports over the channel, the band of the standard in 21 points, the
// S-matrix, and the time for the feed's length at the band's low edge.
void finishPlasmaTask(BuildState &state, const WaveguideFeed &feed, double extraTime)
{
    addPort(state, tr("вход 1", "port 1"), 0, true, 0, feed.channelBottom, feed.channelTop);
    addPort(state, tr("вход 2", "port 2"), 1, false, 0, feed.channelBottom, feed.channelTop);
    const WaveguideStandard &s = feed.standard;
    setFrequencySweep(state, 21, s.fLow, s.fHigh);
    setOutputs(state, true, false);
    // The wave in the guide slows down towards the H10 cutoff, so the lowest frequency of the band
    // is the slowest case. The cutoff is passed for this reason, where the open-space builders
    // pass 0.
    setRunTime(state, estimateRunTime(feed.length, s.fLow, s.cutoffH10(), extraTime));
}

// Fills the channel from wall to wall between sampleStart and sampleEnd, so no wave passes beside
// the plasma. The shape is returned by reference so that buildPlMagnetized can put the field on
// the same shape.
Shape &addPlasmaLayer(BuildState &state, const WaveguideFeed &feed, double fp)
{
    Shape &layer = addRect(state, tr("плазма", "plasma"), 3, feed.sampleStart, feed.sampleEnd, feed.channelBottom,
                           feed.channelTop);
    layer.nOn = true;
    layer.nValue = plasmaDensity(fp);
    return layer;
}

// Puts the choice of the waveguide in front of a sample's own parameters, so the plasma samples
// all start with it. Inside the function own is a named variable, hence the std::move to hand the
// list on.
QList<Param> plasmaParams(QList<Param> &&own)
{
    own.prepend(standardParam(defaultMediaStandard()));
    return std::move(own);
}

// Fixes the key "fp", the unit and the limits for the plasma samples. Only the label and the
// starting value differ: 3 GHz for the layers, 4 GHz for the centre of the column.
Param fpParam(const QString &label, double value)
{
    return numberParam(QStringLiteral("fp"), label, tr("ГГц", "GHz"), 2, QString(), value, 0.1, 100, 0.1);
}

// Shared by the two layer samples; the column has no thickness and takes a radius instead.
Param layerParam()
{
    return numberParam(QStringLiteral("t"), tr("Толщина слоя", "Layer thickness"), tr("мм", "mm"), 1, QString(), 20,
                       1, 500, 1);
}

// mediaSample creates an H-mode sample, so the kernel is changed afterwards. It has to agree with
// addWaveguideFeed, which sets the same value in the project.
Sample plasmaSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                    const QString &description, QList<Param> &&params, Builder builder)
{
    Sample s = mediaSample(id, title, subtitle, source, description, plasmaParams(std::move(params)),
                           std::move(builder));
    s.kernel = 1;
    return s;
}

} // namespace

// Inverts fp = 8.9788 sqrt(N): 3 GHz gives (3e9 / 8.9788)^2, about 1.116e17 per cubic metre. Zero
// and negative frequencies give zero density; without the check the square would turn a negative
// one into a real plasma.
double plasmaDensity(double fp)
{
    const double hz = fp * 1e9;
    return hz > 0 ? (hz / kPlasmaHzPerRootDensity) * (hz / kPlasmaHzPerRootDensity) : 0.0;
}

// 1.5 GHz gives about 0.0536 T. The sign is kept, so a negative frequency means a reversed field.
double cyclotronField(double fce)
{
    return fce * 1e9 / kCyclotronHzPerTesla;
}

// A density that is not positive gives 0, which also keeps the root from a negative argument.
double plasmaFrequency(double density)
{
    return density > 0 ? std::sqrt(density) * kPlasmaHzPerRootDensity / 1e9 : 0.0;
}

// Takes the magnitude of the field, so the direction that cyclotronField keeps is lost on the way
// back.
double cyclotronFrequency(double field)
{
    return std::fabs(field) * kCyclotronHzPerTesla / 1e9;
}

// Lays out an empty guide along x: a feed section, room for the sample and an equal feed section.
// It changes the project and also returns the positions, because the builders need them for
// shapes, ports and datasheet.
WaveguideFeed addWaveguideFeed(BuildState &state, int standardIndex, double sampleLength)
{
    WaveguideFeed feed;
    const QList<WaveguideStandard> &rows = waveguideStandards();
    if (standardIndex >= 0 && standardIndex < rows.size())
        feed.standard = rows.at(standardIndex);
    Project &p = state.project;
    p.kernel = 1;
    const double a = feed.standard.a;
    // About 40 cells across the guide, with the step rounded to six decimals. A width of 72 mm
    // gives 1.8 mm.
    const double h = std::round(a / 40 * 1000000) / 1000000;
    p.delta = h;
    feed.step = h;
    // Three cells are left below and above the channel, which is why yMax is a + 6h. For a = 72 mm
    // the channel runs from 5.4 to 77.4 mm in a domain 82.8 mm high.
    feed.channelBottom = 3 * h;
    feed.channelTop = a + 3 * h;
    // Each feed section is two guide wavelengths long at the low edge of the band, where the
    // guided wave is longest, so the other frequencies of the band get more than two.
    const double f = snap(2 * guideWavelength(a, feed.standard.fLow, 1), h);
    // The sample region is at least two cells long. With a step of 1.8 mm a layer of 1 mm becomes
    // 3.6 mm, and the length 0 passed by buildPlColumn gives the same short section.
    const double s = std::max(snap(sampleLength, h), 2 * h);
    feed.sampleStart = f;
    feed.sampleEnd = f + s;
    feed.length = f + s + f;
    p.xMin = 0;
    p.xMax = feed.length;
    p.yMin = 0;
    p.yMax = a + 6 * h;
    addWalls(state, tr("волновод", "waveguide"), 0, feed.length, feed.channelBottom, feed.channelTop);
    return feed;
}

// Builds the case with an exact answer: without a magnetic field the plasma is a plain dielectric
// at each frequency, so the layer formula used for dielectrics also gives the theory here.
Build buildPlSlab(const Values &values)
{
    const double fp = values.value("fp"), t = values.value("t");
    BuildState state;
    resetProject(state, QStringLiteral("plslab"));
    const WaveguideFeed feed = addWaveguideFeed(state, standardIndex(values), t);
    const WaveguideStandard &s = feed.standard;
    state.project.description = tr("Плазменный слой в волноводе %1: fp = %2 ГГц (X-мода, ядро umx_qzx).",
                                   "Plasma layer in waveguide %1: fp = %2 GHz (X-mode, umx_qzx kernel).")
                                    .arg(s.name, numberText(fp, 4));
    // The density is copied out of the shape at once, so the datasheet shows the number stored in
    // the task.
    const double n = addPlasmaLayer(state, feed, fp).nValue;
    finishPlasmaTask(state, feed, 0);

    // The thickness is taken from the feed and not from t, because snapping and the two-cell
    // minimum may have changed it. The theory below must use the layer that is really drawn.
    const double fc = s.cutoffH10(), d = feed.sampleEnd - feed.sampleStart;
    QList<InfoRow> rows;
    rows.append({tr("Волновод", "Waveguide"), tr("%1, a = %2 мм, отсечка H10 %3 ГГц", "%1, a = %2 mm, H10 cutoff %3 GHz")
                                                  .arg(s.name, numberText(s.a, 5), numberText(fc, 4))});
    rows.append({tr("Плазма", "Plasma"), tr("fp = %1 ГГц, N = %2 м⁻³, слой %3", "fp = %1 GHz, N = %2 m^-3, layer %3")
                                             .arg(numberText(fp, 4), numberText(n, 4), mmText(d))});
    // Filling the guide with plasma raises its cutoff: with fp = 3 and fc = 2.08 GHz the wave
    // passes only above about 3.65 GHz.
    rows.append({tr("Отсечка волновода с плазмой", "Cutoff of the waveguide with plasma"),
                 tr("√(fp² + fc²) = %1 ГГц", "sqrt(fp^2 + fc^2) = %1 GHz")
                     .arg(numberText(std::sqrt(fp * fp + fc * fc), 4))});
    // The low edge, the middle and the high edge of the standard's band, the same limits that
    // finishPlasmaTask sweeps.
    for (double f : {s.fLow, (s.fLow + s.fHigh) / 2, s.fHigh}) {
        // eps depends on the frequency, so it is recomputed for each row. With fp = 3 it is about
        // -0.33 at 2.6 GHz, zero at 3 GHz and positive above.
        const double eps = 1 - fp * fp / (f * f);
        rows.append({tr("Теория, %1 ГГц", "Theory, %1 GHz").arg(numberText(f, 4)),
                     QStringLiteral("eps = %1, |S11| = %2")
                         .arg(numberText(eps, 3), dbText(std::abs(slabReflection(s.a, eps, 0, d, f))))});
    }
    return makeResult(state, std::move(rows),
                      {tr("Концентрация пишется в СИ один раз: на частоту её пересчитывает само ядро на каждом шаге.",
                          "The density is written in SI once: the kernel itself converts it to the frequency at each "
                          "step.")});
}

// Places density and field on one layer and decides whether the field block may be wider than the
// plasma. The characteristic X-mode frequencies are then computed from the stored values for the
// datasheet.
Build buildPlMagnetized(const Values &values)
{
    const double fp = values.value("fp"), fce = values.value("fce"), t = values.value("t");
    BuildState state;
    resetProject(state, QStringLiteral("plmag"));
    const WaveguideFeed feed = addWaveguideFeed(state, standardIndex(values), t);
    const WaveguideStandard &s = feed.standard;
    state.project.description = tr("Замагниченный плазменный слой в волноводе %1: fp = %2 ГГц, fce = %3 ГГц.",
                                   "Magnetized plasma layer in waveguide %1: fp = %2 GHz, fce = %3 GHz.")
                                    .arg(s.name, numberText(fp, 4), numberText(fce, 4));
    Shape &layer = addPlasmaLayer(state, feed, fp);
    layer.bOn = true;
    layer.bValue = cyclotronField(fce);
    // A block of B wider than the plasma leaves an edge layer of half the
    // density in the full field; keep B exactly over the plasma when that
    // layer would resonate inside the band and the plain layer would not.
    const double edge = std::sqrt(fp * fp / 2 + fce * fce), plain = std::sqrt(fp * fp / 2 + fce * fce / 4);
    // The band is widened by 2 percent on both sides, so a resonance just outside it still counts.
    const auto inBand = [&s](double f) { return 0.98 * s.fLow <= f && f <= 1.02 * s.fHigh; };
    // Exact overlap is chosen only when it helps. With fp = 3, fce = 1.5 and a band of 2.6 to 3.95
    // GHz, edge is 2.60, inside the widened band, and plain is 2.25, outside it, so bExact is set.
    // If both fall inside, matching the blocks would gain nothing and the flag stays false.
    layer.bExact = inBand(edge) && !inBand(plain);
    // The values for the datasheet are copied before the task is finished, so the reference to the
    // layer is not needed any longer.
    const double n = layer.nValue, b = layer.bValue;
    const bool exact = layer.bExact;
    // Asks for extra run time, where the layer without a field passes 0.
    finishPlasmaTask(state, feed, 5);

    // The frequencies are computed back from N and B as stored in the shape, so the rows below
    // describe what the kernel receives rather than what the user typed.
    const double fpStored = plasmaFrequency(n), fceStored = cyclotronFrequency(b);
    // The upper hybrid frequency: 3 and 1.5 GHz give sqrt(9 + 2.25), about 3.35 GHz.
    const double fuh = std::sqrt(fpStored * fpStored + fceStored * fceStored);
    // r is the midpoint between the two cutoffs, which lie fce apart. For 3 and 1.5 GHz it is
    // about 3.09, so fl is 2.34 and fr is 3.84; their product is fp squared.
    const double r = std::sqrt(fpStored * fpStored + fceStored * fceStored / 4);
    const double fl = r - fceStored / 2, fr = r + fceStored / 2;
    QList<InfoRow> rows;
    rows.append({tr("Волновод", "Waveguide"), tr("%1, a = %2 мм", "%1, a = %2 mm").arg(s.name, numberText(s.a, 5))});
    rows.append({tr("Плазма", "Plasma"), tr("N = %1 м⁻³, B = %2 Тл, слой %3", "N = %1 m^-3, B = %2 T, layer %3")
                                             .arg(numberText(n, 4), numberText(b, 4),
                                                  mmText(feed.sampleEnd - feed.sampleStart))});
    rows.append({QStringLiteral("fp / fce"),
                 tr("%1 / %2 ГГц", "%1 / %2 GHz").arg(numberText(fpStored, 4), numberText(fceStored, 4))});
    rows.append({tr("Отсечки X-моды fL / fR", "X-mode cutoffs fL / fR"),
                 tr("%1 / %2 ГГц", "%1 / %2 GHz").arg(numberText(fl, 4), numberText(fr, 4))});
    rows.append({tr("Верхний гибридный fUH", "Upper hybrid fUH"), ghzText(fuh)});
    // Between fuh and fr the wave is cut off again, after the transparent range from fl to fuh.
    // With the numbers above the bands are f < 2.34 and 3.35 < f < 3.84 GHz.
    rows.append({tr("Непрозрачно для X-моды", "Opaque for the X-mode"),
                 tr("f < %1 ГГц и %2 < f < %3 ГГц", "f < %1 GHz and %2 < f < %3 GHz")
                     .arg(numberText(fl, 4), numberText(fuh, 4), numberText(fr, 4))});
    QStringList notes{tr("Подмагничивание действует только там, где есть концентрация: поэтому N и B заданы одной "
                         "фигуре.",
                         "Magnetization acts only where there is density: therefore N and B are assigned to one "
                         "shape.")};
    // The second note appears only when the overlap was made exact, so the user learns why this
    // task differs and at which frequency the edge layer would have resonated.
    if (exact)
        notes.append(tr("Блок B здесь ровно по плазме, а не шире: краевой слой N/2 с полным B резонировал бы на %1 "
                        "ГГц, внутри полосы.",
                        "The B block here matches the plasma exactly rather than being wider: an edge layer N/2 with "
                        "full B would resonate at %1 GHz, inside the band.")
                         .arg(numberText(edge, 4)));
    return makeResult(state, std::move(rows), std::move(notes));
}

// Builds a round column in the middle of the guide. There is no exact formula for it here, so the
// datasheet describes the profile and the expected behaviour instead of reflection values.
Build buildPlColumn(const Values &values)
{
    const double fp = values.value("fp"), r = values.value("r");
    BuildState state;
    resetProject(state, QStringLiteral("plcol"));
    // The length is 0 because a circle, not a layer, is placed. The feed still keeps two cells
    // between its sections, and the column reaches over them into both sections.
    const WaveguideFeed feed = addWaveguideFeed(state, standardIndex(values), 0);
    const WaveguideStandard &s = feed.standard;
    state.project.description =
        tr("Плазменный столб с параболическим профилем в волноводе %1: fp в центре %2 ГГц.",
           "Plasma column with a parabolic profile in waveguide %1: fp at the center %2 GHz.")
            .arg(s.name, numberText(fp, 4));
    // r is a fraction of the guide width a. Its smallest value, 0.05, is about two cells with 40
    // cells across, and std::max holds that limit against rounding of the step. The upper limit of
    // 0.45 keeps the circle away from the walls.
    const double radius = std::max(r * s.a, 2 * feed.step);
    const QPointF centre((feed.sampleStart + feed.sampleEnd) / 2, (feed.channelBottom + feed.channelTop) / 2);
    Shape &column = addCircle(state, tr("плазменный столб", "plasma column"), 3, centre, radius);
    const double n0 = plasmaDensity(fp);
    column.nOn = true;
    // Holds the peak density at the centre; the formula below scales the same number down towards
    // the rim. For fp = 4 GHz it is about 1.98e17 per cubic metre.
    column.nValue = n0;
    // r is the distance to the circle's centre; the profile stops at 0.17
    // N0 on the rim because the kernel refuses a zero density.
    column.nFormula = QStringLiteral("%1*(1-(r/%2)*(r/%2))").arg(formatReal(n0), formatReal(1.1 * radius));
    finishPlasmaTask(state, feed, 5);

    QList<InfoRow> rows;
    rows.append({tr("Столб", "Column"),
                 tr("радиус %1 (%2 a)", "radius %1 (%2 a)").arg(mmText(radius), numberText(radius / s.a, 3))});
    // The factor on the rim comes from the 1.1 in the formula: at r = R it is 1 - 1/1.21, about
    // 0.17. Changing 1.1 in the formula means changing this text too.
    rows.append({tr("Профиль", "Profile"),
                 tr("N = N0 (1 - (r/1.1R)²), N0 = %1 м⁻³; на краю N = 0.17 N0 — нулевую концентрацию ядро не "
                    "принимает",
                    "N = N0 (1 - (r/1.1R)^2), N0 = %1 m^-3; at the edge N = 0.17 N0: the kernel does not accept "
                    "zero density")
                     .arg(numberText(n0, 4))});
    rows.append({tr("fp в центре", "fp at the center"), ghzText(fp)});
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("столб отражает сильнее на частотах ниже fp: там его середина непрозрачна",
                    "the column reflects more strongly at frequencies below fp: there its middle is opaque")});
    return makeResult(state, std::move(rows),
                      {tr("Концентрация задана формулой от координат — ядро считает её в каждом узле. Так же заданы "
                          "профили плотности в авторских токамаковых заданиях.",
                          "The density is given by a formula of the coordinates: the kernel computes it at each node. "
                          "Density profiles in the author's tokamak tasks are given the same way.")});
}

// Its own parameters are fp and the thickness; the waveguide is prepended by plasmaSample. The
// starting fp of 3 GHz is the value for both layer samples, so their results can be compared.
Sample plSlabSample()
{
    return plasmaSample(
        QStringLiteral("pl_slab"), tr("Плазменный слой в волноводе", "Plasma layer in a waveguide"),
        tr("Изотропная плазма: отсечка √(fp² + fc²), точная теория",
           "Isotropic plasma: cutoff sqrt(fp^2 + fc^2), exact theory"),
        tr("холодная бесстолкновительная плазма", "cold collisionless plasma"),
        tr("Плазменный слой поперёк волновода (ядро umx_qzx, X-мода). Проницаемость плазмы eps = 1 - fp²/f² "
           "отрицательна ниже плазменной частоты, и там слой отражает. Волновод с плазмой пропускает волну выше "
           "√(fp² + fc²). Концентрация N вычисляется по fp и пишется в СИ; на каждую частоту её пересчитывает само "
           "ядро.",
           "A plasma layer across the waveguide (umx_qzx kernel, X-mode). The plasma permittivity eps = 1 - fp^2/f^2 "
           "is negative below the plasma frequency, where the layer reflects. A waveguide with plasma passes the "
           "wave above sqrt(fp^2 + fc^2). The density N is computed from fp and written in SI; the kernel itself "
           "converts it for each frequency."),
        {fpParam(tr("Плазменная частота fp", "Plasma frequency fp"), 3), layerParam()}, buildPlSlab);
}

// Differs from the isotropic sample by the parameter "fce", which buildPlMagnetized converts to
// tesla. Its lower limit of 0.1 keeps the field above zero, so the layer is magnetised for every
// allowed value.
Sample plMagnetizedSample()
{
    return plasmaSample(
        QStringLiteral("pl_magnetized"), tr("Замагниченная плазма", "Magnetized plasma"),
        tr("Слой с N и B: полосы непрозрачности X-моды", "Layer with N and B: X-mode opacity bands"),
        tr("холодная замагниченная плазма, X-мода", "cold magnetized plasma, X-mode"),
        tr("Та же постановка, что в лабораторной работе ЛР2: плазменный слой в волноводе, замагниченный полем B, "
           "перпендикулярным плоскости. У X-моды две полосы непрозрачности: ниже fL и между fUH и fR. Все "
           "характерные частоты — в паспорте.\n\n"
           "Подмагничивание действует только в области с концентрацией, поэтому N и B заданы одной фигуре.",
           "The same setup as in laboratory work Lab 2: a plasma layer in a waveguide, magnetized by a field B "
           "perpendicular to the plane. The X-mode has two opacity bands: below fL and between fUH and fR. All "
           "characteristic frequencies are in the datasheet.\n\n"
           "Magnetization acts only in the region with density, so N and B are assigned to the same shape."),
        {fpParam(tr("Плазменная частота fp", "Plasma frequency fp"), 3),
         numberParam(QStringLiteral("fce"), tr("Циклотронная частота fce", "Cyclotron frequency fce"),
                     tr("ГГц", "GHz"), 2, QString(), 1.5, 0.1, 100, 0.1),
         layerParam()},
        buildPlMagnetized);
}

// The radius is entered as a fraction of the guide width, so it keeps its proportion when another
// standard is chosen. The same letter r in the density formula means the distance to the centre.
Sample plColumnSample()
{
    return plasmaSample(
        QStringLiteral("pl_column"), tr("Плазменный столб с профилем", "Plasma column with a profile"),
        tr("Концентрация задана формулой от координат", "Density given by a formula of the coordinates"),
        tr("параболический профиль плотности", "parabolic density profile"),
        tr("Плазменный столб в волноводе с концентрацией, параболически спадающей к краю. Концентрация задана не "
           "числом, а формулой от расстояния до центра: ядро вычисляет её в каждом узле. Так задаются профили "
           "плотности в авторских токамаковых заданиях.",
           "A plasma column in a waveguide with density falling parabolically towards the edge. The density is "
           "given not by a number but by a formula of the distance to the center: the kernel computes it at each "
           "node. Density profiles in the author's tokamak tasks are given this way."),
        {fpParam(tr("fp в центре", "fp at the center"), 4),
         numberParam(QStringLiteral("r"), tr("Радиус, доля a", "Radius, fraction of a"), QString(), 2, QString(), 0.2,
                     0.05, 0.45, 0.05)},
        buildPlColumn);
}

} // namespace tpl::samples
