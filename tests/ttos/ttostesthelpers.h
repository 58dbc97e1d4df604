// A private folder per test, its files read back whole, and synthetic
// port-signal files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ttostest {

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "umxttos.XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string Path(const std::string &name) const { return m_path + "/" + name; }
    std::string Write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
        return Path(name);
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string m_path;
};

inline std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One port of a synthetic .t: incident and outgoing values at time t.
struct PortWave
{
    std::function<double(double)> up;
    std::function<double(double)> uo;
};

// How the rows of a synthetic .t are numbered and their times printed.
struct RowTimes
{
    int firstRow = 0;
    const char *format = "%24.17g";  // the kernel's own default is "%15.7g"
    // The step number written for row index i; empty: firstRow + i.
    std::function<int(int)> stepOf;
};

// A .t file as the kernel writes it: header lines, optional wideband lines,
// then rows of nT, t and block number, Up, Uo per port (CR LF line ends, no
// final line break). Row n is at time (firstRow + n) dt.
inline std::string SignalFile(double freq, const std::vector<PortWave> &ports, int rows, double dt,
                              const std::vector<std::string> &extraHeader = {}, const RowTimes &times = {})
{
    char buffer[256];
    std::string text = "#UMX_GraphicsOutputSignalFile FormVer2.0 2000 \r\n!File name x.t\r\n";
    std::snprintf(buffer, sizeof buffer, "#UMX_GROTS_Freq %lg\r\n", freq);
    text += buffer;
    text += "#UMX_GROTS_InpNum -2\r\n!nT\tnBlock\tUp\tUo";
    for (const std::string &line : extraHeader)
        text += "\r\n" + line;
    for (int i = 0; i < rows; ++i) {
        const int n = times.firstRow + i;
        const double t = n * dt;
        std::snprintf(buffer, sizeof buffer, "\r\n%9d", times.stepOf ? times.stepOf(i) : n);
        text += buffer;
        std::snprintf(buffer, sizeof buffer, times.format, t);
        text += buffer;
        for (size_t p = 0; p < ports.size(); ++p) {
            std::snprintf(buffer, sizeof buffer, "%4d%24.17g%24.17g", static_cast<int>(p + 3), ports[p].up(t),
                          ports[p].uo(t));
            text += buffer;
        }
    }
    return text;
}

}  // namespace ttostest
