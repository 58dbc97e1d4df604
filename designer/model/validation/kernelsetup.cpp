#include "kernelsetup.h"

#include "checktext.h"
#include "cp1251.h"
#include "issues.h"
#include "kernelgrid.h"
#include "language.h"
#include "modelnames.h"
#include "sametask.h"
#include "shapechecks.h"
#include "sidebyside.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "taskpreprocess.h"
#include "topologywriter.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "umxblockplacement.h"
#include "umxexpression.h"
#include "umxexpressionfault.h"
#include "umxportgrid.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indan.h"
#include "umxsetupstop.h"
#include "validatorgroups.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tpl {

using check::fill;

namespace {

// The shape or port each written block number belongs to; extra blocks of
// a shape are numbered over the whole project, rotated ones as any angle
// writes them.
QHash<int, int> blockOwners(const Project &project)
{
    QHash<int, int> owners;
    const QList<QString> angles = project.isRotationSweep() ? QList<QString>{QString(), QStringLiteral("0")}
                                                            : QList<QString>{QString()};
    for (const QString &angle : angles) {
        for (const TopologyBlock &block : writeTopology(project, false, nullptr, -1, {}, angle, false))
            owners.insert(block.id, block.ownerId);
    }
    return owners;
}

void putNumber(std::string &key, double value)
{
    key.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The step's grid as its set-up reads it.
std::string gridKey(const CUmxQZH_IndanParam &param)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    std::string key;
    for (const double value : {xMin, xMax, yMin, yMax, param.GetDelta(), param.GetLongUnit(), param.GetAngleUnit()})
        putNumber(key, value);
    return key;
}

// One block as its set-up reads it, with its value or formula: its
// evaluation at the nodes is part of the outcome.
void putBlock(std::string &key, const CUmxQZH_BlockList &block)
{
    key += block.GetTypeName();
    key += block.GetMaterial() ? block.GetMaterial() : "";
    key += '\0';
    for (const double value : {double(block.GetNumber()), double(block.GetType()), block.GetX0(), block.GetY0(),
                               block.GetMin1(), block.GetMax1(), block.GetMin2(), block.GetMax2()})
        putNumber(key, value);
    for (int k = 0; k < block.GetPointCount(); ++k) {
        putNumber(key, block.GetPointsX()[k]);
        putNumber(key, block.GetPointsY()[k]);
    }
}

// A step's blocks as its set-up reads them, with its grid, as one text:
// steps that share it share every placement.
std::string geometryKey(const CUmxQZH_IndanParam &param, const CUmxQZH_BlockList *block)
{
    std::string key = gridKey(param);
    for (; block && block->GetNumber() != 0; block = block->GetNext())
        putBlock(key, *block);
    return key;
}

// Where a dielectric block's value or formula fails, looked for once for
// each expression and placement on a grid: a Check after an edit elsewhere,
// or a step of the same block in another sweep step, evaluates nothing
// again. The evaluator's angle unit and variables, which the expression may
// read, are part of it.
umxsetup::sExpressionFault expressionFault(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param)
{
    constexpr size_t kMostKept = 256;
    std::string key = gridKey(param);
    putBlock(key, block);
    putNumber(key, IsAngleUnitRadians());
    for (const char *letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
        for (const char *letter = letters; *letter; ++letter)
            putNumber(key, GetVariable(letter));
    }
    static QMutex lock;
    static std::map<std::string, umxsetup::sExpressionFault> found;
    static std::deque<std::string> order;
    {
        QMutexLocker locked(&lock);
        const auto known = found.find(key);
        if (known != found.end())
            return known->second;
    }
    const umxsetup::sExpressionFault fault = umxsetup::FirstExpressionFault(block, param);
    // A stopped search knows nothing to keep.
    if (fault.stopped || umxsetup::StopRequested())
        return fault;
    QMutexLocker locked(&lock);
    if (found.emplace(key, fault).second)
        order.push_back(key);
    while (order.size() > kMostKept) {
        found.erase(order.front());
        order.pop_front();
    }
    return fault;
}

// Where each step of the task as the Check reads it stands in the user's
// sweep, as words to follow a verb: none without variants or a rotation.
QStringList stepPlaces(const Project &project)
{
    QStringList places;
    if (project.isRotationSweep()) {
        if (project.referenceStep)
            places.append(::tr(" в опорном шаге", " in the reference step"));
        for (const double angle : project.angles) {
            places.append(fill(::tr(" при повороте на %1 град.", " at a rotation by %1 deg."),
                               {formatNumber(angle)}));
        }
    } else if (!project.variants.isEmpty()) {
        for (const Variant &variant : project.variants)
            places.append(fill(::tr(" в варианте «%1»", " in variant '%1'"), {variant.name}));
    }
    return places;
}

// Whether an error already names the shape or port by this name.
bool namedIn(const QStringList &errors, const QString &name)
{
    const QString russian = QStringLiteral("«%1»").arg(name);
    const QString english = QStringLiteral("'%1'").arg(name);
    return std::any_of(errors.cbegin(), errors.cend(), [&](const QString &e) {
        return e.contains(russian) || e.contains(english);
    });
}

// Whether some of the shape lies inside the domain along X (or Y): a wall
// or absorber there whose band the set-up finds reversed is too thin, not
// off the grid.
bool liesInDomainAlong(const Project &project, const Shape &shape, bool alongX)
{
    const Box b = shape.box();
    return alongX ? b.xTo > project.xMin && b.xFrom < project.xMax : b.yTo > project.yMin && b.yFrom < project.yMax;
}

// The placement's text of the shape; `place` names the sweep's steps it
// stops (empty without a sweep).
QString shapeError(const Project &project, const Shape &shape, int placement, const QString &place)
{
    const QString name = shapeDisplayName(shape);
    const QString delta = formatReal(project.delta);
    const bool band = (shape.material == 1 || shape.material == 2) && !check::hasPlasma(shape);
    if ((placement == umxsetup::PLACE_X_ORDER || placement == umxsetup::PLACE_Y_ORDER) && band
        && liesInDomainAlong(project, shape, placement == umxsetup::PLACE_X_ORDER))
        placement = placement == umxsetup::PLACE_X_ORDER ? umxsetup::PLACE_X_THIN : umxsetup::PLACE_Y_THIN;
    switch (placement) {
    case umxsetup::PLACE_X_ORDER:
    case umxsetup::PLACE_Y_ORDER: {
        const KernelGridSide x = kernelGridSide(project, true);
        const KernelGridSide y = kernelGridSide(project, false);
        return fill(::tr("«%1» не попадает на сетку ядра (%2...%3 × %4...%5 мм): ядро остановит шаг%6, "
                         "S-матрица шага останется нулевой. Перенесите фигуру в счётную область или "
                         "удалите её",
                         "'%1' does not reach the kernel's grid (%2...%3 x %4...%5 mm): the kernel will "
                         "stop the step%6 and its S-matrix stays zero. Move the shape into the "
                         "computational domain or delete it"),
                    {name, formatReal(x.minimum / kKernelMetresPerMm), formatReal(x.end / kKernelMetresPerMm),
                     formatReal(y.minimum / kKernelMetresPerMm), formatReal(y.end / kKernelMetresPerMm), place});
    }
    case umxsetup::PLACE_X_THIN:
    case umxsetup::PLACE_Y_THIN: {
        const bool alongX = placement == umxsetup::PLACE_X_THIN;
        return fill(::tr("«%1»: толщина по %2 мала для ядра: ядро держит магнитную стенку и "
                         "поглотитель на шаг от нижних краёв своей сетки (поглотитель — на два шага от "
                         "верхних) и требует, чтобы между их краями оставалось не меньше двух шагов "
                         "(2*DELTA = %3 мм); иначе оно остановит шаг%4. Сделайте фигуру толще внутри "
                         "области или уменьшите DELTA",
                         "'%1' is too thin along %2 for the kernel: it keeps a magnetic wall and an "
                         "absorber one step off the lower edges of its grid (an absorber two steps off "
                         "the upper ones) and needs at least two steps (2*DELTA = %3 mm) between their "
                         "edges; otherwise it stops the step%4. Make the shape thicker inside the domain "
                         "or make DELTA smaller"),
                    {name, alongX ? QStringLiteral("X") : QStringLiteral("Y"), formatReal(2 * project.delta),
                     place});
    }
    case umxsetup::PLACE_NO_NODES:
        return fill(::tr("«%1» не накрывает ни одного узла сетки ядра (DELTA %2 мм): ядро остановит "
                         "шаг%3. Увеличьте фигуру больше шага сетки, перенесите её в область или уменьшите "
                         "DELTA",
                         "'%1' covers no node of the kernel's grid (DELTA %2 mm): the kernel will stop "
                         "the step%3. Make the shape larger than a grid step, move it into the domain or "
                         "make DELTA smaller"),
                    {name, delta, place});
    case umxsetup::PLACE_BAD_POINTS:
        return fill(::tr("у «%1» меньше трёх точек контура: ядро остановит шаг%2",
                         "'%1' has fewer than three contour points: the kernel will stop the step%2"),
                    {name, place});
    case umxsetup::PLACE_TOO_MANY_NODES:
        return fill(::tr("«%1»: размер фигуры слишком велик для одного блока ядра: ядро остановит "
                         "шаг%2. Уменьшите фигуру или увеличьте DELTA",
                         "'%1' is too large for one kernel block: the kernel will stop the step%2. Make "
                         "the shape smaller or DELTA larger"),
                    {name, place});
    default:
        return fill(::tr("«%1» лежит так далеко от сетки ядра (DELTA %2 мм), что ядро не сможет "
                         "разместить эту фигуру и остановит шаг%3. Перенесите фигуру ближе к области",
                         "'%1' lies so far from the kernel's grid (DELTA %2 mm) that the kernel cannot "
                         "place it and will stop the step%3. Move the shape closer to the domain"),
                    {name, delta, place});
    }
}

// Every contour point of the shape lies beyond the grid's half-step
// margin, with room for a digital edge's overshoot of one step: the kernel
// drops them all.
bool liesWhollyOffGrid(const Project &project, const Shape &shape)
{
    const KernelGridSide x = kernelGridSide(project, true);
    const KernelGridSide y = kernelGridSide(project, false);
    const Box b = shape.box();
    const double margin = 1.5 * x.delta;
    return kernelLength(b.xFrom) > x.end + margin || kernelLength(b.xTo) < x.minimum - margin
        || kernelLength(b.yFrom) > y.end + margin || kernelLength(b.yTo) < y.minimum - margin;
}

} // namespace

namespace {

KernelSetUp readSetUp(const Project &project, const TaskFile &task, const WrittenOutSteps *steps,
                      bool placeBlocks);

// The last set-up read, with all it was read from.
struct LastSetUp
{
    Project geometry;
    bool placeBlocks = true;
    bool english = false;
    KernelSetUp setUp;
};

} // namespace

KernelSetUp kernelSetUp(const Project &project, bool placeBlocks)
{
    if (!(project.delta > 0))
        return {};
    // Placements depend on the geometry of a step, not on its frequency, its
    // texts or the port it excites: one frequency and every port's own switch
    // leave one step for each variant or rotation angle, and a task that
    // differs from the last one checked only in what the placements ignore
    // is not read again.
    Project geometry = project;
    geometry.name = QStringLiteral("check");
    geometry.description.clear();
    geometry.frequencies = project.frequencies.mid(0, 1);
    geometry.splitTasks = false;
    geometry.excitedPorts.clear();
    geometry.runTime = 1;
    geometry.signalFile = geometry.sMatrixFile = geometry.patternFile = geometry.name;
    // The written text is a pure function of the copy and the language: the
    // copy itself is the key, and an unchanged task writes nothing.
    const bool english = isEnglish();
    static QMutex lastLock;
    static std::optional<LastSetUp> last;
    {
        QMutexLocker lock(&lastLock);
        if (last && last->placeBlocks == placeBlocks && last->english == english && last->geometry == geometry)
            return last->setUp;
    }
    // Steps written out in full are left to the read, which writes each
    // where it is preprocessed.
    WrittenOutSteps steps;
    const TaskFile task = buildTaskFile(geometry, &steps);
    if (umxsetup::StopRequested())
        return {};
    const KernelSetUp setUp = readSetUp(geometry, task, task.taskText.isEmpty() ? &steps : nullptr, placeBlocks);
    // A read stopped half-way is handed back but never kept.
    if (umxsetup::StopRequested())
        return setUp;
    QMutexLocker lock(&lastLock);
    last = LastSetUp{geometry, placeBlocks, english, setUp};
    return setUp;
}

namespace {

// Calls visit(start, next, first) for every line of the text: where it
// starts, where the next one starts, and its first character after its
// blanks, as the reader looks for its keywords.
template <class Visit>
void forEachLine(const std::string &text, Visit visit)
{
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        size_t first = at;
        while (first < next && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        visit(at, next, first);
        at = next;
    }
}

// A preprocessed task cut into one task for each step: the text before the
// first step, then that step, then the end. Steps begin where the reader
// finds them, at a line that starts with #STEP after its blanks. The Check
// reads no #OUTPUT section, so a step's is cut away: steps that differ in
// their output names alone read as one. `steps` < 0 cuts every step found.
QList<std::string> splitSteps(const std::string &text, int steps)
{
    std::vector<size_t> starts;
    std::vector<std::pair<size_t, size_t>> outputs;  // each #OUTPUT ... #END_OUTPUT line
    size_t output = std::string::npos;
    forEachLine(text, [&](size_t at, size_t next, size_t first) {
        if (text.compare(first, 5, "#STEP") == 0) {
            starts.push_back(at);
            output = std::string::npos;
        } else if (text.compare(first, 11, "#END_OUTPUT") == 0) {
            if (output != std::string::npos)
                outputs.emplace_back(output, next);
            output = std::string::npos;
        } else if (text.compare(first, 7, "#OUTPUT") == 0 && !starts.empty()) {
            output = at;
        }
    });
    QList<std::string> parts;
    if (steps < 0)
        steps = static_cast<int>(std::min<size_t>(starts.size(), INT_MAX));
    if (steps < 1 || starts.size() < static_cast<size_t>(steps))
        return parts;
    const std::string head = text.substr(0, starts.front());
    auto cut = outputs.cbegin();
    for (size_t k = 0; k < static_cast<size_t>(steps); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        std::string part;
        part.reserve(head.size() + end - starts[k] + 6);
        part = head;
        size_t from = starts[k];
        for (; cut != outputs.cend() && cut->second <= end; ++cut) {
            part.append(text, from, cut->first - from);
            from = cut->second;
        }
        part.append(text, from, end - from);
        part += "\n#EOF\n";
        parts.append(std::move(part));
    }
    return parts;
}

// A step's text without the given blocks: their lines of #TOPOLOGY, from
// "BLOCK n;" to "END_B", and their "T n;" lines of #LINK_LIST, found as
// the reader finds them. The other lines stay as they are. Written over
// `kept`, whose room serves one step after another.
void withoutBlocks(const std::string &text, const QSet<int> &blocks, std::string &kept)
{
    enum class Section { Other, Topology, Links };
    Section section = Section::Other;
    bool skipping = false;
    kept.clear();
    kept.reserve(text.size());
    forEachLine(text, [&](size_t at, size_t next, size_t first) {
        const auto startsWith = [&](const char *word) { return text.compare(first, std::strlen(word), word) == 0; };
        const auto numbered = [&](size_t keyword) { return blocks.contains(std::atoi(text.c_str() + first + keyword)); };
        bool drop = false;
        if (startsWith("#TOPOLOGY")) {
            section = Section::Topology;
        } else if (startsWith("#LINK_LIST")) {
            section = Section::Links;
        } else if (startsWith("#END_TOPOLOGY") || startsWith("#END_LINK")) {
            section = Section::Other;
            skipping = false;
        } else if (section == Section::Topology && startsWith("BLOCK ")) {
            skipping = numbered(6);
            drop = skipping;
        } else if (section == Section::Topology && skipping) {
            drop = true;
            skipping = !startsWith("END_B");
        } else if (section == Section::Links && startsWith("T ")) {
            drop = numbered(2);
        }
        if (!drop)
            kept.append(text, at, next - at);
    });
}

// The loaded task's steps counted by its reader, on this thread, where the
// reader's texts go where the thread's go, while another thread cuts them
// apart: both only read the text. Fewer texts than steps where the steps
// cannot be cut apart.
QList<std::string> countAndCutSteps(CUmxQZH_Indan &whole, int &steps)
{
    QList<std::string> texts;
    runBesideThisThread([&] { texts = splitSteps(whole.GetPreprocessedText(), -1); },
                        [&] { steps = whole.RecountSteps(); });
    // More steps found than counted: the last one ends at the next found.
    if (texts.size() != steps)
        texts = splitSteps(whole.GetPreprocessedText(), steps);
    return texts;
}

// The outcomes [first, end) of an earlier step, again for this step.
void repeatOutcomes(KernelSetUp &setUp, qsizetype first, qsizetype end, int step)
{
    for (qsizetype i = first; i < end; ++i) {
        KernelBlockOutcome outcome = setUp.blocks.at(i);
        outcome.step = step;
        setUp.blocks.append(outcome);
    }
}

// Reads steps one by one into a set-up, each block placed by the kernel's
// rules. Steps of one text read the same: the first one's refusal, or its
// placements, stand for the others, which are not read again. Steps of one
// geometry share every placement.
class StepReader
{
public:
    StepReader(const std::string &taskPath, const QHash<int, int> &owners, bool placeBlocks, KernelSetUp &setUp)
        : m_taskPath(taskPath), m_owners(owners), m_placeBlocks(placeBlocks), m_setUp(setUp)
    {
    }

    // The step `step` of the task, read as the step `inText` of the text;
    // a text of more steps than one is not kept. The text is lent to the
    // kernel's reader and given back unchanged. Texts made from one text
    // (`madeFrom`, else the text itself) read the same; that text must
    // outlive this reader, which keeps it by reference: a copy of each
    // step's text costs more than reading it.
    void read(int step, std::string &text, int inText, const std::string *madeFrom = nullptr)
    {
        const std::string &same = madeFrom ? *madeFrom : text;
        const auto earlier = inText == 1 ? m_readings.find(std::string_view(same)) : m_readings.end();
        if (earlier != m_readings.end()) {
            const Reading &was = earlier->second;
            if (was.refusal >= 0) {
                KernelReadRefusal refusal = m_setUp.refusals.at(was.refusal);
                refusal.step = step;
                m_setUp.refusals.append(refusal);
            }
            repeatOutcomes(m_setUp, was.firstBlock, was.endBlock, step);
            return;
        }
        const Reading reading = readLent(step, text, inText);
        if (inText == 1)
            m_readings.emplace(std::string_view(same), reading);
    }

private:
    struct Reading
    {
        qsizetype refusal = -1;
        qsizetype firstBlock = 0;
        qsizetype endBlock = 0;
    };

    Reading readLent(int step, std::string &text, int inText)
    {
        Reading reading;
        CUmxQZH_Indan reader;
        reader.LoadPreprocessedText(m_taskPath.c_str(), std::move(text));
        // Given back on every way out, before the reader goes.
        const struct GiveBack
        {
            CUmxQZH_Indan &reader;
            std::string &text;
            ~GiveBack() { text = reader.TakePreprocessedText(); }
        } giveBack{reader, text};
        reader.SetStep(inText);
        reader.ReadParm();
        reader.ReadTopology();
        reader.ReadLinkList();
        if (reader.IsError()) {
            KernelReadRefusal refusal;
            refusal.step = step;
            refusal.block = reader.GetRefusedBlock();
            refusal.ownerId = refusal.block > 0 ? m_owners.value(refusal.block, 0) : 0;
            refusal.reason = fromCp1251(reader.GetErrorText());
            reading.refusal = m_setUp.refusals.size();
            m_setUp.refusals.append(refusal);
            return reading;
        }
        if (!m_placeBlocks)
            return reading;
        const CUmxQZH_IndanParam &param = reader.GetParam();
        const CUmxQZH_BlockList *first = reader.GetTopology().GetBlockList();
        const std::string key = geometryKey(param, first);
        const QByteArray geometry(key.data(), static_cast<qsizetype>(key.size()));
        reading.firstBlock = m_setUp.blocks.size();
        const auto same = m_seen.constFind(geometry);
        if (same != m_seen.constEnd()) {
            repeatOutcomes(m_setUp, same->first, same->second, step);
            reading.endBlock = m_setUp.blocks.size();
            return reading;
        }
        for (const CUmxQZH_BlockList *block = first; block && block->GetNumber() != 0 && !umxsetup::StopRequested();
             block = block->GetNext())
            m_setUp.blocks.append(placed(*block, param, step));
        reading.endBlock = m_setUp.blocks.size();
        m_seen.insert(geometry, {reading.firstBlock, reading.endBlock});
        return reading;
    }

    KernelBlockOutcome placed(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, int step) const
    {
        const umxsetup::sBlockPlacement placement = umxsetup::PlaceBlock(block, param);
        KernelBlockOutcome outcome;
        outcome.step = step;
        outcome.block = block.GetNumber();
        outcome.ownerId = m_owners.value(outcome.block, outcome.block);
        outcome.placement = placement.result;
        outcome.tooBig = placement.tooBig;
        outcome.dropsOutside = placement.dropsOutside;
        if (placement.result != umxsetup::PLACE_OK)
            return outcome;
        outcome.kind = QString::fromLatin1(block.GetTypeName()).trimmed();
        if (block.GetType() == CUmxQZH_BlockList::TYPE_DIELECTRIC) {
            const umxsetup::sExpressionFault fault = expressionFault(block, param);
            outcome.expression = fromCp1251(QByteArray::fromStdString(fault.expression));
            outcome.expressionError = QString::fromLatin1(fault.error.c_str());
            outcome.faultX = fault.x;
            outcome.faultY = fault.y;
        }
        return outcome;
    }

    const std::string &m_taskPath;
    const QHash<int, int> &m_owners;
    const bool m_placeBlocks;
    KernelSetUp &m_setUp;
    std::unordered_map<std::string_view, Reading> m_readings;
    QHash<QByteArray, std::pair<qsizetype, qsizetype>> m_seen;
};

// The task is read from memory, byte for byte as it will be written: no
// scratch folder, nothing on disk to fail. It is preprocessed as a whole
// (steps written out in full each on its own, to the same text) and each
// step read on its own, as the kernel finds it: every step of the Check's
// copy writes the whole #PARM, so the sections before it change nothing of
// it, and a refused step leaves the next one as it is.
//
// The blocks of a step the reader refuses are never placed: the refused
// steps are read once more without the blocks of the shapes and ports
// refused, so that the other faults of those steps are found at once; after
// that the rest is left to the kernel's own words.
KernelSetUp readSetUp(const Project &project, const TaskFile &task, const WrittenOutSteps *writtenOut,
                      bool placeBlocks)
{
    KernelSetUp setUp;
    const std::string taskPath = toCp1251(task.name + QStringLiteral(".tpl")).toStdString();
    CUmxQZH_Indan whole;
    if (!loadTaskFromMemory(whole, taskPath, task, writtenOut))
        return setUp;
    int steps = 0;
    QList<std::string> stepTexts = countAndCutSteps(whole, steps);
    if (umxsetup::StopRequested())
        return setUp;
    if (whole.IsError()) {
        KernelReadRefusal refusal;
        refusal.reason = fromCp1251(whole.GetErrorText());
        setUp.refusals.append(refusal);
        return setUp;
    }
    const QHash<int, int> owners = blockOwners(project);
    // Where the steps cannot be cut apart, each is read in the whole task
    // after every #PARM before it.
    const bool cut = stepTexts.size() == steps;
    std::string uncut = cut ? std::string() : whole.GetPreprocessedText();  // lent to each read
    StepReader reader(taskPath, owners, placeBlocks, setUp);
    for (int step = 1; step <= steps && !umxsetup::StopRequested(); ++step)
        reader.read(step, cut ? stepTexts[step - 1] : uncut, cut ? 1 : step);
    if (!cut || setUp.refusals.isEmpty() || umxsetup::StopRequested())
        return setUp;

    QSet<int> refusedOwners;
    for (const KernelReadRefusal &refusal : setUp.refusals) {
        if (refusal.ownerId > 0)
            refusedOwners.insert(refusal.ownerId);
    }
    QSet<int> refusedBlocks;
    for (auto block = owners.cbegin(); block != owners.cend(); ++block) {
        if (refusedOwners.contains(block.value()))
            refusedBlocks.insert(block.key());
    }
    if (refusedBlocks.isEmpty())
        return setUp;
    KernelSetUp again;
    std::string without;
    StepReader past(taskPath, owners, placeBlocks, again);
    for (const KernelReadRefusal &refusal : std::as_const(setUp.refusals)) {
        if (umxsetup::StopRequested())
            break;
        if (refusal.step >= 1) {
            // One text read twice without the same blocks reads the same.
            const std::string &text = stepTexts.at(refusal.step - 1);
            withoutBlocks(text, refusedBlocks, without);
            past.read(refusal.step, without, 1, &text);
        }
    }
    setUp.blocks += again.blocks;
    for (const KernelReadRefusal &refusal : again.refusals) {
        if (refusal.ownerId > 0)
            setUp.refusals.append(refusal);
    }
    return setUp;
}

// The reader's refusals as errors, each once, in the user's language with
// the reader's own words; one the other checks already name by its shape or
// port (a rectangle of no size, a rotated sector beyond 2*pi, a port off the
// domain) or, for the task as a whole, the grid checks before this one, is
// left to them.
void reportRefusals(const Project &project, const KernelSetUp &setUp, Issues &issues, const QStringList *laterErrors)
{
    if (setUp.refusals.isEmpty())
        return;
    Issues later;
    if (!laterErrors) {
        checkPorts(project, later);
        checkRotation(project, later);
    }
    const QStringList said = issues.errors + (laterErrors ? *laterErrors : later.errors);
    const bool alreadyErring = !issues.errors.isEmpty();
    const QStringList places = stepPlaces(project);
    // One error for each shape or port refused, naming every step it stops
    // and quoting the first; one for each text the task is refused with.
    const auto keyOf = [](const KernelReadRefusal &refusal) {
        return refusal.ownerId > 0 ? QString::number(refusal.ownerId) : QLatin1Char('\n') + refusal.reason;
    };
    QHash<QString, QStringList> placesOf;
    for (const KernelReadRefusal &refusal : setUp.refusals) {
        QStringList &at = placesOf[keyOf(refusal)];
        const QString place = refusal.step >= 1 && refusal.step <= places.size() ? places.at(refusal.step - 1)
                                                                                  : QString();
        if (!place.isEmpty() && !at.contains(place))
            at.append(place);
    }
    QSet<QString> reported;
    for (const KernelReadRefusal &refusal : setUp.refusals) {
        const QString key = keyOf(refusal);
        if (reported.contains(key))
            continue;
        reported.insert(key);
        // The reader quotes a task line with its line end; the error is one line.
        QString reason = refusal.reason;
        reason.remove(QLatin1Char('\r'));
        reason.remove(QLatin1Char('\n'));
        const QString place = placesOf.value(key).join(QLatin1Char(','));
        const auto shape = std::find_if(project.shapes.cbegin(), project.shapes.cend(),
                                        [&refusal](const Shape &s) { return s.id == refusal.ownerId; });
        const auto port = std::find_if(project.ports.cbegin(), project.ports.cend(),
                                       [&refusal](const Port &p) { return p.id == refusal.ownerId; });
        if (refusal.ownerId > 0 && shape != project.shapes.cend()) {
            const QString name = shapeDisplayName(*shape);
            if (namedIn(said, name))
                continue;
            issues.errors.append(fill(
                ::tr("«%1»: ядро не прочтёт блок этой фигуры%2 и на этом шаге остановит расчёт: «%3». "
                     "Проверьте координаты и размеры фигуры",
                     "'%1': the kernel cannot read the block of this shape%2 and stops the run at "
                     "that step: \"%3\". Check the shape's coordinates and sizes"),
                {name, place, reason}));
        } else if (refusal.ownerId > 0 && port != project.ports.cend()) {
            if (namedIn(said, port->name))
                continue;
            issues.errors.append(fill(
                ::tr("%1: ядро не прочтёт блок этого порта%2 и на этом шаге остановит расчёт: «%3». "
                     "Проверьте положение, апертуру и сигнал порта",
                     "%1: the kernel cannot read the block of this port%2 and stops the run at "
                     "that step: \"%3\". Check the port's position, aperture and signal"),
                {check::portNominative(*port), place, reason}));
        } else if (!alreadyErring) {
            issues.errors.append(fill(
                ::tr("ядро не прочтёт задание%1 и на этом шаге остановит расчёт: «%2»",
                     "the kernel cannot read the task%1 and stops the run at that step: \"%2\""),
                {place, reason}));
        }
    }
}

} // namespace

void checkShapesOnKernelGrid(const Project &project, Issues &issues, bool placeBlocks)
{
    checkShapesOnKernelGrid(project, issues, placeBlocks, nullptr);
}

void checkShapesOnKernelGrid(const Project &project, Issues &issues, bool placeBlocks, const QStringList *laterErrors)
{
    const KernelSetUp setUp = kernelSetUp(project, placeBlocks);
    // Each shape's first stop, and every step it stops, in step order.
    QSet<int> placed;
    QList<int> stoppedOwners;
    QHash<int, int> firstStop;
    QHash<int, QList<int>> stoppedSteps;
    for (const KernelBlockOutcome &outcome : setUp.blocks) {
        if (outcome.placement == umxsetup::PLACE_OK) {
            placed.insert(outcome.ownerId);
            continue;
        }
        if (!firstStop.contains(outcome.ownerId)) {
            firstStop.insert(outcome.ownerId, outcome.placement);
            stoppedOwners.append(outcome.ownerId);
        }
        QList<int> &steps = stoppedSteps[outcome.ownerId];
        if (!steps.contains(outcome.step))
            steps.append(outcome.step);
    }
    reportRefusals(project, setUp, issues, laterErrors);
    const QStringList places = stepPlaces(project);
    reportExpressionFaults(project, setUp, places, issues);
    QSet<int> stopped;
    for (const int owner : stoppedOwners) {
        stopped.insert(owner);
        QList<int> steps = stoppedSteps.value(owner);
        std::sort(steps.begin(), steps.end());
        QStringList at;
        for (const int step : steps) {
            if (step >= 1 && step <= places.size())
                at.append(places.at(step - 1));
        }
        for (const Shape &shape : project.shapes) {
            if (shape.id == owner) {
                issues.errors.append(shapeError(project, shape, firstStop.value(owner), at.join(QLatin1Char(','))));
                break;
            }
        }
    }
    for (const Shape &shape : project.shapes) {
        if (stopped.contains(shape.id) || !placed.contains(shape.id))
            continue;
        // Advice where the kernel runs the band: thinner than this it
        // barely absorbs.
        if ((shape.material == 1 || shape.material == 2) && !check::hasPlasma(shape) && shape.kind == 0
            && (shape.x2 - shape.x1 <= 2 * project.delta || shape.y2 - shape.y1 <= 2 * project.delta)) {
            issues.warnings.append(fill(
                ::tr("«%1»: у магнитной стенки и поглотителя обе стороны должны быть больше 2*DELTA "
                     "(%2 мм)",
                     "'%1': both sides of a magnetic wall or absorber must be greater than 2*DELTA "
                     "(%2 mm)"),
                {shapeDisplayName(shape), formatReal(2 * project.delta)}));
        }
        const bool dropsOutside = std::any_of(setUp.blocks.cbegin(), setUp.blocks.cend(),
                                              [&shape](const KernelBlockOutcome &o) {
                                                  return o.ownerId == shape.id && o.dropsOutside;
                                              });
        if (dropsOutside && liesWhollyOffGrid(project, shape)) {
            issues.warnings.append(fill(::tr("«%1» целиком вне счётной области — в расчёт не попадёт",
                                             "'%1' lies entirely outside the computational domain - "
                                             "it will not enter the computation"),
                                        {shapeDisplayName(shape)}));
        }
    }
}

} // namespace tpl
