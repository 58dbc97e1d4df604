// Port-signal files of known values and graph documents over them.
#pragma once

#include "ttostesthelpers.h"
#include "umxsmatdoc.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>
#include <vector>

namespace graphtest {

using ttostest::PortWave;
using ttostest::ReadBytes;
using ttostest::SignalFile;
using ttostest::TempFolder;

// Port p (from 0) of row n: Up = 100 p + n, Uo = -(100 p + n) - 0.5, so
// every value tells its port, row and kind.
inline std::string NumberedSignal(int ports, int rows, double dt = 1e-12)
{
    std::vector<PortWave> waves;
    for (int p = 0; p < ports; ++p)
        waves.push_back(PortWave{[p, dt](double t) { return 100.0 * p + t / dt; },
                                 [p, dt](double t) { return -(100.0 * p + t / dt) - 0.5; }});
    return SignalFile(2e10, waves, rows, dt);
}

// A .t whose port 1 holds the constant value (both waves).
inline std::string ConstantSignal(double value, int rows, double dt = 1e-12)
{
    return SignalFile(1e10, {PortWave{[value](double) { return value; }, [value](double) { return value; }}}, rows,
                      dt);
}

// A document over the file at path, loaded.
template <class Document>
struct LoadedDocumentOf
{
    explicit LoadedDocumentOf(const std::string &path)
    {
        doc.m_strPathName = path;
        doc.ReadParameters();
        doc.LoadGraphics();
    }
    Document doc;
};
using LoadedDocument = LoadedDocumentOf<CUMXSMATDoc>;

// A program started by a test: offscreen, with HOME and its settings in the
// folder, never the user's.
inline QProcessEnvironment PrivateProgramEnvironment(const TempFolder &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(folder.Path("")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder.Path(".config")));
    return env;
}

#ifdef UMX_QZX_PATH
// The X-mode kernel run unattended on the example waveguide in the folder;
// it leaves guide.t (two ports) there.
inline bool RunKernelOnExample(const TempFolder &folder)
{
    std::error_code error;
    std::filesystem::copy_file(UMX_EXAMPLES_DIR "/waveguide/waveguide.tpl", folder.Path("waveguide.tpl"), error);
    QProcess kernel;
    QProcessEnvironment env = PrivateProgramEnvironment(folder);
    env.remove("UMX_GPU");
    kernel.setProcessEnvironment(env);
    kernel.setWorkingDirectory(QString::fromStdString(folder.Path("")));
    kernel.start(UMX_QZX_PATH, {"waveguide.tpl", "/Arb"});
    return !error && kernel.waitForFinished(120000) && kernel.exitStatus() == QProcess::NormalExit
           && kernel.exitCode() == 0;
}
#endif

}  // namespace graphtest
