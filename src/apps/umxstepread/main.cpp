// The designer's STEP reader: reads and meshes one STEP file with the
// designer's own reader and hands the bodies back through a file, so that a
// file which crashes or hangs OpenCASCADE ends only this process.
//
//   umxstepread <model.step> <handoff file> <en|ru> [<time limit ms>]
//
// Exit code 0 once the handoff file is written, whatever the reader said of
// the model (its error travels in the file); 2 for a wrong command line; 3
// when the handoff file could not be written. The time limit is the
// designer's (its own by default); past the processor time a read may take
// within it the program is killed, so a read that loops never outlives a
// designer that can no longer end it. A crash leaves no core file.

#include "filesizelimit.h"
#include "language.h"
#include "modelhandoff.h"
#include "stepchild.h"
#include "stepreader.h"
#include "textfiles.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#ifdef UMX_SANITIZE
// A damaged file can crash the library: under the sanitizers too that crash
// must end this program by its signal, which the designer reports. The
// library has no frame pointers: only the slow unwinder shows its leaks'
// stacks as far as the functions the leak suppressions name.
extern "C" const char *__asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:fast_unwind_on_malloc=0";
}
#endif

namespace {

// The time limit argument in ms; false unless it is a whole positive number.
bool readTimeLimit(const char *text, int *milliseconds)
{
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0 || value > INT_MAX)
        return false;
    *milliseconds = int(value);
    return true;
}

// Soft and hard limit alike: at the limit the kernel kills at once.
bool boundProcessorTime(int timeLimitMs)
{
    const rlim_t seconds = rlim_t(import3d::stepCpuSecondsFor(timeLimitMs));
    struct rlimit limit;
    if (getrlimit(RLIMIT_CPU, &limit) == 0 && limit.rlim_max != RLIM_INFINITY && limit.rlim_max < seconds)
        return true;  // bound tighter already
    limit.rlim_cur = seconds;
    limit.rlim_max = seconds;
    return setrlimit(RLIMIT_CPU, &limit) == 0;
}

// A file that crashes the library ends this program by its signal, which
// the designer reports; a core of the library's state would only fill the
// designer's working folder, a few megabytes a crash.
void refuseCoreFiles()
{
    const struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

}  // namespace

int main(int argc, char **argv)
{
    refuseCoreFiles();
    RefuseWritesPastFileSizeLimit();
    int timeLimitMs = import3d::stepTimeLimitMs();
    if ((argc != 4 && argc != 5) || (std::strcmp(argv[3], "en") != 0 && std::strcmp(argv[3], "ru") != 0)
        || (argc == 5 && !readTimeLimit(argv[4], &timeLimitMs))) {
        std::fprintf(stderr, "usage: %s <model.step> <handoff file> <en|ru> [<time limit ms>]\n",
                     argc > 0 ? argv[0] : "umxstepread");
        return 2;
    }
    if (!boundProcessorTime(timeLimitMs))
        std::fprintf(stderr, "%s: the processor time could not be bounded: %s\n", argv[0], std::strerror(errno));
    setEnglish(std::strcmp(argv[3], "en") == 0);
    const import3d::LoadedModel model = import3d::readStepModel(QFile::decodeName(argv[1]));
    QString error;
    if (!writeFileBytes(QFile::decodeName(argv[2]), import3d::encodeModelHandoff(model), &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.toLocal8Bit().constData());
        return 3;
    }
    return 0;
}
