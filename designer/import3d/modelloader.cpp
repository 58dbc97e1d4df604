#include "modelloader.h"

#include "language.h"
#include "objreader.h"
#include "regularfile.h"
#include "stlreader.h"
#include "textfiles.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace import3d {

namespace {
StepReader g_stepReader = nullptr;
}

void registerStepReader(StepReader reader)
{
    g_stepReader = reader;
}

bool stepImportAvailable()
{
    return g_stepReader != nullptr;
}

QString modelFileFilter()
{
    if (stepImportAvailable())
        return tr("3D-модели (*.stl *.obj *.step *.stp);;STL (*.stl);;OBJ (*.obj);;"
                  "STEP (*.step *.stp);;Все файлы (*)",
                  "3D models (*.stl *.obj *.step *.stp);;STL (*.stl);;OBJ (*.obj);;"
                  "STEP (*.step *.stp);;All files (*)");
    return tr("3D-модели (*.stl *.obj);;STL (*.stl);;OBJ (*.obj);;Все файлы (*)",
              "3D models (*.stl *.obj);;STL (*.stl);;OBJ (*.obj);;All files (*)");
}

LoadedModel loadModelFile(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QString baseName = info.completeBaseName();

    LoadedModel model;
    const auto notOpened = [&model](const QString &why) {
        model.error = tr("файл не открылся: %1", "the file could not be opened: %1").arg(why);
        return model;
    };

    if ((suffix == QLatin1String("step") || suffix == QLatin1String("stp")) && g_stepReader) {
        // The reader program opens the file itself: a FIFO or a device is
        // refused here rather than left to use up its whole time limit.
        // A missing or unreadable file the reader reports in its own words.
        RegularFileFailure failure;
        const int fd = OpenRegularFileDescriptor(QFile::encodeName(path).constData(), nullptr, &failure);
        if (fd >= 0)
            close(fd);
        else if (failure.notRegular)
            return notOpened(notRegularFileText(path));
        return g_stepReader(path);
    }

    QByteArray data;
    QString error;
    // A model cut short by a read error must not load as a smaller one.
    if (!readUserFile(path, &data, &error))
        return notOpened(error);

    if (suffix == QLatin1String("stl"))
        return readStl(data, baseName);
    if (suffix == QLatin1String("obj"))
        return readObj(data, baseName, info.absolutePath());

    const QString stepAddition = stepImportAvailable() ? tr(" или STEP", " or STEP") : QString();
    model.error = tr("формат .%1 не поддерживается: нужен STL, OBJ%2",
                     "format .%1 is not supported: STL, OBJ%2 is required")
                      .arg(suffix, stepAddition);
    return model;
}

} // namespace import3d
