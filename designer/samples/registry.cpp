/*
 * Builds the category and sample lists and answers look-ups by linear search over them. Both lists
 * go through perLanguage, so the pointers and references handed out stay valid until the program
 * exits. They belong to the language current at the call: after a switch the same id yields a
 * different object.
 */
#include "registry.h"

#include "antennasamples.h"
#include "language.h"
#include "lessons.h"
#include "mediasamples.h"
#include "microstripsamples.h"
#include "perlanguage.h"
#include "waveguidesamples.h"

namespace tpl::samples {

namespace {

QList<Category> buildCategories()
{
    // The first field is the id that inCategory compares exactly with Sample::category, so it
    // stays the same in both languages while the texts change.
    return {
        {QStringLiteral("waveguide"), tr("Волноводы и узлы", "Waveguides and components"),
         tr("Стандартные сечения, неоднородности, фильтры", "Standard cross-sections, discontinuities, filters")},
        {QStringLiteral("antenna"), tr("Антенны", "Antennas"),
         tr("Излучатели, рупоры, линзы, отражатели, решётки", "Radiators, horns, lenses, reflectors, arrays")},
        {QStringLiteral("microstrip"), tr("Микрополосковые", "Microstrip"),
         tr("Планарная модель: линии, шлейфы, фильтры, ответвители", "Planar model: lines, stubs, filters, couplers")},
        {QStringLiteral("media"), tr("Среды, плазма, ЭПР", "Media, plasma, RCS"),
         tr("Неоднородная eps, плазма, рассеяние на телах", "Inhomogeneous eps, plasma, scattering by bodies")},
        {QStringLiteral("lesson"), tr("Учебные задания", "Training tasks"),
         tr("Авторские задания лабораторных работ", "Author's laboratory work tasks")},
    };
}

// Each family appends its samples in the library's order.
QList<Sample> buildSamples()
{
    // The order of these calls is the order of all(), and so of the samples inside inCategory().
    QList<Sample> samples;
    addWaveguides(samples);
    addAntennas(samples);
    addMicrostrip(samples);
    addMedia(samples);
    addLessons(samples);
    return samples;
}

} // namespace

const QList<Category> &categories()
{
    // The builder is a template argument, so each builder gets its own pair of tables.
    return perLanguage<buildCategories>();
}

const QList<Sample> &all()
{
    return perLanguage<buildSamples>();
}

const Sample *find(const QString &id)
{
    for (const Sample &sample : all()) {
        if (sample.id == id)
            return &sample;
    }
    return nullptr;
}

QList<const Sample *> inCategory(const QString &categoryId)
{
    // An unknown category gives an empty list. The pointers lead into the shared table and are not
    // the caller's to delete.
    QList<const Sample *> found;
    for (const Sample &sample : all()) {
        if (sample.category == categoryId)
            found.append(&sample);
    }
    return found;
}

const VerifiedRun *verifiedEntry(const Sample &sample)
{
    for (const VerifiedRun &run : verifiedResults()) {
        if (run.id == sample.id)
            return &run;
    }
    return nullptr;
}

} // namespace tpl::samples
