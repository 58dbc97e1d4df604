#pragma once

// The user's standing choice between processor and video card, handed to the
// solver through UMX_GPU, and the status-bar text naming the device in use.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace umxcompute {

struct Settings {
    bool useGpu = false;
    int device = 0;           // kernel card number, never negative
    bool deviceSaved = false; // the file held Compute/Device (read only)
    QString lastName;
    QString lastDriver;
    QDateTime lastDate;       // invalid when the file holds no date
    bool lastOk = false;
};

QString settingsPath();
Settings loadSettings();
bool saveSettings(const Settings& settings);

// name is "CPU" or "GPU"; recognised exactly as the solver recognises its
// switches on the command line.
bool hasSwitch(const QStringList& arguments, const QString& name);

// Called first in a kernel's main with the arguments after the program path.
void applyMode(const QStringList& arguments);

QString statusText();

struct CheckReport;
// The last-check fields of a settings record from a check of the given card.
void recordCheck(Settings& settings, const CheckReport& report, int card);

} // namespace umxcompute
