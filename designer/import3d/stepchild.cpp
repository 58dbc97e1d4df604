#include "stepchild.h"

#include "language.h"
#include "modelhandoff.h"
#include "processstart.h"
#include "waveform.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

namespace import3d {

const char kStepReaderProgram[] = "umxstepread";

namespace {

// Five minutes: far more than a large assembly needs, and the user can
// cancel sooner.
int g_timeLimitMs = 5 * 60 * 1000;

const char kHandoffName[] = "model.umxmesh";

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

StepChild::StepChild(int timeLimitMs) : m_limitMs(timeLimitMs) {}

StepChild::~StepChild()
{
    if (m_pid > 0)
        EndChildProcess(DWORD(m_pid));
}

bool StepChild::start(const QString &stepPath)
{
    m_folder = std::make_unique<QTemporaryDir>();
    // Beside this program first, as it is installed; else on PATH.
    const std::string program = ResolveProgramPath(kStepReaderProgram);
    if (!m_folder->isValid()) {
        end(notStartedText(m_folder->errorString()));
        return false;
    }
    const std::vector<std::string> arguments = {
        program, QFile::encodeName(stepPath).toStdString(),
        QFile::encodeName(m_folder->filePath(QString::fromLatin1(kHandoffName))).toStdString(),
        isEnglish() ? "en" : "ru"};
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
