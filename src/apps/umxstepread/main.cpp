// The designer's STEP reader: reads and meshes one STEP file with the
// designer's own reader and hands the bodies back through a file, so that a
// file which crashes or hangs OpenCASCADE ends only this process.
//
//   umxstepread <model.step> <handoff file> <en|ru>
//
// Exit code 0 once the handoff file is written, whatever the reader said of
// the model (its error travels in the file); 2 for a wrong command line; 3
// when the handoff file could not be written.

#include "language.h"
#include "modelhandoff.h"
#include "stepreader.h"
#include "textfiles.h"

#include <QFile>

#include <cstdio>
#include <cstring>

#ifdef UMX_SANITIZE
// A damaged file can crash the library: under the sanitizers too that crash
// must end this program by its signal, which the designer reports.
extern "C" const char *__asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
}
#endif

int main(int argc, char **argv)
{
    if (argc != 4 || (std::strcmp(argv[3], "en") != 0 && std::strcmp(argv[3], "ru") != 0)) {
        std::fprintf(stderr, "usage: %s <model.step> <handoff file> <en|ru>\n", argc > 0 ? argv[0] : "umxstepread");
        return 2;
    }
    setEnglish(std::strcmp(argv[3], "en") == 0);
    const import3d::LoadedModel model = import3d::readStepModel(QFile::decodeName(argv[1]));
    QString error;
    if (!writeFileBytes(QFile::decodeName(argv[2]), import3d::encodeModelHandoff(model), &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.toLocal8Bit().constData());
        return 3;
    }
    return 0;
}
