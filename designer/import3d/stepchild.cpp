#include "stepchild.h"

#include "language.h"
#include "modelhandoff.h"
#include "processstart.h"
#include "waveform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace import3d {

const char kStepReaderProgram[] = "umxstepread";

namespace {

// Five minutes: far more than a large assembly needs, and the user can
// cancel sooner.
int g_timeLimitMs = 5 * 60 * 1000;

const char kHandoffName[] = "model.umxmesh";

// umxstep-<pid>-<start>-XXXXXX in the temporary folder: the designer's
// process id and its start time, so that a later process given the same id
// does not keep a dead one's folder.
const char kFolderPrefix[] = "umxstep-";

// The start time of a running process (clock ticks since boot) as /proc
// gives it; empty when there is no such process or it has ended.
QByteArray processStart(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray stat = file.read(4096);
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return QByteArray();
    // After the name: state, then field 22 of the line is the 20th.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return QByteArray();
    return fields.at(19);
}

QString ownFolderTemplate()
{
    const qint64 pid = qint64(getpid());
    return QDir(QDir::tempPath())
        .filePath(QLatin1String(kFolderPrefix) + QString::number(pid) + QLatin1Char('-')
                  + QString::fromLatin1(processStart(pid)) + QLatin1String("-XXXXXX"));
}

// Whether the designer that made the folder has ended; false for a name of
// another form or when it cannot be told.
bool ownerEnded(const QString &name)
{
    const QStringList parts = name.mid(qsizetype(sizeof kFolderPrefix) - 1).split(QLatin1Char('-'));
    bool number = false;
    const qint64 pid = parts.value(0).toLongLong(&number);
    if (!name.startsWith(QLatin1String(kFolderPrefix)) || parts.size() != 3 || !number || pid <= 0
        || parts.at(1).isEmpty())
        return false;
    if (!QFileInfo(QStringLiteral("/proc/self/stat")).exists())
        return false;
    return processStart(pid) != parts.at(1).toLatin1();
}

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

QString damagedText()
{
    return tr("Файл STEP не удалось прочитать: он повреждён", "The STEP file could not be read: it is damaged");
}

QString notStartedText(const QString &why)
{
    return tr("Программа чтения STEP не запустилась: %1", "The STEP reader could not be started: %1").arg(why);
}

QString noModelText()
{
    return tr("Программа чтения STEP не передала модель", "The STEP reader handed over no model");
}

} // namespace

int stepTimeLimitMs()
{
    return g_timeLimitMs;
}

void setStepTimeLimitMs(int milliseconds)
{
    g_timeLimitMs = milliseconds;
}

QString stepTimeLimitText(int limitMs)
{
    const QString limit = limitMs >= 60000 && limitMs % 60000 == 0
        ? tpl::pluralText(limitMs / 60000, tr("минуты", "minute"), tr("минут", "minutes"),
                          tr("минут", "minutes"))
        : tpl::pluralText(std::max(1, (limitMs + 999) / 1000), tr("секунды", "second"),
                          tr("секунд", "seconds"), tr("секунд", "seconds"));
    return tr("Чтение файла STEP шло дольше %1 и было остановлено",
              "Reading of the STEP file took longer than %1 and was stopped")
        .arg(limit);
}

qint64 stepCpuSecondsFor(int timeLimitMs)
{
    // The mesher works on every processor it may use, so a good read takes
    // up to that many times its time in processor time.
    const qint64 seconds = (qint64(std::max(timeLimitMs, 0)) + 999) / 1000;
    return seconds * usableProcessors() + 1;
}

void removeAbandonedStepFolders()
{
    const QDir temp(QDir::tempPath());
    const QFileInfoList folders = temp.entryInfoList({QLatin1String(kFolderPrefix) + QLatin1Char('*')},
                                                     QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        // Only our own user's, and only when its designer is gone: a live
        // one may still be reading.
        if (folder.ownerId() == getuid() && ownerEnded(folder.fileName()))
            QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

StepChild::StepChild(int timeLimitMs) : m_limitMs(timeLimitMs) {}

StepChild::~StepChild()
{
    if (m_pid > 0)
        EndChildProcess(DWORD(m_pid));
}

bool StepChild::start(const QString &stepPath)
{
    removeAbandonedStepFolders();
    m_folder = std::make_unique<QTemporaryDir>(ownFolderTemplate());
    // Beside this program first, as it is installed; else on PATH.
    const std::string program = ResolveProgramPath(kStepReaderProgram);
    if (!m_folder->isValid()) {
        end(notStartedText(m_folder->errorString()));
        return false;
    }
    const std::vector<std::string> arguments = {
        program, QFile::encodeName(stepPath).toStdString(),
        QFile::encodeName(m_folder->filePath(QString::fromLatin1(kHandoffName))).toStdString(),
        isEnglish() ? "en" : "ru", std::to_string(m_limitMs)};
    PROCESS_INFORMATION started{};
    m_clock.start();
    if (!CreateChildProcess(arguments, nullptr, &started)) {
        end(notStartedText(QFile::decodeName(program.c_str())));
        return false;
    }
    m_pid = qint64(started.dwProcessId);
    return true;
}

bool StepChild::finished()
{
    if (m_done)
        return true;
    int code = 0;
    switch (PollChildProcess(DWORD(m_pid), &code)) {
    case ChildProcessState::Running:
        if (m_clock.elapsed() <= m_limitMs)
            return false;
        // Past the limit it is taken for a loop in the library.
        EndChildProcess(DWORD(m_pid));
        m_pid = 0;
        end(stepTimeLimitText(m_limitMs));
        return true;
    case ChildProcessState::Exited:
        m_pid = 0;
        if (code == 0)
            takeHandoff();
        else
            end(noModelText());
        return true;
    case ChildProcessState::Killed:
    case ChildProcessState::Unknown:
        m_pid = 0;
        end(damagedText());
        return true;
    }
    return true;
}

void StepChild::cancel()
{
    if (m_done)
        return;
    if (m_pid > 0)
        EndChildProcess(DWORD(m_pid));
    m_pid = 0;
    end(tr("Чтение файла STEP прервано", "Reading of the STEP file was cancelled"));
}

void StepChild::end(const QString &error)
{
    m_result = LoadedModel();
    m_result.error = error;
    m_done = true;
    m_folder.reset();
}

void StepChild::takeHandoff()
{
    QFile file(m_folder->filePath(QString::fromLatin1(kHandoffName)));
    LoadedModel model;
    // Our own file in our own folder, yet read no further than it is long.
    bool whole = QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly);
    if (whole) {
        const qint64 size = file.size();
        const QByteArray bytes = file.read(size);
        whole = bytes.size() == size && decodeModelHandoff(bytes, &model);
    }
    if (!whole) {
        end(noModelText());
        return;
    }
    m_result = std::move(model);
    m_done = true;
    m_folder.reset();
}

LoadedModel readStepInChild(const QString &stepPath)
{
    StepChild child;
    if (child.start(stepPath)) {
        while (!child.finished())
            QThread::msleep(10);
    }
    return child.result();
}

} // namespace import3d
