// A stand-in for the designer around one STEP read, for the tests of what a
// designer that is killed leaves behind:
//
//   stepchildholder hold <model.step>   starts the read, prints "started"
//                                       and waits for ever
//   stepchildholder read <model.step>   reads to the end and prints the
//                                       error, or "bodies <n>"
#include "stepchild.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "hold") != 0 && std::strcmp(argv[1], "read") != 0)) {
        std::fprintf(stderr, "usage: %s hold|read <model.step>\n", argv[0]);
        return 2;
    }
    const QString path = QFile::decodeName(argv[2]);
    if (std::strcmp(argv[1], "read") == 0) {
        const import3d::LoadedModel model = import3d::readStepInChild(path);
        if (model.error.isEmpty())
            std::printf("bodies %d\n", int(model.mesh.bodies.size()));
        else
            std::printf("%s\n", model.error.toLocal8Bit().constData());
        return 0;
    }
    import3d::StepChild child(10 * 60 * 1000);
    if (!child.start(path)) {
        std::printf("%s\n", child.result().error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("started\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
