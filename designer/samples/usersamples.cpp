/*
 * Keeps the user's samples as plain folders on disk, with no index or cache beside them, so a scan
 * always shows what the folders hold at that moment. Saving builds a complete folder under a
 * hidden temporary name and then renames it. Scanning picks one task file per folder and reads its
 * sample.json, and the resulting record is what the build step later turns into a project with its
 * companion files. Removal trusts no path as given: it compares resolved locations with the
 * resolved samples folder before deleting.
 */
#include "usersamples.h"

#include "buildkit.h"
#include "language.h"
#include "projectexport.h"
#include "taskreader.h"
#include "textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tpl::samples {

namespace {

// Counted in UTF-16 units, not bytes: 60 Cyrillic letters take 120 bytes in UTF-8. A counter such
// as " (2)" is added after the cut and may exceed this length.
constexpr int kFolderNameLength = 60;

// A pipeline part is written as "<name>_<number>.tpl".
bool isPartFile(const QString &fileName)
{
    // Matched against the name without its last suffix: "filter_2.tpl" is a part, "filter_2a.tpl"
    // is not. A whole task named "line_50.tpl" matches too, and still opens through the fallback
    // in sampleTaskFile.
    static const QRegularExpression part(QStringLiteral("_\\d+$"));
    return part.match(QFileInfo(fileName).completeBaseName()).hasMatch();
}

// The task file that opens the sample: the first whole task in name order,
// else the first part.
QString sampleTaskFile(const QDir &folder)
{
    QStringList tasks;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".tpl"), Qt::CaseInsensitive))
            tasks.append(name);
    }
    const auto whole = std::find_if(tasks.cbegin(), tasks.cend(), [](const QString &n) { return !isPartFile(n); });
    // With no .tpl file at all, value(0) gives an empty string, which scanUserSamples reads as
    // "not a sample".
    return whole != tasks.cend() ? *whole : tasks.value(0);
}

// sample.json is optional. Without it, or when it does not parse, the title stays the folder name,
// the summary stays empty and the kernel flag stays off.
UserSample readSample(const QDir &folder, const QString &taskFile)
{
    UserSample s;
    s.dir = folder.absolutePath();
    s.tplPath = folder.filePath(taskFile);
    s.title = folder.dirName();
    QByteArray json;
    if (readUserFile(folder.filePath(QStringLiteral("sample.json")), &json)) {
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        // The type check keeps the folder name when the key is missing; an empty string in the
        // file does replace it.
        const QJsonValue title = o.value(QLatin1String("title"));
        if (title.isString())
            s.title = title.toString();
        s.summary = o.value(QLatin1String("summary")).toString();
        s.xKernel = o.value(QLatin1String("kernel")).toString() == QLatin1String("X");
        s.created = QDateTime::fromString(o.value(QLatin1String("created")).toString(), Qt::ISODate);
    }
    // A missing or malformed time falls back to the task file's modification time, so the
    // newest-first sort still has a date to work with.
    if (!s.created.isValid())
        s.created = QFileInfo(s.tplPath).lastModified();
    return s;
}

QByteArray sampleJson(const QString &title, const QString &summary, const Project &project)
{
    QJsonObject o;
    o.insert(QStringLiteral("title"), title.trimmed());
    o.insert(QStringLiteral("summary"), summary.trimmed());
    o.insert(QStringLiteral("kernel"), project.kernel == 1 ? QStringLiteral("X") : QStringLiteral("H"));
    // Local time in whole seconds; readSample parses the same ISO form back.
    o.insert(QStringLiteral("created"), QDateTime::currentDateTime().toString(Qt::ISODate));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// The path as it is on disk: links resolved in the folders above it, the
// last name kept as it is.
QString resolvedLocation(const QString &path)
{
    // Cleaning drops a trailing slash and any ".." first, because fileName() would otherwise be
    // empty or name the wrong entry.
    const QFileInfo info(QDir::cleanPath(QDir(path).absolutePath()));
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QString() : QDir(parent).filePath(info.fileName());
}

// Moves the staged folder to its name, never over anything that took the
// name meanwhile; 0 or the system's error number.
int moveToFreeName(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel checks and renames in one step, so a folder created since the name was chosen
    // gives EEXIST instead of being replaced.
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only EINVAL, the answer of a file system without this flag, leads to the plain rename.
    // rename() would replace an empty folder, hence the check before it, which also asks for links
    // because exists() is false for a dangling one.
    if (errno != EINVAL)
        return errno;
    // A file system that cannot refuse the replacement itself.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// Both values go into one arg() call, so a "%2" inside the path is not taken for a placeholder.
QString folderRefusal(const QString &path, const QString &reason)
{
    return tr("%1: не удалось создать папку: %2", "%1: could not create folder: %2").arg(path, reason);
}

// A purely textual test, so both paths must already be resolved. The added slash keeps
// "/samples2/x" out of "/samples" and excludes the root itself.
bool isInside(const QString &path, const QString &root)
{
    return !path.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString userSamplesDir()
{
    const QString fromEnvironment = qEnvironmentVariable("UXDR_USER_SAMPLES");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("UMX Draft/Мои образцы"));
}

QList<UserSample> scanUserSamples()
{
    QList<UserSample> samples;
    const QDir root(userSamplesDir());
    // Hidden entries are not requested, which keeps the ".saving-" folders of unfinished saves out
    // of the list. A missing root yields an empty list.
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(name));
        const QString task = sampleTaskFile(folder);
        if (!task.isEmpty())
            samples.append(readSample(folder, task));
    }
    // Stable, so samples with equal times keep the name order of the listing.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const UserSample &a, const UserSample &b) { return a.created > b.created; });
    return samples;
}

Build buildUserSample(const UserSample &sample)
{
    Build result;
    const ReadResult read = readTaskFile(sample.tplPath, false);
    result.project = read.project;
    // The flag only switches to kernel 1; when it is off, the kernel read from the task file
    // stands.
    if (sample.xKernel)
        result.project.kernel = 1;
    result.notes = readerNotes(read);
    const QDir folder(sample.dir);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        // suffix() is the part after the last dot, without the dot, so "lens.EPS" is taken as
        // well. A file that cannot be read is left out of the companions.
        if (QFileInfo(name).suffix().compare(QLatin1String("eps"), Qt::CaseInsensitive) != 0)
            continue;
        QByteArray bytes;
        if (readUserFile(folder.filePath(name), &bytes))
            result.companions.insert(name, bytes);
    }
    result.rows.append({tr("Папка", "Folder"), sample.dir});
    result.rows += taskCountRows(result.project);
    if (sample.created.isValid())
        result.rows.append({tr("Сохранён", "Saved"), sample.created.toString(QStringLiteral("dd.MM.yyyy hh:mm"))});
    return result;
}

QString sampleFolderName(const QString &title)
{
    QString name = title.trimmed();
    for (QChar &c : name) {
        // One character replaces one, so "a/b: 3?" becomes "a_b_ 3_" and cannot address a
        // subfolder.
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // Trimmed again because the cut may end just after a blank.
    name = name.left(kFolderNameLength).trimmed();
    return name.isEmpty() ? QStringLiteral("образец") : name;
}

ExportResult saveAsSample(const QString &title, const QString &summary, const Project &project,
                          const QMap<QString, QByteArray> &companions, QString *folderOut)
{
    const QString rootPath = userSamplesDir();
    const QDir root(rootPath);
    const QString name = sampleFolderName(title);
    QString path = root.filePath(name);
    // exists() follows links, so a dangling link needs its own test to count as taken. The second
    // "filter" becomes "filter (2)".
    for (int counter = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++counter)
        path = root.filePath(QStringLiteral("%1 (%2)").arg(name).arg(counter));

    ExportResult result;
    // Everything goes into a hidden sibling first, so a failed save leaves
    // no half-written sample for the next scan.
    QDir().mkpath(rootPath);
    // Being inside the samples folder also puts it on the same file system as its final name,
    // which the rename needs. Until auto-removal is switched off, every early return deletes it.
    QTemporaryDir staging(root.filePath(QStringLiteral(".saving-XXXXXX")));
    if (!staging.isValid()) {
        result.error = folderRefusal(path, staging.errorString());
        return result;
    }
    // A refusal names the file in the sample's folder, where the user will
    // look for it, with the system's reason.
    const auto inSample = [&staging, &path](QString error) { return error.replace(staging.path(), path); };
    result = exportProject(staging.path(), project, companions);
    if (!result.ok) {
        result.error = inSample(result.error);
        return result;
    }
    const QString jsonName = QStringLiteral("sample.json");
    QString error;
    if (!writeFileBytes(QDir(staging.path()).filePath(jsonName), sampleJson(title, summary, project), &error)) {
        result.ok = false;
        result.error = inSample(error);
        return result;
    }
    if (const int failure = moveToFreeName(staging.path(), path)) {
        result.ok = false;
        result.error = folderRefusal(path, qt_error_string(failure));
        return result;
    }
    // After the rename the folder lives under its new name, so the temporary object must no longer
    // clean up.
    staging.setAutoRemove(false);
    // QTemporaryDir creates its folder for the owner alone; this gives a sample the usual 0755.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    result.files.append(jsonName);
    if (folderOut)
        *folderOut = path;
    return result;
}

bool removeUserSample(const QString &folder)
{
    const QString root = QFileInfo(userSamplesDir()).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QString location = resolvedLocation(folder);
    const QFileInfo info(location);
    // Tested before exists(), which would follow the link. The link is judged by where it lies,
    // not by what it points to.
    if (info.isSymLink())
        return isInside(location, root) && QFile::remove(location);
    // A folder that is already gone counts as removed, provided its place is inside the samples
    // folder.
    if (!info.exists())
        return isInside(location, root);
    const QString target = info.canonicalFilePath();
    return isInside(target, root) && QDir(target).removeRecursively();
}

} // namespace tpl::samples
