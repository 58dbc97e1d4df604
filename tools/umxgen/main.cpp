// umxgen: writes the reference set of task files into a folder.
#include "console.h"
#include "filesizelimit.h"
#include "sampleset.h"
#include "sampletaskwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

int main(int argc, char *argv[])
{
    RefuseWritesPastFileSizeLimit();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral(".");

    // "--help" and the like are options, not folder names: nothing is written.
    if (folder.startsWith(QLatin1Char('-'))) {
        printLine(QStringLiteral("использование: umxgen [папка]"));
        return 2;
    }

    // An empty name cannot be a folder; asking Qt would also warn on stderr.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        printLine(QStringLiteral("не удалось создать папку: ") + folder);
        return 2;
    }
    for (const SampleBuilder &build : referenceSet()) {
        if (!writeSampleTask(build(), folder))
            return 1;
    }
    printLine(QStringLiteral("готово: ") + QDir(folder).absolutePath());
    return 0;
}
