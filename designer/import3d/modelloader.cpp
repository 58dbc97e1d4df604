#include "modelloader.h"

#include "language.h"
#include "objreader.h"
#include "stlreader.h"
#include "textfiles.h"

#include <QFile>
#include <QFileInfo>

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

    if ((suffix == QLatin1String("step") || suffix == QLatin1String("stp")) && g_stepReader)
        return g_stepReader(path);

    LoadedModel model;
    QByteArray data;
    QString error;
    // A model cut short by a read error must not load as a smaller one.
    if (!readUserFile(path, &data, &error)) {
        model.error = tr("файл не открылся: %1", "the file could not be opened: %1").arg(error);
        return model;
    }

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
