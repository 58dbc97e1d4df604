#include "textfiles.h"

#include "cp1251.h"
#include "language.h"
#include "regularfile.h"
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
    // The path leads: a split task writes several files, and the user must
    // see which of them failed.
    const auto fail = [error, &path](const char *russian, const char *english) {
        const int code = errno;
        if (error)
            *error = tr(russian, english).arg(path, qt_error_string(code));
        return false;
    };
    const char *const notOpenedRu = "%1: не удалось открыть файл: %2";
    const char *const notOpenedEn = "%1: could not open file: %2";
    // A rename would replace a file nobody may write; a truncating write
    // would have been refused, and so is this one. No write bit counts as
    // read-only even for root.
    struct stat target;
    if (stat(file.TargetPath().c_str(), &target) == 0 && S_ISREG(target.st_mode)
        && (access(file.TargetPath().c_str(), W_OK) != 0 || (target.st_mode & 0222) == 0)) {
        errno = EACCES;
        return fail(notOpenedRu, notOpenedEn);
    }
    if (!file.Create())
        return fail(notOpenedRu, notOpenedEn);
    // The temporary goes with `file` on every early return.
    if (!file.Write(bytes.constData(), static_cast<size_t>(bytes.size())))
        return fail("%1: файл записан не полностью: %2", "%1: file written incompletely: %2");
    if (!file.Commit())
        return fail("%1: не удалось сохранить файл: %2", "%1: could not save file: %2");
    return true;
}

QString notRegularFileText(const QString &path)
{
    return tr("%1: это не обычный файл", "%1: not a regular file").arg(path);
}

bool readUserFile(const QString &path, QByteArray *bytes, QString *reason)
{
    RegularFileFailure failure;
    if (ReadRegularFile(path, bytes, &failure))
        return true;
    if (reason)
        *reason = failure.notRegular ? notRegularFileText(path) : qt_error_string(failure.error);
    return false;
}

bool readTextFile(const QString &path, QString *text, QString *error, bool *wasUtf8)
{
    QByteArray bytes;
    QString reason;
    if (!readUserFile(path, &bytes, &reason)) {
        if (error)
            *error = tr("не удалось открыть файл: %1", "could not open file: %1").arg(reason);
        return false;
    }
    QString decoded = decodeText(bytes, wasUtf8);
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text)
        *text = decoded;
    return true;
}

QByteArray cp1251FileBytes(const QString &text, bool *lossy)
{
    // Every line end becomes CR LF, one already CR LF stays so; in one pass
    // over the bytes, with no wide copy: a task text runs to tens of
    // megabytes. CR and LF are one byte each, and no other character becomes
    // either, so the bytes tell the line ends as the characters do.
    const QByteArray bytes = toCp1251(text, lossy);
    QByteArray crlf(bytes.size() + bytes.count('\n'), Qt::Uninitialized);
    char *out = crlf.data();
    char previous = 0;
    for (const char c : bytes) {
        if (c == '\n' && previous != '\r')
            *out++ = '\r';
        *out++ = c;
        previous = c;
    }
    crlf.truncate(out - crlf.constData());
    return crlf;
}

bool writeCp1251File(const QString &path, const QString &text, QString *error, bool *lossy)
{
    return writeFileBytes(path, cp1251FileBytes(text, lossy), error);
}

bool writeCp1251FileKeepingLineEnds(const QString &path, const QString &text, QString *error,
                                    bool *lossy)
{
    return writeFileBytes(path, toCp1251(text, lossy), error);
}
