// What the media samples share: the channel walls, the two remarks, the
// standard the plasma samples start from and the family's order.
#include "language.h"
#include "mediasamples.h"
#include "standards.h"

namespace tpl::samples {

// Gives the media builders their common parts, so that tasks and texts of the family agree. The
// builders call the grid and wall helpers on a shared BuildState, grid first, since the walls take
// their length from the project's limits. The sample functions pass through one constructor that
// fixes the family name and the default kernel, and a final function collects their results into
// the caller's list.
void addChannelWalls(BuildState &state, double length, double yBottom, double yTop)
{
    // The middle point lies on the straight line between the ends, so it does not change the form
    // of the wall.
    addPolyline(state, tr("канал, низ", "channel, bottom"), 1,
                {{0, yBottom}, {length / 2, yBottom}, {length, yBottom}});
    addPolyline(state, tr("канал, верх", "channel, top"), 1, {{0, yTop}, {length / 2, yTop}, {length, yTop}});
}

// Places the origin at the lower left corner. The limits are stored as given, without snapping, so
// callers pass sizes already made of whole steps. Builders that read p.xMax must call this first.
void setMediaGrid(BuildState &state, double h, double xMax, double yMax)
{
    Project &p = state.project;
    p.delta = h;
    p.xMin = 0;
    p.xMax = xMax;
    p.yMin = 0;
    p.yMax = yMax;
}

// Finds the row by the start of its name rather than by a fixed index, so reordering the table
// does not change the choice. Without such a row the general default is used.
int defaultMediaStandard()
{
    const QList<WaveguideStandard> &rows = waveguideStandards();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].name.startsWith(QLatin1String("WR-284")))
            return i;
    }
    return defaultStandard();
}

// Begins with an empty line because it is appended to a sample's description as a further
// paragraph.
QString channelRemark()
{
    return tr("\n\nПлоская волна при нормальном падении моделируется каналом с магнитными стенками: однородное поле "
              "распространяется в нём в точности как плоская волна в свободном пространстве. Вход-плоская волна "
              "ядра имеет остаточное отражение около -25 дБ.",
              "\n\nA plane wave at normal incidence is modelled by a channel with magnetic walls: a uniform field "
              "propagates in it exactly as a plane wave in free space. The plane-wave port of the kernel has a "
              "residual reflection of about -25 dB.");
}

QString openSpaceRemark()
{
    return tr("\n\nОткрытое пространство — ящик с поглотителем по краям; плоская волна приходит слева. Первый "
              "вариант считает ту же сцену без объекта: его отклик вычитается, чтобы отделить рассеяние от "
              "отражений самой области.",
              "\n\nOpen space is a box with an absorber along the edges; the plane wave comes from the left. The "
              "first variant computes the same scene without the object: its response is subtracted to separate "
              "the scattering from the reflections of the domain itself.");
}

// The initialisers follow the member order of Sample, so a change there must be repeated here. The
// 0 selects the H-mode kernel; plasmaSample overwrites it afterwards.
Sample mediaSample(const QString &id, const QString &title, const QString &subtitle, const QString &source,
                   const QString &description, const QList<Param> &params, Builder builder)
{
    return {id, QStringLiteral("media"), title, subtitle, source, description, 0, params, std::move(builder)};
}

// Appends without clearing, so samples added earlier stay in front. The order of the calls is the
// order of the family in the list.
void addMedia(QList<Sample> &samples)
{
    samples.append(medSlabSample());
    samples.append(medGradSample());
    samples.append(medEpsFileSample());
    samples.append(medLuneburgSample());
    samples.append(plSlabSample());
    samples.append(plMagnetizedSample());
    samples.append(plColumnSample());
    samples.append(rcsCylinderSample());
    samples.append(rcsStripSample());
    samples.append(rcsAirfoilSample());
    samples.append(rcsCoatedSample());
}

} // namespace tpl::samples
