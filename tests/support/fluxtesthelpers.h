// Byte builders for field frames and topology files, and a temporary folder
// to write them into.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fluxtest {

struct FrameSpec
{
    int nX = 2;
    int nY = 3;
    int accuracy = 8;
    int nT = 7;
    double time = 2.5e-10;
    const char *lineEnd = "\r\n";
    std::vector<double> values;  // nX * nY, row 0 first; 0.5 * index when empty
};

inline std::string HeaderText(const FrameSpec &spec)
{
    char text[1024];
    const std::string e = spec.lineEnd;
    std::snprintf(text, sizeof text,
                  "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 %s#UMXGROFLD_nT %d%s#UMXGROFLD_Time %g%s"
                  "#UMXGROFLD_Delta 0.001%s#UMXGROFLD_Xmin -0.002%s#UMXGROFLD_Ymin 0.003%s#UMXGROFLD_Accuracy %d%s"
                  "#UMXGROFLD_LongUnit mm 0.001%s#UMXGROFLD_TimeUnit ns 1e-09%s#UMXGROFLD_nX %d%s#UMXGROFLD_nY %d",
                  e.c_str(), spec.nT, e.c_str(), spec.time, e.c_str(), e.c_str(), e.c_str(), e.c_str(), spec.accuracy,
                  e.c_str(), e.c_str(), e.c_str(), spec.nX, e.c_str(), spec.nY);
    return text;
}

inline double SpecValue(const FrameSpec &spec, size_t index)
{
    return spec.values.empty() ? 0.5 * static_cast<double>(index) : spec.values[index];
}

// The value rows with CR LF between them, nothing after the last.
inline std::string RowsText(const FrameSpec &spec)
{
    std::string rows;
    for (int j = 0; j < spec.nY; ++j) {
        if (j > 0)
            rows += "\r\n";
        for (int i = 0; i < spec.nX; ++i) {
            const double v = SpecValue(spec, static_cast<size_t>(j) * spec.nX + i);
            char bytes[8];
            if (spec.accuracy == 4) {
                const float f = static_cast<float>(v);
                std::memcpy(bytes, &f, 4);
                rows.append(bytes, 4);
            } else {
                std::memcpy(bytes, &v, 8);
                rows.append(bytes, 8);
            }
        }
    }
    return rows;
}

// A whole frame as a kernel writes it: the last key's line end opens row 0.
inline std::string FrameText(const FrameSpec &spec)
{
    return HeaderText(spec) + spec.lineEnd + RowsText(spec);
}

// The first `from` replaced; a missing one fails the test.
inline std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

inline QByteArray Bytes(const std::string &text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs the event loop until `done` holds or `ms` milliseconds have passed.
template <typename Done>
bool WaitFor(Done done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

class Folder
{
public:
    QString Write(const QString &name, const std::string &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    QString Path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

}  // namespace fluxtest
