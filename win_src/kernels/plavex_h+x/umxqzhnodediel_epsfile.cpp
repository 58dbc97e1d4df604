// Permittivity-distribution files: a rectangle whose expression starts with
// [name] writes its values on the grid, FILE blocks read theirs.
#include "umxqzhnodediel.h"

#include "filenocase.h"
#include "savecommitfile.h"
#include "umxepsfastjob.h"
#include "umxoutputfile.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_setup.h"
#include "umxqzhnodediel_shape.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"
#include "umxsteptiming.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// WriteEpsFile puts this line at the head of a map, ReadEpsFile demands it, and the writer also
// uses it to tell whether an existing file is a map it may replace.
const char kEpsMagic[] = "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000";
// sizeof counts the closing zero, which is not part of the line in the file.
constexpr size_t kEpsMagicLength = sizeof(kEpsMagic) - 1;
constexpr int kMaxHeaderLine = 30000;
constexpr int kProgressRecords = 10000;

// Only the part after the last separator is searched for a dot, so maps.v1/glass becomes
// maps.v1/glass.eps while glass.dat stays as it is.
void AddEpsExtension(std::string &name)
{
    if (name.empty())
        return;
    const size_t slash = name.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (name.find('.', start) == std::string::npos)
        name += ".eps";
}

bool StartsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool PutRecord(FILE *file, double value, int32_t index)
{
    // The record is packed by hand to 12 bytes, value first and index after it, because a struct
    // of the two would usually be padded to 16. ReadEpsFile reads the fields in the same order,
    // and both sides use the byte order of the machine.
    unsigned char bytes[12];
    std::memcpy(bytes, &value, 8);
    std::memcpy(bytes + 8, &index, 4);
    return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

}  // namespace

// Splits [name]expression into m_sEpsFileName and the bare expression. Without a leading [ both
// fields stay as they are and no file is asked for.
void CUmxQZHNodeDiel::SplitEpsFileName(const char *folder)
{
    if (m_Status.IsError() || m_sFirstField.empty() || m_sFirstField[0] != '[')
        return;
    const size_t start = umxshape::ExpressionStart(m_sFirstField);
    if (start == std::string::npos) {
        m_Status.SetError(
            FormatText("missing ] or bad [ in expression {%s} for block %d", m_sFirstField.c_str(), m_nBlock));
        return;
    }
    // start is the first character after the bracket: for [glass]2.5 it is 7, so the name is the 5
    // characters from position 1 and 2.5 remains. The name has to be copied before the erase
    // below.
    m_sEpsFileName = m_sFirstField.substr(1, start - 2);
    m_sFirstField.erase(0, start);
    AddEpsExtension(m_sEpsFileName);
    MakeEpsFileAbsolute(folder);
}

bool CUmxQZHNodeDiel::IsEpsFileAbsolute() const
{
    // An empty name counts as absolute so that MakeEpsFileAbsolute does not turn it into a bare
    // folder. A colon anywhere is enough, which covers drive letters.
    return m_sEpsFileName.empty() || m_sEpsFileName[0] == '/' || m_sEpsFileName[0] == '\\'
        || m_sEpsFileName.find(':') != std::string::npos;
}

void CUmxQZHNodeDiel::MakeEpsFileAbsolute(const char *folder)
{
    if (!IsEpsFileAbsolute())
        m_sEpsFileName = FormatText("%s/%s", folder ? folder : "", m_sEpsFileName.c_str());
}

// Writes the map of a rectangle, one record per node and row by row, in the layout ReadEpsFile
// expects. Without a file name it returns at once with nothing written.
const CUmxLibError &CUmxQZHNodeDiel::WriteEpsFile(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                  const char *taskFolder)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    SplitEpsFileName(taskFolder);
    if (m_Status.IsError() || m_sEpsFileName.empty())
        return m_Status;
    const char *name = m_sEpsFileName.c_str();
    PutStatusMessage(FormatText("Creation of a file %s", name).c_str());

    const double delta = param.GetDelta();
    const double xMin = block->GetMin1();
    const double xMax = block->GetMax1();
    const double yMin = block->GetMin2();
    const double yMax = block->GetMax2();
    // The half rounds to the nearest whole number of steps: a quotient of 9.9999 becomes 10.4999,
    // the floor is 10, and one more makes 11 columns, both ends included.
    const double columns = (xMax - xMin) / delta + 0.5;
    // Tested while still a double, since converting a value that int cannot hold is undefined.
    if (std::fabs(columns) >= 2147483647.0) {
        m_Status.SetError(FormatText("Very big Xmax for block %d", m_nBlock));
        return m_Status;
    }
    const double rows = (yMax - yMin) / delta + 0.5;
    if (std::fabs(rows) >= 2147483647.0) {
        m_Status.SetError(FormatText("Very big Ymax for block %d", m_nBlock));
        return m_Status;
    }
    const int nX = static_cast<int>(std::floor(columns)) + 1;
    const int nY = static_cast<int>(std::floor(rows)) + 1;
    // Multiplied as doubles because the product of two valid int counts may not fit in an int. The
    // limit below also keeps every record index within the 32 bits it has in the file.
    const double points = static_cast<double>(nX) * static_cast<double>(nY);
    if (points > 2147483647.0) {
        m_Status.SetError(FormatText("Block %d is too big for eps file: %.0f nodes", m_nBlock, points));
        return m_Status;
    }
    // A task may name any path for a map it writes: a file that is there
    // and is not a map is somebody else's and stays as it is, and a device
    // or pipe is never renamed over.
    if (!MayReplaceOutputFile(name, kEpsMagic, false)) {
        m_Status.SetError(OpenFileErrorText(name, EEXIST));
        return m_Status;
    }
    // Written beside the target and renamed over it once complete, so a
    // failed or cancelled write leaves an earlier map as it was.
    CSaveCommitFile save(name);
    // errno is copied right after the call that failed, before another library call can change it.
    int error = 0;
    FILE *file = nullptr;
    // If the temporary file cannot be created, file stays null and both failures end in the branch
    // below.
    if (!save.Create())
        error = errno;
    else
        file = OpenFileRetry(save.TempPath().c_str(), "wb", &error);
    if (!file) {
        // Stopped while the file was busy, as when stopped while writing it.
        if (ReadRunFlag(m_pRun) == 0 || umxsetup::StopRequested())
            SetCancelError();
        else
            m_Status.SetError(OpenFileErrorText(name, error));
        return m_Status;
    }
    const int count = static_cast<int>(points);
    // ReadEpsFile takes these lines in this fixed order, so a line added or moved here has to
    // change there too. The 8 is the number of bytes per value, matching PutRecord.
    bool written = std::fprintf(file,
                                "%s\r\n#TopologyPrimitiv %s\r\n#dDelta %lg\r\n#Xmin %lg\r\n#Ymin %lg\r\n#nX %d\r\n"
                                "#nY %d\r\n#nPoint %d\r\n#nAccuracy %d\r\n#sNodeFormat NULL\r\n"
                                "#sValueFormat NULL\r\n",
                                kEpsMagic, m_sKind.c_str(), delta, xMin, yMin, nX, nY, count, 8)
                 > 0;
    PutStatusMessage(FormatText("%d point in file %s", count, name).c_str());

    bool evaluationFailed = false;
    double y = yMin;
    int index = 0;
    for (int row = 0; row < nY && written; ++row, y += delta) {
        // Edge rows and columns count half, so a corner gets 0.5 * 0.5 = 0.25. A map of one row or
        // one column uses 0.25 in that direction instead.
        const double rowWeight = nY == 1 ? 0.25 : (row == 0 || row == nY - 1) ? 0.5 : 1.0;
        double x = xMin;
        for (int column = 0; column < nX; ++column, x += delta, ++index) {
            const double columnWeight = nX == 1 ? 0.25 : (column == 0 || column == nX - 1) ? 0.5 : 1.0;
            double value = 0;
            if (!evaluationFailed) {
                // x and y start at the block's own minimum, without the link offset. AddEpsToNodes
                // subtracts that offset before it evaluates, so both see the same coordinates.
                value = EvalEpsPolar(param, x, y);
                evaluationFailed = m_Status.IsError();
                if (evaluationFailed)
                    value = 0;
            }
            // index runs through the rows without a gap: with 11 columns, row 2, column 3 is 25,
            // which the reader splits again by division. The value goes out already weighted, so a
            // block that reads it applies no share of its own.
            if (!PutRecord(file, value * (rowWeight * columnWeight), index)) {
                written = false;
                break;
            }
            // The file is closed before the temporary copy is discarded. An error already set is
            // kept and not replaced by the cancel.
            if (ReadRunFlag(m_pRun) == 0) {
                std::fclose(file);
                save.Discard();
                if (!m_Status.IsError())
                    SetCancelError();
                return m_Status;
            }
            if (index > 0 && index % kProgressRecords == 0)
                PutStatusData(FormatText("Save n:%d", index).c_str());
        }
    }
    // Writes are buffered, so a full disk may show only at the flush or the close; both results
    // are tested before the file may take the target's place.
    if (std::fflush(file) != 0)
        written = false;
    // Taken before fclose, which may change errno.
    error = errno;
    if (std::fclose(file) != 0)
        written = false;
    // Renaming comes last, after a complete write and a successful close.
    if (written && !save.Commit()) {
        error = errno;
        written = false;
    }
    // The message of an earlier evaluation error is kept, as it names the first cause.
    if (!written) {
        save.Discard();
        if (!m_Status.IsError())
            m_Status.SetError(OutputWriteErrorText(name, error));
        return m_Status;
    }
    PutStatusMessage(" ");
    return m_Status;
}

// Tries several spellings of the name and returns the first that opens. special tells the caller
// that something was found which is not a regular file; opened then holds its name for the
// message.
FILE *CUmxQZHNodeDiel::OpenEpsForReading(std::string &opened, const char *folder, bool &special) const
{
    special = false;
    const std::string name = m_sFirstField;
    // Only a colon in second place marks a drive here, unlike in IsEpsFileAbsolute, where one
    // anywhere will do.
    const bool relative = !(name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
    const size_t slash = name.find_last_of("/\\");
    const bool noExtension = name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos;
    const bool withFolder = folder && *folder;
    // The order matters: the name as written wins over the same name in the folder, and the .eps
    // forms are tried only when the last part of the name has no dot.
    std::vector<std::string> candidates = {name};
    if (relative && withFolder)
        candidates.push_back(FormatText("%s/%s", folder, name.c_str()));
    if (noExtension)
        candidates.push_back(name + ".eps");
    if (relative && noExtension && withFolder)
        candidates.push_back(FormatText("%s\\%s.eps", folder, name.c_str()));
    for (const std::string &candidate : candidates) {
        FILE *file = OpenInputFileNoCase(candidate.c_str(), "rb", &special);
        // A special file ends the search as well, so a later candidate is not opened in its stead.
        if (file || special) {
            opened = candidate;
            return file;
        }
    }
    return nullptr;
}

void CUmxQZHNodeDiel::ReadEpsFileTimed(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    const int64_t start = UmxMonotonicNs();
    ReadEpsFile(block, param, m_sTaskFolder.c_str());
    // Failed reads are timed too, but only successful ones are counted below.
    if (m_pEpsReadNs)
        *m_pEpsReadNs += UmxMonotonicNs() - start;
    if (!m_Status.IsError() && m_pEpsFilesRead)
        ++*m_pEpsFilesRead;
}

// Reads a map in three passes: all records from the file, a count of those inside the grid box,
// then the node list. The header replaces the block's own bounds on the way, so these may have
// changed even when the read fails later; m_Nodes changes only on success.
const CUmxLibError &CUmxQZHNodeDiel::ReadEpsFile(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                 const char *taskFolder)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    const char *name = m_sFirstField.c_str();
    PutStatusMessage(FormatText("Block %d read file %s", m_nBlock, name).c_str());
    std::string opened;
    bool special = false;
    // An empty name is not looked up and ends in the same message as a file that cannot be opened.
    FILE *file = m_sFirstField.empty() ? nullptr : OpenEpsForReading(opened, taskFolder, special);
    if (!file) {
        m_Status.SetError(special ? NotRegularFileText(opened.c_str())
                                  : FormatText("Can't open diel.data file {%s} for block %d", name, m_nBlock));
        return m_Status;
    }
    std::vector<char> line(kMaxHeaderLine + 2);
    // Closes the file and sets the error, so it may run only once and only while the file is open.
    // header and scanned call it themselves: after they fail, the caller just returns m_Status, as
    // a second call would close the file twice.
    auto fail = [&](const std::string &text) -> const CUmxLibError & {
        std::fclose(file);
        m_Status.SetError(text);
        return m_Status;
    };
    // The next header line, which must begin with key; its rest in *rest.
    auto header = [&](const char *key, const char **rest) -> int {
        if (!std::fgets(line.data(), static_cast<int>(line.size()), file)) {
            fail(FormatText("Error when read or bad diel.data file {%s} for block %d", name, m_nBlock));
            return -1;
        }
        if (!StartsWith(line.data(), key)) {
            fail(FormatText("bad {%s} in diel.data file {%s} for block %d", key, name, m_nBlock));
            return -1;
        }
        *rest = line.data() + std::strlen(key);
        return 0;
    };
    // A header line holding one value, read with format.
    auto scanned = [&](const char *key, const char *format, auto *value) -> int {
        const char *rest = nullptr;
        if (header(key, &rest) != 0)
            return -1;
        // Whatever follows the value on the line, such as the line end, is ignored.
        if (std::sscanf(rest, format, value) != 1) {
            fail(FormatText("bad {%s} in diel.data file {%s} for block %d", key, name, m_nBlock));
            return -1;
        }
        return 0;
    };
    auto number = [&](const char *key, double *value) { return scanned(key, "%lg", value); };
    auto integer = [&](const char *key, int *value) { return scanned(key, "%d", value); };

    const char *rest = nullptr;
    if (!std::fgets(line.data(), static_cast<int>(line.size()), file))
        return fail(FormatText("Error when read or bad diel.data file {%s} for block %d", name, m_nBlock));
    // Only the length of the magic is compared, so either kind of line end after it is accepted.
    if (std::strncmp(line.data(), kEpsMagic, kEpsMagicLength) != 0)
        return fail(FormatText("bad {%s} in diel.data file {%s} for block %d", kEpsMagic, name, m_nBlock));
    if (header("#TopologyPrimitiv ", &rest) != 0)
        return m_Status;
    if constexpr (umxmode::kHMode) {
        // Only plain maps: the grid has no slot for the other kinds.
        if (!StartsWith(rest, "RECT_STAT "))
            return fail(
                FormatText("bad type {%s} in diel.data file {%s} for block %d", "RECT_STAT ", name, m_nBlock));
    }
    // A block of one of the three special kinds accepts a map of its own kind or a plain one; any
    // other block accepts only the plain one.
    const char *ownKeyword = KindIs("FILE_N ") ? "RECT_STAT_N "
                           : KindIs("FILE_B ") ? "RECT_STAT_B "
                           : KindIs("FILE_Y ") ? "RECT_STAT_Y "
                                               : "RECT_STAT ";
    // The blank at the end of each keyword matters: without it RECT_STAT would also match
    // RECT_STAT_N.
    if (!StartsWith(rest, "RECT_STAT ") && !StartsWith(rest, ownKeyword)) {
        // The line end is cut off so that the message stays on one line.
        std::string held = rest;
        while (!held.empty() && (held.back() == '\n' || held.back() == '\r'))
            held.pop_back();
        return fail(FormatText("bad type of the file {%s} for block %d (%s): it holds {%s}, the block needs {%s} or "
                               "{%s}",
                               name, m_nBlock, m_sKind.c_str(), held.c_str(), ownKeyword, "RECT_STAT "));
    }
    const double D = param.GetDelta();
    double d = 0;
    if (number("#dDelta ", &d) != 0)
        return m_Status;
    // The writer prints delta with six significant digits, which can shift it by up to 5e-6 of its
    // size, so an exact match cannot be asked for. With D = 0.1, 0.1000005 passes and 0.10001 does
    // not.
    if (std::fabs((d - D) / D) > 1e-5)
        return fail(FormatText("bad {#PARAM delta = %lg} != {delta = %lg} in diel.data file {%s} for block %d", D, d,
                               name, m_nBlock));
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    // Tests the distance from the grid's origin in steps, rounded, against the largest 32-bit int.
    const auto tooBig = [&](double bound, double origin) {
        return std::fabs((bound - origin) / D + 0.5) >= 2147483647.0;
    };
    // H takes each header value into the block record, and tests each
    // bound, as soon as its line is read; X once the group is complete.
    double fileXmin = 0, fileYmin = 0;
    if (number("#Xmin ", &fileXmin) != 0)
        return m_Status;
    // xf is where the map starts on the grid once the link offset is added, and X0 is the same
    // edge cut to the box. Both are needed: records are placed from xf and tested against X0.
    const double xf = fileXmin + m_dLinkX0;
    const double X0 = std::fmax(xMin, xf);
    if constexpr (umxmode::kHMode) {
        block->SetMin1(fileXmin);
        if (tooBig(X0, xMin))
            return fail(FormatText("Very big Xmin for block %d", m_nBlock));
    }
    if (number("#Ymin ", &fileYmin) != 0)
        return m_Status;
    const double yf = fileYmin + m_dLinkY0;
    const double Y0 = std::fmax(yMin, yf);
    if constexpr (!umxmode::kHMode) {
        block->SetMin1(fileXmin);
        block->SetMin2(fileYmin);
        if (tooBig(X0, xMin))
            return fail(FormatText("Very big Xmin for block %d", m_nBlock));
    } else {
        block->SetMin2(fileYmin);
    }
    if (tooBig(Y0, yMin))
        return fail(FormatText("Very big Ymin for block %d", m_nBlock));
    int nX = 0, nY = 0, nPoint = 0, accuracy = 0;
    if (integer("#nX ", &nX) != 0)
        return m_Status;
    if (nX < 1)
        return fail(FormatText("nX = %d < 1 for block %d", nX, m_nBlock));
    if constexpr (umxmode::kHMode)
        block->SetMax1(fileXmin + (nX - 1) * D);
    if (integer("#nY ", &nY) != 0)
        return m_Status;
    if (nY < 1)
        return fail(FormatText("nY = %d < 1 for block %d", nY, m_nBlock));
    if constexpr (umxmode::kHMode)
        block->SetMax2(fileYmin + (nY - 1) * D);
    if (integer("#nPoint ", &nPoint) != 0)
        return m_Status;
    if (nPoint < 1)
        return fail(FormatText("nPoint = %d < 1 for block %d", nPoint, m_nBlock));
    if (integer("#nAccuracy ", &accuracy) != 0)
        return m_Status;
    // The number of bytes per stored value: 4 for float, 8 for double.
    if (accuracy != 4 && accuracy != 8)
        return fail(FormatText("nAccuracy = %d != 4 and != 8 for block %d", accuracy, m_nBlock));
    if constexpr (!umxmode::kHMode) {
        block->SetMax1(fileXmin + (nX - 1) * D);
        block->SetMax2(fileYmin + (nY - 1) * D);
    }
    // The two format lines are not used but have to be read, because the binary records start
    // right after them.
    for (int k = 0; k < 2; ++k) {
        if (!std::fgets(line.data(), static_cast<int>(line.size()), file))
            return fail(FormatText("Error when read or bad diel.data file {%s} for block %d", name, m_nBlock));
    }
    // The upper edge lies one step beyond the last column unless the box cuts it, so rounding
    // cannot drop that column.
    const double X1 = std::fmin(xMax, X0 + nX * D);
    const double Y1 = std::fmin(yMax, Y0 + nY * D);
    if (tooBig(X1, xMin))
        return fail(FormatText("Very big Xmax for block %d", m_nBlock));
    if (tooBig(Y1, yMin))
        return fail(FormatText("Very big Ymax for block %d", m_nBlock));
    // Catches a map that starts beyond the far edge of the box. One that ends before the near edge
    // passes here and fails below, when no record is found inside.
    if (X0 > X1)
        return fail(FormatText("Xmax < Xmin for block %d", m_nBlock));
    if (Y0 > Y1)
        return fail(FormatText("Ymax < Ymin for block %d", m_nBlock));

    PutStatusMessage(FormatText("%d point in file %s", nPoint, name).c_str());
    // The count is the file's word: the array grows with what is really
    // there instead of trusting it up front.
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    // Back to the first record, since the seek to the end was only to measure.
    std::fseek(file, here, SEEK_SET);
    const int64_t recordBytes = accuracy + 4;
    // For 1200 bytes of 12-byte records this is 101, so a header that claims two billion points
    // reserves 101 entries. If the size cannot be told, 1 is used and the array grows as it fills.
    const int64_t fits = here >= 0 && end > here ? (end - here) / recordBytes + 1 : 1;
    std::vector<sDielNode> records;
    records.reserve(static_cast<size_t>(std::min<int64_t>(nPoint, fits)));
    for (int i = 0; i < nPoint; ++i) {
        double value = 0;
        if (accuracy == 8) {
            // A file that ends before the promised number of records is an error; the part already
            // read is not used.
            if (std::fread(&value, 8, 1, file) != 1)
                return fail(FormatText("bad data array in diel.data file {%s} for block %d", name, m_nBlock));
        } else {
            float narrow = 0;
            if (std::fread(&narrow, 4, 1, file) != 1)
                return fail(FormatText("bad data array in diel.data file {%s} for block %d", name, m_nBlock));
            value = narrow;
        }
        int32_t index = 0;
        if (std::fread(&index, 4, 1, file) != 1)
            return fail(FormatText("bad data node array in diel.data file {%s} for block %d", name, m_nBlock));
        sDielNode record{};
        record.dShare = value;
        // Until the last pass this is the index within the map, not a node of the grid.
        record.nIndex = index;
        records.push_back(record);
        // fail is not used here because a cancel has its own status, so the file is closed by
        // hand.
        if (ReadRunFlag(m_pRun) == 0) {
            std::fclose(file);
            SetCancelError();
            return m_Status;
        }
        if ((i + 1) % kProgressRecords == 0)
            PutStatusData(FormatText("Read n:%.0f", static_cast<double>(i + 1)).c_str());
    }
    std::fclose(file);

    // Splits the index into column and row: with 11 columns, 25 is column 3, row 2. A negative
    // index lands left of or below the map's start and so fails the test.
    auto position = [&](int64_t k, double *x, double *y) {
        *x = xf + static_cast<double>(k % nX) * D;
        *y = yf + static_cast<double>(k / nX) * D;
        return *x >= X0 && *x <= X1 && *y >= Y0 && *y <= Y1;
    };
    // Counting first lets the node list be reserved at its final size. The file is already closed,
    // so from here on errors are set directly and not through fail.
    int64_t inside = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        double x, y;
        if (position(records[i].nIndex, &x, &y))
            ++inside;
        if (ReadRunFlag(m_pRun) == 0) {
            SetCancelError();
            return m_Status;
        }
        if ((i + 1) % kProgressRecords == 0)
            PutStatusData(
                FormatText("Load n:%.0f %.0f", static_cast<double>(inside), static_cast<double>(i + 1)).c_str());
    }
    if (inside < 1) {
        m_Status.SetError(FormatText("nNumNode < 1 for block %d", m_nBlock));
        return m_Status;
    }
    std::vector<sDielNode> nodes;
    nodes.reserve(static_cast<size_t>(inside));
    for (size_t i = 0; i < records.size(); ++i) {
        double x, y;
        if (position(records[i].nIndex, &x, &y)) {
            sDielNode node{};
            // The index is worked out anew from the position, since the map and the grid have
            // different row lengths and origins.
            node.nIndex = param.NodeAt(x, y);
            // The stored value travels in the share field, which AddEpsToNodes adds to the grid as
            // it stands.
            node.dShare = records[i].dShare;
            node.nType = m_nType;
            nodes.push_back(node);
        }
        if (ReadRunFlag(m_pRun) == 0) {
            SetCancelError();
            return m_Status;
        }
        if ((i + 1) % kProgressRecords == 0)
            PutStatusData(FormatText("Load n:%.0f %.0f", static_cast<double>(nodes.size()),
                                     static_cast<double>(i + 1))
                              .c_str());
    }
    // Swapped in only now, so that an error or a cancel in the loops above keeps the former list.
    m_Nodes.swap(nodes);
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
    PutStatusMessage(" ");
    return m_Status;
}
