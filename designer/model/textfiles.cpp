#include "textfiles.h"

#include "cp1251.h"
#include "savecommitfile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // Every write, the flush and the rename are checked: a full disk must
    // never leave an empty file in place of the older one.
    CSaveCommitFile file(QFile::encodeName(path).toStdString());
    // These three messages exist in Russian only.
    const auto fail = [error](const char *what) {
        if (error)
            *error = QString::fromUtf8(what) + qt_error_string(errno);
        return false;
    };
    // A rename would replace a file nobody may write; a truncating write
    // would have been refused, and so is this one. No write bit counts as
    // read-only even for root.
    struct stat target;
    if (stat(file.TargetPath().c_str(), &target) == 0 && S_ISREG(target.st_mode)
        && (access(file.TargetPath().c_str(), W_OK) != 0 || (target.st_mode & 0222) == 0)) {
        errno = EACCES;
        return fail("не удалось открыть файл: ");
    }
    if (!file.Create())
        return fail("не удалось открыть файл: ");
    // The temporary goes with `file` on every early return.
    if (!file.Write(bytes.constData(), static_cast<size_t>(bytes.size())))
        return fail("файл записан не полностью: ");
    if (!file.Commit())
        return fail("не удалось сохранить файл: ");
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
