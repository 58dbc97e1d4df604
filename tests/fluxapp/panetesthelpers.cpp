/*
 * Builds field and topology files as byte strings in memory, and opens a pane on a file by its
 * path. Tests write the strings to disk first, then hand the path to OpenPane.
 */
#include "panetesthelpers.h"

#include "fielddocument.h"

#include <cstring>

namespace panetest {

std::string SeriesText(const std::vector<FrameSpec> &frames)
{
    std::string text;
    for (const FrameSpec &frame : frames) {
        // The line break goes between frames, so the series ends with the last frame's own bytes.
        if (!text.empty())
            text += "\r\n";
        text += fluxtest::FrameText(frame);
    }
    return text;
}

std::string TopologyText(int nX, int nY, const std::vector<double> &eps, const std::string &blocks)
{
    // The header ends without a line break because each row of the map begins with one.
    std::string text = "#UMX_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\r\n" + blocks + "#BlockListEnd\r\n"
                       "#UMXGROFLD_nT 7\r\n#UMXGROFLD_Time 2.5e-10\r\n#UMXGROFLD_Delta 0.001\r\n"
                       "#UMXGROFLD_Xmin -0.002\r\n#UMXGROFLD_Ymin 0.003\r\n#UMXGROFLD_nX "
                     + std::to_string(nX) + "\r\n#UMXGROFLD_nY " + std::to_string(nY);
    for (int r = 0; r < nY; ++r) {
        text += "\r\n";
        for (int c = 0; c < nX; ++c) {
            // eps must hold at least nX * nY values, row after row.
            const double v = eps[size_t(r) * size_t(nX) + size_t(c)];
            char bytes[8];
            std::memcpy(bytes, &v, 8);
            // The length is given because raw doubles may contain zero bytes.
            text.append(bytes, 8);
        }
    }
    return text;
}

std::string BlockText(const std::string &keyword, const std::string &numbers)
{
    return keyword + "\r\nname\r\nmaterial\r\nlink\r\nnote\r\n" + numbers + " 0\r\n";
}

std::unique_ptr<umxflux::FieldPane> OpenPane(const QString &path, const umxflux::ViewSettings &settings)
{
    auto document = std::make_shared<umxflux::FieldDocument>();
    document->open(path);
    auto pane = std::make_unique<umxflux::FieldPane>(std::move(document), settings);
    pane->resize(320, 240);
    pane->show();
    return pane;
}

}  // namespace panetest
