/*
 * Keeps the choice between processor and card in an INI file and turns it into the UMX_GPU
 * variable. A check result enters a Settings record through recordCheck, reaches the file through
 * saveSettings, and is read back by applyMode and statusText. Command-line switches outrank the
 * variable the process started with, which outranks the file. The file is read afresh on each use,
 * so unsaved changes to a record have no effect on the mode.
 */
#include "umxcompute.h"
#include "umxinventory.h"

#include "umxcomputeswitches.h"
#include "umxi18n.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <string>

namespace umxcompute {

namespace {

sComputeSwitches scanArguments(const QStringList& arguments)
{
    // The solver scans the process command line; joining the list the same
    // way keeps both sides on one recogniser.
    std::string raw;
    // Each argument ends in a NUL, so one that contains spaces stays whole until JoinCommandLine
    // handles it.
    for (const QString& argument : arguments) {
        raw += argument.toLocal8Bit().toStdString();
        raw += '\0';
    }
    return ScanComputeSwitches(JoinCommandLine(raw).c_str());
}

QString cpuText()
{
    return umxi18n::tr("Расчёт: CPU", "Compute: CPU");
}

} // namespace

QString settingsPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("UMX_Suite_Qt/Compute.ini"));
}

Settings loadSettings()
{
    Settings s;
    QSettings store(settingsPath(), QSettings::IniFormat);
    s.useGpu = store.value(QStringLiteral("Compute/UseGpu"), false).toBool();
    s.device = store.value(QStringLiteral("Compute/Device"), 0).toInt();
    // A negative number in a hand-edited file falls back to card 0, which keeps the field's rule
    // that it is never negative.
    if (s.device < 0)
        s.device = 0;
    // Tells a stored card 0 from the default 0, which look the same in device.
    s.deviceSaved = store.contains(QStringLiteral("Compute/Device"));
    s.lastName = store.value(QStringLiteral("LastCheck/Name")).toString();
    s.lastDriver = store.value(QStringLiteral("LastCheck/Driver")).toString();
    s.lastDate = QDateTime::fromString(store.value(QStringLiteral("LastCheck/Date")).toString(), Qt::ISODate);
    s.lastOk = store.value(QStringLiteral("LastCheck/Ok"), false).toBool();
    return s;
}

// deviceSaved is not written, but since Compute/Device always is, the next loadSettings reports it
// as true.
bool saveSettings(const Settings& settings)
{
    const QString path = settingsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings store(path, QSettings::IniFormat);
    store.setValue(QStringLiteral("Compute/UseGpu"), settings.useGpu);
    store.setValue(QStringLiteral("Compute/Device"), settings.device);
    store.setValue(QStringLiteral("LastCheck/Name"), settings.lastName);
    store.setValue(QStringLiteral("LastCheck/Driver"), settings.lastDriver);
    store.setValue(QStringLiteral("LastCheck/Date"),
                   settings.lastDate.isValid() ? settings.lastDate.toString(Qt::ISODate) : QString());
    store.setValue(QStringLiteral("LastCheck/Ok"), settings.lastOk);
    // QSettings may delay writing; sync forces it now, so that the status below also covers a
    // failed write.
    store.sync();
    return store.status() == QSettings::NoError;
}

// The name is matched without regard to case, and a name other than CPU or GPU gives false.
bool hasSwitch(const QStringList& arguments, const QString& name)
{
    const sComputeSwitches found = scanArguments(arguments);
    if (name.compare(QLatin1String("CPU"), Qt::CaseInsensitive) == 0)
        return found.bCpu;
    if (name.compare(QLatin1String("GPU"), Qt::CaseInsensitive) == 0)
        return found.bGpu;
    return false;
}

void applyMode(const QStringList& arguments)
{
    // Captured once, on the first call, before this function changes the variable. Otherwise a
    // second call would take the card set by the first for a value inherited from outside, and a
    // later switch to the processor in the settings would be ignored.
    static const std::string startValue = [] {
        const char* value = std::getenv("UMX_GPU");
        return std::string(value ? value : "");
    }();

    const sComputeSwitches found = scanArguments(arguments);
    // CPU is tested first, so it wins when both switches are given.
    if (found.bCpu) {
        unsetenv("UMX_GPU");
        return;
    }
    if (found.bGpu)
        return; // the solver takes the card from the switch itself
    if (!startValue.empty()) {
        setenv("UMX_GPU", startValue.c_str(), 1);
        return;
    }
    const Settings s = loadSettings();
    // A saved card is used only if its last check passed; otherwise the variable is cleared and
    // the processor is used. UMX_GPU counts cards from one while device counts from zero, so
    // device 0 is passed on as "1".
    if (s.useGpu && s.lastOk && s.device >= 0)
        setenv("UMX_GPU", std::to_string(s.device + 1).c_str(), 1);
    else
        unsetenv("UMX_GPU");
}

QString statusText()
{
    // The switches are read from the process command line, the text the
    // solver reads, so both name the same device.
    sComputeSwitches found;
    // Without an application object the switches count as absent, and the text rests on UMX_GPU
    // alone.
    if (QCoreApplication::instance())
        found = ScanComputeSwitches(GetCommandLine());
    if (found.bCpu)
        return cpuText();
    long card = 0;
    if (!RequestedCard(found, std::getenv("UMX_GPU"), card) || card < 0)
        return cpuText(); // a negative card number leaves the solver on the processor

    const Settings s = loadSettings();
    QString name;
    // The saved name belongs to the saved card only. If a switch or the variable selects another
    // one, its number is shown instead, so that the wrong card is not named.
    if (card == s.device && !s.lastName.isEmpty())
        name = s.lastName;
    else
        name = umxi18n::tr("видеокарта %1", "video card %1").arg(card);
    return umxi18n::tr("Расчёт: GPU — ", "Compute: GPU — ") + name;
}

} // namespace umxcompute

namespace umxcompute {

// Fills the record only; the caller still has to save it. useGpu and device stay unchanged, so the
// card passed here should be the one in device, or the saved name and result would describe a
// different card.
void recordCheck(Settings& settings, const CheckReport& report, int card)
{
    settings.lastDate = report.finishedAt.isValid() ? report.finishedAt : QDateTime::currentDateTime();
    if (const SelfTestResult* test = report.testFor(card)) {
        settings.lastName = test->name;
        settings.lastDriver = test->driver;
        settings.lastOk = test->passed;
    } else {
        // No self-test ran for this card, so the earlier result is dropped; with lastOk false,
        // applyMode will not select the card from the file.
        settings.lastName.clear();
        settings.lastDriver.clear();
        settings.lastOk = false;
    }
}

} // namespace umxcompute
