/*
 * Turns a fixed table of lessons into library samples whose tasks are read from files embedded as
 * resources. addLessons() registers the resources, picks the texts for the current language and
 * gives each sample a builder. That builder calls buildLesson() later, which decodes and parses
 * the file, takes its description from the author's comments and may move the radiation pattern
 * window. Problems and changes are reported as notes in the returned build.
 */
#include "lessons.h"

#include "buildkit.h"
#include "cp1251.h"
#include "language.h"
#include "taskreader.h"

#include <QFile>
#include <QLocale>

// Outside any namespace, as the resource initialisers are.
static void registerLessonFiles()
{
    // When the resources are linked from a static library, the linker may drop them unless this
    // call refers to them; opening a lesson would then fail.
    Q_INIT_RESOURCE(umx_lessons);
}

namespace tpl::samples {

namespace {

// Counts only the lines that are kept; blank comments and ruled lines do not use it up.
constexpr int kDescriptionLines = 12;

// Each row gives the id, the resource file, the kernel (1 for X-mode), then title, subtitle and
// description, each in Russian before English. The file must exist under :/lessons/, and the id
// becomes the sample's id, by which it is looked up, so it has to be unique.
const QList<Lesson> kLessons = {
    {"les_lr1_wg", "LR1_wg.tpl", 0, "ЛР1: волновод с диэлектрической вставкой", "Lab 1: waveguide with a dielectric insert",
     "Свип по частоте, WR-229, вставка eps = 2", "Frequency sweep, WR-229, insert eps = 2",
     "Лабораторная работа 1. Прямоугольный волновод R40 / WR-229 с диэлектрической вставкой, свип 3.3-4.9 ГГц. "
     "Порт 1 активный, порт 2 пассивный; поле и топология выгружаются только на первом шаге.",
     "Laboratory work 1. Rectangular waveguide R40 / WR-229 with a dielectric insert, sweep 3.3-4.9 GHz. Port 1 is "
     "active, port 2 is passive; fields and topology are exported only at the first step."},
    {"les_lr1_horn", "LR1_rupor.tpl", 0, "ЛР1: рупор", "Lab 1: horn", "Рупор в открытом пространстве, H-мода",
     "Horn in open space, H-mode",
     "Лабораторная работа 1. Подводящий волновод плавно расширяется в раскрыв; за раскрывом открытая область, "
     "ограниченная поглотителем. Диаграмма направленности пишется для UMX_PAT.",
     "Laboratory work 1. The feed waveguide smoothly flares into the aperture; beyond the flare there is an open "
     "region bounded by an absorber. The radiation pattern is written for UMX_PAT."},
    {"les_lr2_plasma", "LR2_plasma.tpl", 1, "ЛР2: замагниченная плазма", "Lab 2: magnetized plasma",
     "Квадрат плазмы с подмагничиванием в волноводе", "Square of magnetized plasma in a waveguide",
     "Лабораторная работа 2. Маленький квадрат плазмы в центре волновода вместе с магнитным полем в той же "
     "области, то есть гиротропная среда. Считается ядром X-моды.",
     "Laboratory work 2. A small square of plasma in the center of the waveguide together with a magnetic field in "
     "the same region, i.e. a gyrotropic medium. Computed by the X-mode kernel."},
    {"les_lr2_horn", "LR2_rupor.tpl", 1, "ЛР2: рупор, X-мода", "Lab 2: horn, X-mode",
     "Тот же рупор, посчитанный X-модой", "The same horn computed in X-mode",
     "Лабораторная работа 2. Тот же рупор, что в ЛР1, но для ядра X-моды: поле E лежит в плоскости рисунка. "
     "Сравните диаграммы направленности двух мод.",
     "Laboratory work 2. The same horn as in Lab 1, but for the X-mode kernel: the E field lies in the plane of the "
     "drawing. Compare the radiation patterns of the two modes."},
    {"les_demo_h", "demo_h.tpl", 0, "Демо: плоский волновод (H)", "Demo: parallel-plate waveguide (H)",
     "Короткий учебный пример из поставки ядра", "Short training example shipped with the kernel",
     "Самодостаточный учебный пример из поставки UMX Suite: канал из двух металлических полос, порт слева, "
     "поглотитель по краям. Сетка маленькая, поэтому считается быстро.",
     "Self-contained training example shipped with UMX Suite: a channel of two metal strips, a port on the left, an "
     "absorber along the edges. Small grid, so it computes quickly."},
    {"les_demo_x", "demo_x.tpl", 1, "Демо: плоский волновод (X)", "Demo: parallel-plate waveguide (X)",
     "Тот же пример для ядра X-моды", "The same example for the X-mode kernel",
     "Учебный пример из поставки UMX Suite для ядра X-моды. Формат файла и заголовок #UMX_QZ_H у обеих мод "
     "одинаковы; отдельного #UMX_QZ_X не существует.",
     "Training example shipped with UMX Suite for the X-mode kernel. The file format and the #UMX_QZ_H header are "
     "the same for both modes; a separate #UMX_QZ_X does not exist."},
    {"les_horn_demo", "horn_demo.tpl", 0, "Планарный рупор с рамкой поглотителя", "Planar horn with an absorber frame",
     "Демо-задание пакета: излучающий рупор в открытой области", "Package demo task: a radiating horn in an open region",
     "Задание из демонстрационного набора UMX Suite: подводящий канал плавно расширяется в раскрыв и излучает в "
     "пространство, ограниченное рамкой поглотителя. Отрезки стенок записаны с повторённой вершиной; программа "
     "читает это без проблем.",
     "Task from the UMX Suite demo set: the feed channel smoothly flares into the aperture and radiates into the "
     "space bounded by an absorber frame. Wall segments are written with a repeated vertex; the program reads this "
     "without issues."},
};

// Gives the fewest digits that read back as the same double, so 3.3 prints as 3.3 without a tail
// of rounding digits.
QString shortest(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// A window the kernel would never close is moved to the last quarter of
// the run, shortened to whole periods.
void repairPatternWindow(Project &p, QStringList &notes)
{
    if (!p.patternOn || p.patternWindowFits(p.patternFrom, p.patternTo))
        return;
    // A run of 20 ns puts the start at 15 ns, and fitPatternWindow() then picks the end.
    const double lo = 0.75 * p.runTime;
    const double hi = p.fitPatternWindow(lo, p.runTime);
    // Written as a negation so that a NaN also leaves here. The author's window then stays as it
    // was and no note is added.
    if (!(hi > lo))
        return;
    // The note quotes the old window, so it has to be composed before the two fields are
    // overwritten.
    notes.append(tr("Окно диаграммы направленности автора (%1...%2 нс) ядро не закрыло бы: счёт идёт до %3 нс. Окно "
                    "перенесено на %4...%5 нс.",
                    "The kernel would not close the author's radiation pattern window (%1...%2 ns): the run lasts "
                    "until %3 ns. The window has been moved to %4...%5 ns.")
                     .arg(shortest(p.patternFrom), shortest(p.patternTo), shortest(p.runTime), shortest(lo),
                          shortest(hi)));
    p.patternFrom = lo;
    p.patternTo = hi;
}

} // namespace

// The reference stays valid until the program ends. The table is filled during static
// initialisation, so an initialiser in another source file cannot rely on it.
const QList<Lesson> &lessonTable()
{
    return kLessons;
}

void addLessons(QList<Sample> &samples)
{
    registerLessonFiles();
    // The language is read once per call, and samples already appended keep their texts. After a
    // language switch the list has to be built again.
    const bool english = isEnglish();
    for (const Lesson &lesson : kLessons) {
        Sample s;
        s.id = QString::fromLatin1(lesson.id);
        s.category = QStringLiteral("lesson");
        s.title = QString::fromUtf8(english ? lesson.titleEn : lesson.titleRu);
        s.subtitle = QString::fromUtf8(english ? lesson.subtitleEn : lesson.subtitleRu);
        s.description = QString::fromUtf8(english ? lesson.descriptionEn : lesson.descriptionRu);
        s.source = QStringLiteral("UMX Suite, samples/") + QLatin1String(lesson.file);
        s.kernel = lesson.kernel;
        // Captures a copy of the table row, so the builder does not depend on the loop's
        // reference. The values are ignored because a lesson has no parameters to apply, and each
        // call reads the file afresh.
        s.builder = [lesson](const Values &) { return buildLesson(lesson); };
        samples.append(s);
    }
}

// Collects the comment lines at the head of a task, up to the first # line that is not the
// #UMX_QZ_H header. A header followed by "! ====", "! Planar horn", "!" and another # line gives
// just "Planar horn". Lines that are neither comments nor # lines are passed over.
QString lessonDescription(const QString &text)
{
    QStringList taken;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(QLatin1String("#UMX_QZ_H")))
                continue;
            break;
        }
        if (!line.startsWith(QLatin1Char('!')))
            continue;
        const QString comment = line.mid(1).trimmed();
        // Tested after the mark and the spaces are removed, so "!----" and "! ----" are both
        // skipped. Four signs are needed: a comment starting with three dashes is kept.
        if (comment.isEmpty() || comment.startsWith(QLatin1String("====")) || comment.startsWith(QLatin1String("----")))
            continue;
        taken.append(comment);
        if (taken.size() == kDescriptionLines)
            break;
    }
    return taken.join(QLatin1Char('\n'));
}

// Reads the embedded file through the task parser and returns the project with its datasheet rows
// and notes. It relies on the resources that addLessons() registers.
Build buildLesson(const Lesson &lesson)
{
    Build result;
    const QString file = QLatin1String(lesson.file);
    QFile resource(QStringLiteral(":/lessons/") + file);
    // On failure the caller still gets a build, with a default project, no rows and this one note.
    if (!resource.open(QIODevice::ReadOnly)) {
        result.notes.append(tr("Не удалось прочитать встроенное задание %1", "Could not read the built-in task %1")
                                .arg(file));
        return result;
    }
    const QString text = decodeText(resource.readAll());
    const ReadResult read = parseTaskText(text, QString(), false);
    Project &p = result.project;
    // The whole project is copied first, since a later copy would wipe the name, kernel and
    // description set below. p refers into the result, so those edits need no copying back.
    p = read.project;
    // Takes the part before the first dot: LR1_wg.tpl gives LR1_wg.
    p.name = file.section(QLatin1Char('.'), 0, 0);
    // Comes from the table because the file header is the same for both modes and cannot tell them
    // apart.
    p.kernel = lesson.kernel;
    p.description = lessonDescription(text);
    result.rows = taskCountRows(p);
    result.notes.append(tr("Авторское задание прочитано так же, как «Открыть готовое». Сохранив его, вы получите то "
                           "же задание, записанное генератором: макросы-константы автора раскроются в числа.",
                           "The author's task was read the same way as by \"Open existing\". If you save it, you will "
                           "get the same task written by the generator: the author's constant macros will be "
                           "expanded into numbers."));
    // A lesson that does not read says so, as a user sample does.
    result.notes += readerNotes(read);
    // Runs after the reader's notes are added, so a note about a moved window comes last.
    repairPatternWindow(p, result.notes);
    return result;
}

} // namespace tpl::samples
