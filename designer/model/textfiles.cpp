#include "textfiles.h"

#include "cp1251.h"

#include <QFile>
#include <QSaveFile>

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // These three messages exist in Russian only.
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("не удалось открыть файл: %1").arg(file.errorString());
        return false;
    }
    if (file.write(bytes) < bytes.size()) {
        if (error)
            *error = QStringLiteral("файл записан не полностью: %1").arg(file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("не удалось сохранить файл: %1").arg(file.errorString());
        return false;
    }
    return true;
}

bool readTextFile(const QString &path, QString *text, QString *error, bool *wasUtf8)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("не удалось открыть файл: %1").arg(file.errorString());
        return false;
    }
    QString decoded = decodeText(file.readAll(), wasUtf8);
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text)
        *text = decoded;
    return true;
}

bool writeCp1251File(const QString &path, const QString &text, QString *error, bool *lossy)
{
    QString crlf = text;
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return writeCp1251FileKeepingLineEnds(path, crlf, error, lossy);
}

bool writeCp1251FileKeepingLineEnds(const QString &path, const QString &text, QString *error,
                                    bool *lossy)
{
    return writeFileBytes(path, toCp1251(text, lossy), error);
}
