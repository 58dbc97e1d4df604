// Two-dimensional scattering in an absorber box lit by a plane wave from
// the left: a cylinder over a band (the Mie series is the reference), a
// strip and a wing section turned by steps, and a cylinder in a plasma
// sheath for the X-mode kernel. Each task also computes the empty scene.
#include "language.h"
#include "mediasamples.h"
#include "rfformulas.h"

#include <cmath>

namespace tpl::samples {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The division turns millimetres into metres, so the result is in dB relative to one metre: 1000
// mm gives 0 dB and 100 mm gives -10 dB. The logarithm needs a positive width, because zero would
// give minus infinity; a caller whose formula can reach a null has to test for it first, as the
// strip table does.
double echoWidthDb(double sigmaMm)
{
    return 10 * std::log10(sigmaMm / 1000);
}

// The object at the centre of the box, on the grid.
QPointF boxCentre(const BuildState &state)
{
    // Reads the domain size and DELTA from the project, so it gives the real centre only after
    // startOpenSpace. Half of a snapped side need not fall on a grid node, hence the second
    // snapping; the object may then sit a fraction of a cell off the exact middle.
    const Project &p = state.project;
    return {snap(p.xMax / 2, p.delta), snap(p.yMax / 2, p.delta)};
}

// Open space of side `side` on the grid step h.
void startOpenSpace(BuildState &state, double h, double side)
{
    // DELTA goes first because addPlaneWaveSource places the port ends by counting cells of
    // p.delta. The side is taken as given, so callers snap it to the same h before passing it in.
    state.project.delta = h;
    addPlaneWaveSource(state, side, side);
}

// The wave crosses the box twice.
void finishScattering(BuildState &state, double lowestFrequency)
{
    // Must follow startOpenSpace, since the path length is taken from xMax: a box of 490 mm counts
    // as 980 mm of travel. Callers with a band pass its lower edge, the same frequency that sized
    // their box.
    setOutputs(state, true, false);
    setRunTime(state, estimateRunTime(2 * state.project.xMax, lowestFrequency, 0, 0));
}

QString anglesText(double stepDeg, int steps)
{
    // The step count is passed in from the project's stepCount() instead of being worked out from
    // stepDeg, so the text follows the task as it was built. Call it after setRotationSweep has
    // filled the angles.
    return tr("0...180° с шагом %1°, шагов %2", "0...180 deg in steps of %1 deg, %2 steps")
        .arg(numberText(stepDeg, 3))
        .arg(steps);
}

QString noObject()
{
    // One label for the empty-scene variant, shared by the bare and the coated cylinder so that
    // the reference run reads the same in both tasks.
    return tr("без объекта", "no object");
}

// NACA 00xx designation digits of a thickness given as a fraction.
QString thicknessDigits(double t)
{
    // Rounds before the conversion to int, because a percentage divided by 100 and multiplied back
    // can land just below the whole number and would be truncated. The field is two digits wide
    // with a zero fill: 0.12 gives "12" and 0.06 gives "06", as the NACA 00xx name needs.
    return QStringLiteral("%1").arg(int(std::lround(t * 100)), 2, 10, QLatin1Char('0'));
}

Param frequencyParam(const QString &key, const QString &label, double value, double min, double max)
{
    return numberParam(key, label, tr("ГГц", "GHz"), 2, QString(), value, min, max, 0.5);
}

QList<Param> bandParams()
{
    // The keys "flo" and "fhi" are looked up by name in buildRcsCylinder and buildRcsCoated, so a
    // rename has to be made there too. The lower edge sets the box size and the run time, the
    // upper edge the grid step; widening the band therefore costs cells at both ends.
    return {frequencyParam(QStringLiteral("flo"), tr("Частота от", "Frequency from"), 2, 0.3, 50),
            frequencyParam(QStringLiteral("fhi"), tr("Частота до", "Frequency to"), 8, 0.5, 100)};
}

Param angleStepParam()
{
    // The bounds decide the length of the task: 2 degrees gives 91 angles from 0 to 180, the
    // default 5 gives 37 and 45 gives 5, with the reference step on top. The minimum stays above
    // zero, as the loop in setRotationSweep requires.
    return numberParam(QStringLiteral("step"), tr("Шаг по углу", "Angle step"), tr("град.", "deg."), 0, QString(), 5,
                       2, 45, 1);
}

Param wavelengthsParam(const QString &key, const QString &label, double value, double min)
{
    // The value is a size in wavelengths, which the builders multiply by wavelength(f0) to get
    // millimetres. A change of f0 alone therefore rescales the object and its box together, and
    // the electrical size stays the same.
    return numberParam(key, label, tr("λ", "lambda"), 1, QString(), value, min, 10, 0.5);
}

Sample scatteringSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                        const QString &description, const QList<Param> &params, Builder builder)
{
    // The remark on the open-space box is joined on here, so the descriptions passed in should not
    // explain the box or its reference run again.
    return mediaSample(id, title, subtitle, source, description + openSpaceRemark(), params, std::move(builder));
}

} // namespace

void addPlaneWaveSource(BuildState &state, double width, double height)
{
    Project &p = state.project;
    p.xMin = 0;
    p.xMax = width;
    p.yMin = 0;
    p.yMax = height;
    // The left side gets no absorber because the port stands there. The other three strips are
    // five cells thick, and the port below keeps six cells from the bottom and the top: with DELTA
    // = 1 mm and a height of 100 mm it spans 6 to 94 mm.
    addAbsorberFrame(state, false, true, true, true, 5);
    // One cell clear of the five-cell absorber strips.
    addPort(state, tr("плоская волна", "plane wave"), 0, true, 1, 6 * p.delta, height - 6 * p.delta);
}

void setRotationSweep(BuildState &state, const QList<int> &shapeIds, const QPointF &axis, double stepDeg)
{
    Project &p = state.project;
    // The same axis serves every listed shape, so they turn as one rigid body. The reference step
    // is switched on before the check of stepDeg, so a step that is not positive still leaves the
    // rotation with its reference but adds no angles.
    p.rotationOn = true;
    p.rotatedShapes = shapeIds;
    p.pivot = axis;
    p.referenceStep = true;
    if (!(stepDeg > 0))
        return;
    // The slack of 1e-9 keeps the 180 degree point when repeated addition overshoots by a rounding
    // error, and the rounding to 0.001 degree keeps that error out of the stored angles. A step
    // that does not divide 180 stops short: 7 degrees ends at 175. Angles are appended, not
    // replaced, so the list must be empty on entry, which holds for a project just reset.
    for (double a = 0; a <= 180 + 1e-9; a += stepDeg)
        p.angles.append(std::round(a * 1000) / 1000);
}

Build buildRcsCylinder(const Values &values)
{
    const double r = values.value("r"), flo = values.value("flo"), fhi = values.value("fhi");
    const double lambdaLo = wavelength(flo), lambdaHi = wavelength(fhi);
    BuildState state;
    resetProject(state, QStringLiteral("cyl"));
    // The step has to resolve the shortest wave of the band and the curve of the cylinder, so it
    // takes lambdaHi and r. The box has to hold the longest wave, so it takes lambdaLo: with r =
    // 20 mm and 2 GHz the side is 40 + 450 = 490 mm before snapping, about 1.5 wavelengths from
    // the metal to each edge.
    const double h = niceStep(lambdaHi, r, 20, 8);
    startOpenSpace(state, h, snap(2 * r + 3 * lambdaLo, h));
    Project &p = state.project;
    p.description = tr("Рассеяние плоской волны на металлическом цилиндре радиусом %1 мм.",
                       "Scattering of a plane wave by a metal cylinder of radius %1 mm.")
                        .arg(numberText(r, 4));
    const int cylinder = addCircle(state, tr("цилиндр", "cylinder"), 0, boxCentre(state), r).id;
    // The last member lists the shapes left out of a variant, not those kept. The reference run
    // therefore names the cylinder, and the run with the body has an empty list.
    p.variants.append({noObject(), QStringLiteral("ref"), {cylinder}});
    p.variants.append({tr("цилиндр", "cylinder"), QStringLiteral("body"), {}});
    setFrequencySweep(state, 13, flo, fhi);
    finishScattering(state, flo);

    QList<InfoRow> rows;
    // Gives ka at both band edges, the lower frequency first, so the smaller number comes first: a
    // radius of 20 mm runs from about 0.84 at 2 GHz to 3.35 at 8 GHz. This is the range where the
    // echo width still changes strongly with frequency.
    rows.append({tr("Цилиндр", "Cylinder"), tr("радиус %1, ka = %2 ... %3", "radius %1, ka = %2 ... %3")
                                                 .arg(mmText(r), numberText(2 * kPi * r / lambdaLo, 3),
                                                      numberText(2 * kPi * r / lambdaHi, 3))});
    // Tabulates both edges and the arithmetic middle of the band, 2, 5 and 8 GHz for the defaults.
    // The flag true selects the field along the axis; the coated cylinder passes false for the
    // other polarisation, and the two series give different widths for the same radius.
    for (double f : {flo, (flo + fhi) / 2, fhi}) {
        const double sigma = cylinderEchoWidth(true, r, f);
        rows.append({tr("Ряд Ми (E вдоль оси), %1 ГГц", "Mie series (E along the axis), %1 GHz").arg(numberText(f, 4)),
                     tr("σ = %1 мм (%2 дБ·м)", "sigma = %1 mm (%2 dB*m)")
                         .arg(numberText(sigma, 4), numberText(echoWidthDb(sigma), 3))});
    }
    // Only the formula is shown; no number is computed here. It subtracts the complex S11 of the
    // "ref" variant from that of the "body" variant, which is why the empty scene has to be part
    // of the same task.
    rows.append({tr("Оценка по S11", "Estimate from S11"),
                 tr("σ ≈ 2π W² |S11 - S11 опоры|² / λ, W — апертура входа",
                    "sigma approx. 2 pi W^2 |S11 - S11 ref|^2 / lambda, W = port aperture")});
    return makeResult(state, std::move(rows),
                      {tr("Погонная ЭПР — рассеяние бесконечно длинного цилиндра (задача двумерная). Оценка по S11 — "
                          "порядок величины, а не калибровка: область конечна, поглотитель отражает на уровне -30 дБ.",
                          "Echo width per unit length: scattering by an infinitely long cylinder (the problem is "
                          "two-dimensional). The estimate from S11 gives the order of magnitude, not a calibration: "
                          "the domain is finite, and the absorber reflects at about -30 dB.")});
}

Build buildRcsStrip(const Values &values)
{
    const double f0 = values.value("f0"), step = values.value("step");
    // The width arrives in wavelengths and is in millimetres from here on: 2 wavelengths at 5 GHz
    // become about 119.9 mm.
    const double lambda = wavelength(f0), w = values.value("w") * lambda;
    BuildState state;
    resetProject(state, QStringLiteral("strip"));
    const double h = niceStep(lambda, w, 30, 8);
    // Turning about its centre, the strip sweeps a circle of diameter w, so the box adds a fixed 4
    // wavelengths to w. That leaves 2 wavelengths to the edge of the box at every angle; the
    // default side is 6 wavelengths, about 360 mm.
    startOpenSpace(state, h, snap(4 * lambda + w, h));
    Project &p = state.project;
    p.description = tr("ЭПР металлической полосы шириной %1 мм на %2 ГГц: поворот по шагам.",
                       "RCS of a metal strip of width %1 mm at %2 GHz: rotation by steps.")
                        .arg(numberText(w, 4), numberText(f0, 4));
    const QPointF c = boxCentre(state);
    // At angle 0 the strip stands across the wave.
    const int strip =
        addPolyline(state, tr("полоса", "strip"), 0, {{c.x(), c.y() - w / 2}, {c.x(), c.y() + w / 2}}).id;
    // The pivot is the same point c the strip was drawn around, so it turns in place. Another
    // pivot would carry it round an arc, changing its distance to the port and possibly taking it
    // into the absorber.
    setRotationSweep(state, {strip}, c, step);
    setFrequency(state, f0);
    finishScattering(state, f0);

    QList<InfoRow> rows;
    rows.append({tr("Полоса", "Strip"),
                 tr("ширина %1 (%2 λ)", "width %1 (%2 lambda)").arg(mmText(w), numberText(w / lambda, 3))});
    rows.append({tr("Углы", "Angles"), anglesText(step, p.stepCount())});
    // stripEchoWidth gets 90 - theta because its angle is counted from the plane of the strip,
    // while the sweep counts from broadside. Rotation 0 thus asks for 90 degrees and gives the
    // maximum k w^2: for 2 wavelengths at 5 GHz about 1507 mm, or 1.8 dB.
    for (double theta : {0.0, 10.0, 30.0, 60.0}) {
        const double sigma = stripEchoWidth(w, f0, 90 - theta);
        // Physical optics has true nulls: a strip 2 wavelengths wide turned by 30 degrees has k w
        // sin(theta) = 2 pi, where the pattern vanishes. Widths below 1e-9 mm are shown as -120
        // dB, which is exactly what echoWidthDb gives at that limit, so the floor joins the curve
        // without a jump and the logarithm never sees zero.
        rows.append({tr("Физ. оптика, поворот %1°", "Phys. optics, rotation %1 deg").arg(numberText(theta, 3)),
                     tr("σ = %1 мм (%2 дБ·м)", "sigma = %1 mm (%2 dB*m)")
                         .arg(numberText(sigma, 4), numberText(sigma < 1e-9 ? -120.0 : echoWidthDb(sigma), 3))});
    }
    return makeResult(state, std::move(rows),
                      {tr("При повороте 0° полоса стоит поперёк волны — зеркальное отражение, максимум ЭПР k w². "
                          "Точка .s подписана углом: в UMXSMAT по горизонтали будет угол, а не частота.",
                          "At 0 deg rotation the strip stands across the wave: specular reflection, maximum RCS k "
                          "w^2. The .s point is labelled by the angle: in UMXSMAT the horizontal axis will show the "
                          "angle, not the frequency.")});
}

Build buildRcsAirfoil(const Values &values)
{
    // The thickness is entered in percent of the chord and kept as a fraction, so chord * t is the
    // full thickness in millimetres: 12 % of 3 wavelengths at 5 GHz is about 21.6 mm. That
    // thickness, not the chord, is the detail the grid step must resolve.
    const double f0 = values.value("f0"), step = values.value("step"), t = values.value("t") / 100;
    const double lambda = wavelength(f0), chord = values.value("c") * lambda;
    BuildState state;
    resetProject(state, QStringLiteral("airfoil"));
    const double h = niceStep(lambda, chord * t, 30, 6);
    startOpenSpace(state, h, snap(chord + 4 * lambda, h));
    Project &p = state.project;
    const QString digits = thicknessDigits(t);
    p.description = tr("ЭПР профиля NACA 00%1 с хордой %2 мм на %3 ГГц: поворот по шагам.",
                       "RCS of airfoil NACA 00%1 with chord %2 mm at %3 GHz: rotation by steps.")
                        .arg(digits, numberText(chord, 4), numberText(f0, 4));
    const QPointF c = boxCentre(state);
    // NACA four-digit symmetric thickness with the closed trailing edge, on
    // cosine spacing: the upper side nose to tail, then the lower side back.
    QList<QPointF> upper, lower;
    // Equal steps of the angle put x at 0, 0.5 and 1 for i = 0, 12 and 24 and crowd the points at
    // both ends, where the nose is strongly curved. x cannot fall below zero, so the square root
    // is always defined.
    for (int i = 0; i <= 24; ++i) {
        const double x = (1 - std::cos(kPi * i / 24)) / 2;
        // y is the half thickness, laid off to both sides of the chord line. The five coefficients
        // add up to zero, so at x = 1 the two sides meet in one point; altering a single one would
        // open the trailing edge.
        const double y = 5 * t * chord
                       * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x
                          - 0.1036 * x * x * x * x);
        // Puts the middle of the chord on the box centre, which is also the pivot, with the nose
        // to the left. At angle 0 the nose therefore meets the incoming wave.
        const double xx = c.x() - chord / 2 + x * chord;
        upper.append({xx, c.y() + y});
        lower.append({xx, c.y() - y});
    }
    QList<QPointF> contour = upper;
    // The lower side leaves out i = 24 and i = 0, since the tail and nose points are already in
    // the upper side and would be doubled. The contour has 25 + 23 = 48 vertices in one continuous
    // run; joining the lower side nose to tail would make the outline cross itself.
    for (int i = 23; i >= 1; --i)
        contour.append(lower[i]);
    const int airfoil = addPolygon(state, tr("профиль", "airfoil"), 0, contour).id;
    setRotationSweep(state, {airfoil}, c, step);
    setFrequency(state, f0);
    finishScattering(state, f0);

    QList<InfoRow> rows;
    rows.append({tr("Профиль", "Airfoil"), tr("NACA 00%1, хорда %2 (%3 λ)", "NACA 00%1, chord %2 (%3 lambda)")
                                               .arg(digits, mmText(chord), numberText(chord / lambda, 3))});
    rows.append({tr("Углы", "Angles"), anglesText(step, p.stepCount())});
    // The angle reads differently from the strip sample: the airfoil starts edge-on, so its
    // broadside maximum is at 90 degrees and not at 0, and 180 degrees shows the trailing edge to
    // the wave.
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("максимум ЭПР при 90° (волна на плоскую сторону), минимум — с носка и с кромки",
                    "maximum RCS at 90 deg (wave onto the flat side), minimum from the nose and from the trailing "
                    "edge")});
    // The lambda/30 quoted in this note repeats the 30 passed to niceStep above, so the two have
    // to be changed together.
    return makeResult(state, std::move(rows),
                      {tr("Точной формулы для профиля нет — результат даёт ядро. На сетке повёрнутый профиль — "
                          "«лесенка», поэтому шаг сетки λ/30.",
                          "There is no exact formula for an airfoil; the kernel gives the result. On the grid a "
                          "rotated airfoil is a \"staircase\", so the grid step is lambda/30.")});
}

Build buildRcsCoated(const Values &values)
{
    const double r = values.value("r"), t = values.value("t"), fp = values.value("fp");
    const double flo = values.value("flo"), fhi = values.value("fhi");
    BuildState state;
    resetProject(state, QStringLiteral("coated"));
    Project &p = state.project;
    // Selects the X-mode kernel for the task, and must come after resetProject. The registry entry
    // in rcsCoatedSample carries the same value, and the two have to agree.
    p.kernel = 1;
    // The sheath is the finest detail, so its thickness t takes the place the radius has in the
    // bare cylinder. A thin sheath makes the grid fine over the whole box, whose side is set by
    // the longest wave: 60 + 450 = 510 mm for the defaults.
    const double h = niceStep(wavelength(fhi), t, 20, 4);
    startOpenSpace(state, h, snap(2 * (r + t) + 3 * wavelength(flo), h));
    p.description = tr("Металлический цилиндр в плазменной оболочке: радиус %1 мм, оболочка %2 мм, fp = %3 ГГц "
                       "(X-мода).",
                       "Metal cylinder in a plasma sheath: radius %1 mm, sheath %2 mm, fp = %3 GHz (X-mode).")
                        .arg(numberText(r, 4), numberText(t, 4), numberText(fp, 4));
    const QPointF c = boxCentre(state);
    const int cylinder = addCircle(state, tr("цилиндр", "cylinder"), 0, c, r).id;
    Shape &sheath = addCircle(state, tr("плазменная оболочка", "plasma sheath"), 3, c, r + t);
    // The inner radius turns the disc of radius r + t into a ring that begins at the metal
    // surface, so plasma and metal neither overlap nor leave a gap. If the radius of the cylinder
    // changes, this one must follow.
    sheath.innerRadius = r;
    sheath.nOn = true;
    sheath.nValue = plasmaDensity(fp);
    const int sheathId = sheath.id;
    const double n = sheath.nValue;
    // Each variant again lists what it leaves out: both shapes, then the sheath alone, then
    // nothing. The first run is the reference for the other two, and the difference between
    // "metal" and "plasma" isolates the effect of the sheath.
    p.variants.append({noObject(), QStringLiteral("ref"), {cylinder, sheathId}});
    p.variants.append({tr("металл", "metal"), QStringLiteral("metal"), {sheathId}});
    p.variants.append({tr("металл + плазма", "metal + plasma"), QStringLiteral("plasma"), {}});
    setFrequencySweep(state, 9, flo, fhi);
    finishScattering(state, flo);

    QList<InfoRow> rows;
    rows.append({tr("Цилиндр / оболочка", "Cylinder / sheath"),
                 tr("радиус %1, оболочка %2", "radius %1, sheath %2").arg(mmText(r), mmText(t))});
    rows.append({tr("Плазма", "Plasma"),
                 tr("fp = %1 ГГц, N = %2 м⁻³", "fp = %1 GHz, N = %2 m^-3").arg(numberText(fp, 4), numberText(n, 4))});
    // These rows check the "metal" variant only, since the series knows nothing of the plasma. The
    // flag false takes the field across the axis, matching the X-mode field in the plane of the
    // drawing.
    for (double f : {flo, fhi})
        rows.append({tr("Голый цилиндр, ряд Ми (E ⟂ оси), %1 ГГц",
                        "Bare cylinder, Mie series (E perpendicular to the axis), %1 GHz")
                         .arg(numberText(f, 4)),
                     tr("σ = %1 мм", "sigma = %1 mm").arg(numberText(cylinderEchoWidth(false, r, f), 4))});
    // The figure below 1 dB belongs to the default values of rcsCoatedSample, a 20 mm radius, a 10
    // mm sheath, fp = 4 GHz and 2 to 8 GHz. Changing those defaults calls for a new kernel run
    // before this text can stand.
    rows.append({tr("Ожидаемо", "Expected"),
                 tr("разница вариантов «металл» и «металл + плазма» — вклад оболочки. Для тонкой оболочки при E в "
                    "плоскости (X-мода) она невелика: прогон ядра при умолчаниях даёт расхождение меньше 1 дБ — "
                    "утолщайте оболочку или поднимайте fp",
                    "the difference between the \"metal\" and \"metal + plasma\" variants is the contribution of the "
                    "sheath. For a thin sheath with E in the plane (X-mode) it is small: a kernel run at the "
                    "defaults gives a difference below 1 dB; make the sheath thicker or raise fp")});
    return makeResult(state, std::move(rows),
                      {tr("Три варианта одним заданием: без объекта (опора), голый металл и металл в плазме — так "
                          "видно, что меняет оболочка. X-мода: поле E лежит в плоскости рисунка.",
                          "Three variants in one task: no object (reference), bare metal and metal in plasma; this "
                          "shows what the sheath changes. X-mode: the E field lies in the plane of the drawing.")});
}

Sample rcsCylinderSample()
{
    // The parameter keys have to match the names buildRcsCylinder reads. The list type is written
    // out because a bare braced list cannot be the left operand of the + that joins the band
    // parameters.
    return scatteringSample(
        QStringLiteral("rcs_cylinder"), tr("ЭПР металлического цилиндра", "RCS of a metal cylinder"),
        tr("Эталон: точное решение рядом Ми", "Reference: exact Mie series solution"),
        tr("ряд Ми для идеально проводящего цилиндра", "Mie series for a perfectly conducting cylinder"),
        tr("Плоская волна рассеивается на металлическом цилиндре. Для цилиндра есть точное решение — ряд Ми, поэтому "
           "это эталон, которым проверяется сама постановка ЭПР. Поворачивать круглое тело бессмысленно, поэтому "
           "здесь свип по частоте: вариант без объекта (опора) и с цилиндром.\n\n"
           "ЭПР двумерная: погонная, в дБ относительно одного метра.",
           "A plane wave is scattered by a metal cylinder. The cylinder has an exact solution, the Mie series, so "
           "this is the reference used to check the RCS setup itself. Rotating a round body makes no sense, so here "
           "a frequency sweep is used: a variant without the object (reference) and with the cylinder.\n\n"
           "The RCS is two-dimensional: per unit length, in dB relative to one metre."),
        QList<Param>{numberParam(QStringLiteral("r"), tr("Радиус", "Radius"), tr("мм", "mm"), 1, QString(), 20, 2,
                                 500, 1)}
            + bandParams(),
        buildRcsCylinder);
}

Sample rcsStripSample()
{
    // The parameters are the width in wavelengths, one frequency and the angle step; there is no
    // band, because the sweep runs over angle. The 360 in the description concerns the label of
    // the point only: setRotationSweep stores that angle as plain 0.
    return scatteringSample(
        QStringLiteral("rcs_strip"), tr("ЭПР полосы: поворот по шагам", "RCS of a strip: rotation by steps"),
        tr("Угловой свип: объект поворачивается, источник стоит", "Angle sweep: the object rotates, the source stays"),
        tr("физическая оптика", "physical optics"),
        tr("Моностатическая ЭПР металлической полосы в зависимости от угла. Плоская волна всегда приходит слева, а "
           "полоса на каждом шаге поворачивается на следующий угол: язык не позволяет поворачивать сам источник, а "
           "для рассеяния важен только угол между волной и телом.\n\n"
           "Шаг описан ОДИН раз макросом с углом в параметре; первый шаг — без объекта (опора). Точка .s подписана "
           "углом, поэтому UMXSMAT показывает зависимость от угла. Угол 0 подписан как 360: точку с подписью 0 ядро "
           "теряет.",
           "Monostatic RCS of a metal strip versus angle. The plane wave always comes from the left, and at each "
           "step the strip is rotated to the next angle: the language does not allow rotating the source itself, "
           "and for scattering only the angle between the wave and the body matters.\n\n"
           "The step is described ONCE by a macro with the angle as a parameter; the first step is without the "
           "object (reference). The .s point is labelled by the angle, so UMXSMAT shows the dependence on the "
           "angle. Angle 0 is labelled as 360: the kernel loses a point labelled 0."),
        {wavelengthsParam(QStringLiteral("w"), tr("Ширина полосы", "Strip width"), 2, 0.5),
         frequencyParam(QStringLiteral("f0"), tr("Частота", "Frequency"), 5, 0.5, 50), angleStepParam()},
        buildRcsStrip);
}

Sample rcsAirfoilSample()
{
    // Key "t" is a percentage of the chord here but millimetres in the coated cylinder, so the two
    // entries are not interchangeable. The range of 6 to 24 % fits the two digits of the NACA
    // name.
    return scatteringSample(
        QStringLiteral("rcs_airfoil"), tr("ЭПР профиля крыла", "RCS of a wing airfoil"),
        tr("Профиль NACA, угловой свип 0...180°", "NACA airfoil, angle sweep 0...180 deg"),
        tr("NACA 4-digit (симметричный профиль)", "NACA 4-digit (symmetric airfoil)"),
        tr("Металлический профиль крыла (NACA 00xx), поворачиваемый по шагам относительно падающей волны. Точной "
           "формулы нет: это как раз та задача, ради которой ЭПР считают численно. Профиль задан многоугольником "
           "вершин и поворачивается целиком.",
           "A metal wing section (NACA 00xx airfoil) rotated by steps relative to the incident wave. There is no "
           "exact formula: this is exactly the kind of problem for which RCS is computed numerically. The airfoil "
           "is given by a polygon of vertices and rotates as a whole."),
        {wavelengthsParam(QStringLiteral("c"), tr("Хорда", "Chord"), 3, 1),
         numberParam(QStringLiteral("t"), tr("Толщина", "Thickness"), tr("% хорды", "% of chord"), 0, QString(), 12,
                     6, 24, 1),
         frequencyParam(QStringLiteral("f0"), tr("Частота", "Frequency"), 5, 0.5, 50), angleStepParam()},
        buildRcsAirfoil);
}

Sample rcsCoatedSample()
{
    Sample s = scatteringSample(
        QStringLiteral("rcs_coated"), tr("Цилиндр в плазменной оболочке", "Cylinder in a plasma sheath"),
        tr("Как плазма меняет рассеяние: три варианта сразу", "How plasma changes scattering: three variants at once"),
        tr("X-мода, холодная плазма", "X-mode, cold plasma"),
        tr("Металлический цилиндр, окружённый слоем плазмы: упрощённая модель тела в плазменной оболочке (как у "
           "гиперзвукового аппарата). Одно задание считает три варианта: пустую область (опора), голый металл и "
           "металл в плазме.",
           "A metal cylinder surrounded by a plasma layer: a simplified model of a body in a plasma sheath (as for a "
           "hypersonic vehicle). One task computes three variants: an empty domain (reference), bare metal and "
           "metal in plasma."),
        QList<Param>{numberParam(QStringLiteral("r"), tr("Радиус цилиндра", "Cylinder radius"), tr("мм", "mm"), 1,
                                 QString(), 20, 2, 500, 1),
                     numberParam(QStringLiteral("t"), tr("Толщина оболочки", "Sheath thickness"), tr("мм", "mm"), 1,
                                 QString(), 10, 1, 200, 1),
                     numberParam(QStringLiteral("fp"), tr("fp оболочки", "Sheath fp"), tr("ГГц", "GHz"), 2,
                                 QString(), 4, 0.1, 100, 0.1)}
            + bandParams(),
        buildRcsCoated);
    // mediaSample fills in the H-mode kernel for the whole family, so this X-mode entry has to
    // override it after the common construction.
    s.kernel = 1;
    return s;
}

} // namespace tpl::samples
