/*
 * Turns permittivity maps into bytes and back, and samples formulas on the same grids. A map is a
 * block of '#' text lines followed by binary records, each a value and its node index. Writing
 * asks the callback for the value at each node and stores it scaled by the node's share, while
 * formula sampling returns plain values. Reading takes two steps: readEpsHeader checks the header
 * and yields the grid, and readEpsValues needs that grid to size its result. The node limit is
 * tested before memory for the nodes is taken.
 */
#include "epsfile.h"

#include "formula.h"
#include "language.h"
#include "tplnumbers.h"

#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>

namespace tpl {

namespace {

// The reader asks only for this prefix, so a first line that ends in another version still passes;
// the writer puts out kMagic whole.
const char kPrefix[] = "#UlmixQZH_planar_DistributionDielectricPermeability_File";
const char kMagic[] = "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000";

// What the header lines say, found by key.
struct HeaderScan
{
    EpsGrid grid;
    bool stepFound = false;
    bool nXFound = false;
    bool nYFound = false;
    // Stays 8 when there is no #nAccuracy line; text that does not parse makes it 0, which
    // accuracyReadable refuses.
    int accuracy = 8;
    QString accuracyText;
};

HeaderScan scanHeader(const QByteArray &bytes)
{
    HeaderScan h;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        start = end + 1;
        // The first empty line or line without '#' ends the scan, which keeps it from running on
        // through the binary records.
        if (line.isEmpty() || !line.startsWith('#'))
            break;
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0)
            continue;
        const QByteArray key = line.left(blank);
        const QByteArray value = line.mid(blank + 1).trimmed();
        if (key == "#dDelta") {
            // Lengths are metres in the file and mm in the grid: 0.0005 is read as a step of 0.5.
            h.grid.step = value.toDouble(&h.stepFound) * 1000;
        } else if (key == "#Xmin") {
            // No found flag is kept for the origin: a missing or unparsable coordinate is simply
            // 0.
            h.grid.xmin = value.toDouble() * 1000;
        } else if (key == "#Ymin") {
            h.grid.ymin = value.toDouble() * 1000;
        } else if (key == "#nX") {
            h.grid.nX = value.toInt(&h.nXFound, 10);
        } else if (key == "#nY") {
            h.grid.nY = value.toInt(&h.nYFound, 10);
        } else if (key == "#nAccuracy") {
            bool ok = false;
            h.accuracy = value.toInt(&ok, 10);
            h.accuracyText = QString::fromLatin1(value);
            if (!ok)
                h.accuracy = 0;
        }
    }
    return h;
}

bool accuracyReadable(int accuracy)
{
    return accuracy == 4 || accuracy == 8;
}

// Steps that fit the length, rounded to the nearest whole number, plus one for the starting node.
// A length of 10 with step 3 gives round(3.33) + 1 = 4 nodes. The step must be above 0, as it is
// the divisor.
int nodeCount(double length, double step)
{
    const double n = std::round(std::fabs(length) / step) + 1;
    // Counts beyond an int are refused later by their node count.
    return n >= double(INT_MAX) ? INT_MAX : int(n);
}

void appendLine(QByteArray &out, const char *key, const QString &value)
{
    out += key;
    out += value.toLatin1();
    out += "\r\n";
}

// Shared by epsFileSize and writeEpsFile, so that the size is 0 for the same grids that give no
// bytes.
bool writable(const EpsGrid &grid)
{
    return grid.step > 0 && grid.nX > 1 && grid.nY > 1 && !epsGridTooLarge(grid);
}

constexpr int kRecordBytes = 12; // an 8-byte value and a 4-byte node index

QByteArray fileHeader(const EpsGrid &grid)
{
    QByteArray out = kMagic;
    out += "\r\n#TopologyPrimitiv RECT_STAT \r\n";
    appendLine(out, "#dDelta ", cFormat(grid.step / 1000, 'g', 6));
    appendLine(out, "#Xmin ", cFormat(grid.xmin / 1000, 'g', 6));
    appendLine(out, "#Ymin ", cFormat(grid.ymin / 1000, 'g', 6));
    appendLine(out, "#nX ", QString::number(grid.nX));
    appendLine(out, "#nY ", QString::number(grid.nY));
    // scanHeader skips this key; the reader works the count out from #nX and #nY.
    appendLine(out, "#nPoint ", QString::number(epsNodeCount(grid)));
    // The 8 has to agree with the value width in kRecordBytes, since the reader derives its record
    // width from it. #sValueFormat must stay last: readEpsValues takes the byte after its line
    // feed as the start of the records.
    out += "#nAccuracy 8\r\n#sNodeFormat NULL\r\n#sValueFormat NULL\r\n";
    return out;
}

} // namespace

std::int64_t epsNodeCount(const EpsGrid &grid)
{
    // Widened before multiplying: 100000 x 100000 nodes are 10^10, more than an int holds.
    return std::int64_t(grid.nX) * std::int64_t(grid.nY);
}

bool epsGridTooLarge(const EpsGrid &grid, QString *error)
{
    // Within the limit *error is left as it was, so callers clear an old message themselves.
    if (epsNodeCount(grid) <= kMaxEpsNodes)
        return false;
    if (error) {
        *error = tr("сетка %1 × %2 узлов больше предела в %3 узлов — такую карту не построить",
                    "the grid of %1 x %2 nodes exceeds the limit of %3 nodes - such a map "
                    "cannot be made")
                     .arg(QString::number(grid.nX), QString::number(grid.nY),
                          QString::number(kMaxEpsNodes));
    }
    return true;
}

EpsGrid epsGridFromBox(double step, double x0, double x1, double y0, double y1)
{
    EpsGrid g;
    g.step = step > 0 ? step : 1;
    // The corners may come in either order, as nodeCount drops the sign of the length: x0 = 2, x1
    // = -1 and step 1 give xmin -1 and nX 4.
    g.xmin = std::min(x0, x1);
    g.ymin = std::min(y0, y1);
    g.nX = std::max(2, nodeCount(x1 - x0, g.step));
    g.nY = std::max(2, nodeCount(y1 - y0, g.step));
    return g;
}

// The part of a grid cell that belongs to the node, as in the trapezoidal rule. On a 3 x 3 grid
// the corners add up to 1, the edges to 2 and the centre to 1, together the four cells.
double epsNodeShare(const EpsGrid &grid, int ix, int iy)
{
    const double wx = (ix == 0 || ix == grid.nX - 1) ? 0.5 : 1.0;
    const double wy = (iy == 0 || iy == grid.nY - 1) ? 0.5 : 1.0;
    return wx * wy;
}

std::int64_t epsFileSize(const EpsGrid &grid)
{
    if (!writable(grid))
        return 0;
    // The header is really built, because its length depends on how the numbers print.
    return fileHeader(grid).size() + kRecordBytes * epsNodeCount(grid);
}

QByteArray writeEpsFile(const EpsGrid &grid, const EpsValueAt &value)
{
    if (!writable(grid))
        return QByteArray();
    QByteArray out = fileHeader(grid);
    out.reserve(out.size() + kRecordBytes * epsNodeCount(grid));

    // With ix in the inner loop this runs as iy * nX + ix, the order readEpsValues fills in; the
    // node limit keeps it within 32 bits.
    std::int32_t index = 0;
    for (int iy = 0; iy < grid.nY; ++iy) {
        for (int ix = 0; ix < grid.nX; ++ix) {
            const double v = value(ix * grid.step + grid.xmin, iy * grid.step + grid.ymin);
            // Rounded after the share is applied: a value of 3 at a corner is stored as 0.75.
            const double stored = std::round(v * epsNodeShare(grid, ix, iy) * 1e12) / 1e12;
            char record[kRecordBytes];
            qToLittleEndian(stored, record);
            qToLittleEndian(index++, record + 8);
            out.append(record, sizeof record);
        }
    }
    return out;
}

QByteArray writeCentredEpsFile(const EpsValueAt &value, double step, double width, double height)
{
    // Has to come before nodeCount divides by the step; written this way it refuses NaN too.
    if (!(step > 0))
        return QByteArray();
    EpsGrid g;
    g.step = step;
    // Not raised to 2 as in epsGridFromBox: a side shorter than half a step gets one node, and
    // writeEpsFile then returns nothing.
    g.nX = nodeCount(width, step);
    g.nY = nodeCount(height, step);
    g.xmin = -width / 2;
    g.ymin = -height / 2;
    return writeEpsFile(g, value);
}

bool readEpsHeader(const QByteArray &bytes, EpsGrid *grid, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!bytes.startsWith(kPrefix))
        return fail(tr("это не файл распределения .eps", "this is not a .eps distribution file"));
    const HeaderScan h = scanHeader(bytes);
    if (!h.stepFound || !h.nXFound || !h.nYFound || !(h.grid.step > 0) || h.grid.nX <= 1
        || h.grid.nY <= 1) {
        return fail(tr("в шапке файла нет шага или размеров сетки",
                       "the file header has no grid step or grid size"));
    }
    // The kernel reads values of 4 and 8 bytes; anything else would be
    // taken apart at the wrong record width.
    if (!accuracyReadable(h.accuracy)) {
        return fail(tr("в файле значения по «%1» байт — читаются только 4 и 8",
                       "the file stores values of '%1' bytes - only 4 and 8 can be read")
                        .arg(h.accuracyText));
    }
    QString tooLarge;
    if (epsGridTooLarge(h.grid, &tooLarge))
        return fail(tooLarge);
    // Set only after all checks have passed, so a refused file leaves the caller's grid unchanged.
    if (grid)
        *grid = h.grid;
    if (error && !error->isEmpty())
        error->clear();
    return true;
}

QList<double> readEpsValues(const QByteArray &bytes, const EpsGrid &grid)
{
    const qsizetype key = bytes.indexOf("#sValueFormat");
    const qsizetype lf = key < 0 ? -1 : bytes.indexOf('\n', key);
    if (lf < 0 || grid.nX < 1 || grid.nY < 1 || epsGridTooLarge(grid))
        return {};
    // Scanned from the header again, since EpsGrid does not carry the value width.
    const int accuracy = scanHeader(bytes).accuracy;
    if (!accuracyReadable(accuracy))
        return {};
    const qsizetype count = qsizetype(epsNodeCount(grid));
    QList<double> values(count, 0.0);
    const qsizetype width = accuracy + 4;
    const char *data = bytes.constData();
    // An incomplete record at the end is ignored. The index decides where a value goes, so records
    // may come in any order; a repeated index overwrites the earlier value, and one outside the
    // grid is skipped.
    for (qsizetype at = lf + 1; at + width <= bytes.size(); at += width) {
        const double v = accuracy == 8 ? qFromLittleEndian<double>(data + at)
                                       : double(qFromLittleEndian<float>(data + at));
        const std::int32_t index = qFromLittleEndian<std::int32_t>(data + at + accuracy);
        if (index >= 0 && index < count)
            values[index] = v;
    }
    return values;
}

QList<double> sampleEpsFormula(const EpsGrid &grid, const QString &text, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QList<double>();
    };
    if (epsGridTooLarge(grid, error))
        return {};
    const Formula formula = parseFormula(text, 0);
    if (!formula.ok)
        return fail(tr("формулу не удалось разобрать", "the formula could not be parsed"));
    // Only the names in this table matter, not the zeros: x, y, r and f are allowed.
    const QStringList unknown = formula.unknownNames(pointVariables(0, 0, 0));
    if (!unknown.isEmpty()) {
        return fail(tr("в формуле есть имя, которого ядро не знает: %1",
                       "the formula contains a name the kernel does not know: %1")
                        .arg(unknown.join(QStringLiteral(", "))));
    }
    QList<double> values;
    values.reserve(qsizetype(epsNodeCount(grid)));
    for (int iy = 0; iy < grid.nY; ++iy) {
        for (int ix = 0; ix < grid.nX; ++ix) {
            const double x = ix * grid.step + grid.xmin;
            const double y = iy * grid.step + grid.ymin;
            const std::pair<bool, double> v = formula.evaluateAt(x, y);
            // One node without a finite value discards the whole sample: 1/r fails on a grid with
            // a node at the origin.
            if (!v.first || !std::isfinite(v.second)) {
                return fail(tr("в узле (%1; %2) формула не даёт числа",
                               "at node (%1; %2) the formula gives no number")
                                .arg(cFormat(x, 'g', 6), cFormat(y, 'g', 6)));
            }
            values.append(v.second);
        }
    }
    if (error && !error->isEmpty())
        error->clear();
    return values;
}

} // namespace tpl
