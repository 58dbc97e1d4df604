// Where the export of signals puts its S-matrix file and looks for relative
// signal names, from the graph document's path.
#include "dialogttos.h"

#include <gtest/gtest.h>

namespace {

TEST(TtoSNames, SFileAfterTheDocumentAndFolderOfTheDocument)
{
    const struct
    {
        const char *document;
        const char *sFile;
        const char *folder;
    } cases[] = {
        {"dir/sig.tos", "dir/sig.s", "dir"},
        {"/data/run/sig.tos", "/data/run/sig.s", "/data/run"},
        {"c:\\runs\\sig.tos", "c:\\runs\\sig.s", "c:\\runs"},
        {"sig.tos", "sig.s", "."},
        {"dir/sig", "dir/sig.s", "dir"},
        // A dot in a folder name is no extension: the file stays in its folder.
        {"run.v2/sig", "run.v2/sig.s", "run.v2"},
        {"dir/.tos", "dir/.s", "dir"},
        {".tos", ".tos.s", "."},
        {"", ".s", "."},
    };
    for (const auto &c : cases) {
        const TtoSNames names = MakeTtoSNames(c.document);
        EXPECT_EQ(names.sFileName, c.sFile) << c.document;
        EXPECT_EQ(names.folder, c.folder) << c.document;
    }
}

}  // namespace
