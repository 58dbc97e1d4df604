// Incident-wave files written by the designer read back by the kernel: the
// same samples at the sample times, the values in between on the straight
// line between them, and the same tone list.
#include "sigfile.h"
#include "tplproject.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Fills the shape parameters alike for every kind; only kind 10 also gets an expression, and only
// kind 11 a table with its own tones. The table times are unevenly spaced (steps of 0.4, 0.9 and
// 0.7), which gives the interpolation check intervals of different length.
tpl::Signal SignalOfKind(int kind)
{
    tpl::Signal s;
    s.kind = kind;
    s.amp = 0.7;
    s.start = 0.5;
    s.dur = 3.0;
    s.f1 = 2.0;
    s.f2 = 4.5;
    s.tones = 5;
    s.periods = 2;
    if (kind == 10)
        s.expr = QStringLiteral("sin(6*t)*exp(-t/2)");
    if (kind == 11) {
        s.table = {{0.0, 0.0}, {0.4, 1.0}, {1.3, -0.6}, {2.0, 0.0}};
        s.freqTones = {1.5, 2.75};
    }
    return s;
}

// Writes one file per kind, lets the kernel and the designer's own reader parse the same bytes,
// and compares the results. The expected values come from the text itself, so rounding done while
// writing it cannot cause a difference.
TEST(SigCross, KernelReadsTheDesignersSamplesAndTones)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tpl::Project project;
    project.name = QStringLiteral("cross");
    project.delta = 2.0;
    project.runTime = 6.0;
    for (int kind = 0; kind <= 11; ++kind) {
        tpl::Port port;
        port.id = kind + 1;
        port.name = QStringLiteral("P%1").arg(kind + 1);
        port.active = true;
        port.signalSource = 1;
        port.signal = SignalOfKind(kind);
        project.ports.append(port);
    }
    const QMap<QString, QByteArray> files = tpl::writeTaskSigFiles(project);
    // The map is keyed by file name, so two ports whose files shared a name would leave fewer
    // entries than ports.
    ASSERT_EQ(files.size(), project.ports.size());

    // Times as written (the task's time unit), so a sample time is met exactly.
    const CUmxQZH_IndanParam param;
    ASSERT_EQ(param.GetTimeUnit(), 1.0);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString path = dir.filePath(it.key());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(it.value()), it.value().size());
        // Closing flushes the buffered bytes; the kernel opens the file by its path and could
        // otherwise read it cut short.
        file.close();

        const QString text = QString::fromLatin1(it.value());
        const QList<QPointF> samples = tpl::readSigTable(text);
        CUmxQZHNodeDiel kernel;
        kernel.ReadSignalFile(path.toLocal8Bit().constData());
        // One sample gives no interval to interpolate in, so the kernel must refuse the file.
        // Skipping the rest also keeps front() and back() away from an empty list.
        if (samples.size() < 2) {
            EXPECT_TRUE(kernel.GetError().IsError()) << "a file of fewer than two samples was accepted";
            continue;
        }
        ASSERT_FALSE(kernel.GetError().IsError()) << kernel.GetError().GetError();
        ASSERT_EQ(kernel.GetSignalPointCount(), samples.size());
        for (qsizetype i = 0; i < samples.size(); ++i) {
            const double t = samples[i].x();
            const double a = samples[i].y();
            const double read = kernel.SignalAt(param, t);
            if (i + 1 < samples.size())
                ASSERT_EQ(read, a) << "sample " << i << " at t = " << t;
            else
                ASSERT_NEAR(read, a, 1e-12 * (1 + std::fabs(a))) << "last sample";
            if (i > 0) {
                const double mid = (samples[i - 1].x() + t) / 2;
                // Between (0.4, 1) and (1.3, -0.6) the middle is 0.85 and the line gives 1 + 0.45
                // * (-1.6) / 0.9 = 0.2. Two samples at one time would give 0/0 here, and the
                // comparison with NaN fails.
                const double line = samples[i - 1].y() + (mid - samples[i - 1].x()) * (a - samples[i - 1].y())
                                                              / (t - samples[i - 1].x());
                ASSERT_NEAR(kernel.SignalAt(param, mid), line, 1e-12 * (1 + std::fabs(line)));
            }
        }
        EXPECT_EQ(kernel.SignalAt(param, samples.front().x() - 1e-3), 0.0);
        EXPECT_EQ(kernel.SignalAt(param, samples.back().x() + 1e-3), 0.0);

        const QList<double> tones = tpl::readSigFreqLine(text);
        std::vector<double> kernelTones;
        const std::string list = kernel.GetSignalFrequencyList();
        const char *cursor = list.c_str();
        double value = 0;
        int used = 0;
        // %n stores the characters consumed without adding to the return value, so one number read
        // returns 1 and the end of the text ends the loop. The cursor points into list, which must
        // stay alive and unchanged meanwhile.
        while (std::sscanf(cursor, "%lg%n", &value, &used) == 1) {
            kernelTones.push_back(value);
            cursor += used;
        }
        ASSERT_EQ(kernelTones.size(), static_cast<size_t>(tones.size()));
        for (qsizetype i = 0; i < tones.size(); ++i)
            EXPECT_EQ(kernelTones[i], tones[i]);
    }
}

}  // namespace
