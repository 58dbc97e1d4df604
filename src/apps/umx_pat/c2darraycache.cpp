// The cache that spares a large array its table when its emitter file has
// not changed: the rows file beside the emitter file and its stamp.
#include "c2darray.h"

#include "c2darrayconstants.h"
#include "filenocase.h"
#include "filetime.h"
#include "umxliberror.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace patconst;

namespace {

// Calculate appends the same ending itself when it drops a cache, so the two must change together.
std::string StampName(const std::string &rows)
{
    return rows + ".chk";
}

}  // namespace

// CheckCache compares this line as text, so a change of size, time, emitter count or frequency
// drops the cache, and so does any change to the format.
std::string c2DArray::CacheStampText() const
{
    struct stat st;
    if (stat(szInputFile.c_str(), &st) != 0)
        return std::string();
    return FormatText("UMX_PAT cache v1; size %.0f; mtime %.0f; N %d; F %.12g;", static_cast<double>(st.st_size),
                      static_cast<double>(st.st_mtime), nEmitters, dFrequency);
}

// Returns 1 only if both files open, the rows are not older than the emitter file and the stamp
// matches. An unreadable emitter file is an error; missing rows or a missing stamp only mean that
// the table must be computed.
int c2DArray::CheckCache()
{
    // One threshold for the stamp and its use: an array of exactly 400 once
    // took every later table from its first one, whatever angles were asked.
    if (!IsLargeArray() || szInputFile.empty())
        return 0;
    bool special = false;
    FILE *input = OpenInputFileNoCase(szInputFile.c_str(), "r", &special);
    if (!input) {
        SetErrorText(special ? NotRegularFileText(szInputFile.c_str())
                             : FormatText("Error when open input data file %s", szInputFile.c_str()));
        return 0;
    }
    std::fclose(input);
    FILE *rows = OpenFileNoCase(szTempFile.c_str(), "r");
    if (!rows)
        return 0;
    std::fclose(rows);
    FILETIME inputTime = {}, rowsTime = {};
    HANDLE inputHandle = CreateFile(szInputFile.c_str());
    HANDLE rowsHandle = CreateFile(szTempFile.c_str());
    const bool timed = GetFileTime(inputHandle, nullptr, nullptr, &inputTime)
                       && GetFileTime(rowsHandle, nullptr, nullptr, &rowsTime);
    CloseHandle(inputHandle);
    CloseHandle(rowsHandle);
    // A zero time counts as unknown. Equal times pass, leaving the decision to the stamp.
    if (!timed || (inputTime.dwLowDateTime == 0 && inputTime.dwHighDateTime == 0)
        || CompareFileTime(&inputTime, &rowsTime) > 0)
        return 0;
    const std::string expected = CacheStampText();
    if (expected.empty())
        return 0;
    FILE *stamp = OpenFileNoCase(StampName(szTempFile).c_str(), "r");
    if (!stamp)
        return 0;
    char line[kLineBuffer] = {};
    if (!std::fgets(line, sizeof line, stamp))
        line[0] = '\0';
    std::fclose(stamp);
    // The stamp is written with a line end, which the expected text lacks.
    line[std::strcspn(line, "\r\n")] = '\0';
    return expected == line ? 1 : 0;
}

// Takes the absolute amplitude from the second column, so CalcPattern must normalise the table
// afterwards; the third column is parsed only to check the row. Too few rows set the error, on
// which Calculate drops the cache and computes.
void c2DArray::ReadTempPattern()
{
    FILE *file = OpenFileNoCase(szTempFile.c_str(), "r");
    if (!file) {
        SetErrorText(FormatText("Error when open output data file %s", szOutputFile.c_str()));
        return;
    }
    nRows = 0;
    char line[kLineBuffer];
    while (nAngles > 0 && nRows < nAngles) {
        double angle, absolute, normalised, phase;
        if (!std::fgets(line, sizeof line, file)
            || std::sscanf(line, "%lg\t%lg\t%lg\t%lg", &angle, &absolute, &normalised, &phase) != 4) {
            SetErrorText(
                FormatText("Error when read emitter N %d from temporary data file %s", nRows + 1, szTempFile.c_str()));
            break;
        }
        // The file holds degrees, the tables radians.
        pdAngle[static_cast<size_t>(nRows)] = angle * kPi / 180;
        pdAmplitude[static_cast<size_t>(nRows)] = absolute;
        pdPhase[static_cast<size_t>(nRows)] = phase * kPi / 180;
        ++nRows;
    }
    std::fclose(file);
}

void c2DArray::WriteCache()
{
    const std::string stampName = StampName(szTempFile);
    // The old stamp goes first and the new one is written last, after the rows have been closed
    // without failure. A write broken off in between leaves rows without a stamp, which CheckCache
    // rejects.
    std::remove(stampName.c_str());
    FILE *file = OpenFileNoCase(szTempFile.c_str(), "w");
    if (!file) {
        // The cache is optional: when it cannot be opened, the array still counts as final and no
        // error is set.
        bFinal = 1;
        return;
    }
    bool written = true;
    for (int i = 0; i < nAngles && written; ++i) {
        const size_t at = static_cast<size_t>(i);
        // Multiplying by dNorm undoes the normalisation: with a norm of 10, a stored 0.5 is
        // written as 5 and 0.5.
        written = std::fprintf(file, "%lg\t%lg\t%lg\t%lg\n", pdAngle[at] / kPi * 180, pdAmplitude[at] * dNorm,
                               pdAmplitude[at], pdPhase[at] / kPi * 180)
                  >= 0;
        if (!written)
            SetErrorText(FormatText("Error when write emitter N %d to output data file %s", i + 1, szOutputFile.c_str()));
    }
    // Closing flushes the buffered rows, so a full disk may show only here.
    if (std::fclose(file) != 0 && written) {
        written = false;
        SetErrorText(FormatText("Error when write emitter N %d to output data file %s", nAngles, szOutputFile.c_str()));
    }
    if (!written)
        return;
    // A small array gets no stamp, since CheckCache refuses its rows anyway.
    if (IsLargeArray()) {
        const std::string stamp = CacheStampText();
        if (!stamp.empty()) {
            if (FILE *out = OpenFileNoCase(stampName.c_str(), "w")) {
                const bool ok = std::fprintf(out, "%s\n", stamp.c_str()) >= 0;
                // A stamp that may be incomplete is removed, which costs only a new calculation.
                if (std::fclose(out) != 0 || !ok)
                    std::remove(stampName.c_str());
            }
        }
    }
    bFinal = 1;
}

void c2DArray::WriteCacheIfDue()
{
    // Only a large array can be final, so a small one writes its rows at each call.
    if (bError || IsFinal())
        return;
    WriteCache();
}
