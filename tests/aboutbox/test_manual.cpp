/*
 * Checks which manual file umxabout::locateUserManualIn returns for a program folder, a program id
 * and an interface language. Table rows are played one by one on a fresh temporary tree: the
 * listed files are created, the program id is set, and the lookup runs first in Russian (1), then
 * in English (2). Id and language are not arguments of the lookup but state set beforehand, so
 * they have to be in place before the call, and the language is put back to 2 at the end. Expected
 * paths are cleaned like the created ones, so plain string equality is enough.
 */
#include "aboutdata.h"
#include "aboutenvironment.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// A program folder "suite/bin" inside a temporary tree; files are placed by
// paths relative to the program folder.
class ManualTree {
public:
    // The program folder lies two levels deep so that even "../../Resources" stays inside the
    // temporary root and vanishes with it.
    ManualTree()
    {
        EXPECT_TRUE(root_.isValid());
        EXPECT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("suite/bin")));
    }

    QString appDir() const { return root_.path() + QStringLiteral("/suite/bin"); }

    QString place(const char* relative)
    {
        // cleanPath resolves ".." in the text alone: "../doc/x.pdf" becomes
        // "<root>/suite/doc/x.pdf", whether or not the folders exist yet.
        const QString path = QDir::cleanPath(appDir() + QLatin1Char('/') + QLatin1String(relative));
        // Opening a file for writing does not create its folders. For
        // "UMX_Suite_User_Manual.pdf/inside.txt" this step also makes the folder that bears the
        // manual's name.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("%PDF-1.4\n");
        return path;
    }

    QString path(const char* relative) const
    {
        return QDir::cleanPath(appDir() + QLatin1Char('/') + QLatin1String(relative));
    }

private:
    // Deletes the tree on destruction, so no file of one case can be found by the next.
    QTemporaryDir root_;
};

struct ManualCase {
    const char* name;
    const char* programId;
    std::vector<const char*> files;
    const char* russian; // expected, relative to the program folder; "" = none
    // Same convention as the Russian field; the two differ only where a folder holds variants for
    // both languages.
    const char* english;
};

TEST(UserManual, SearchOrderLanguageVariantsAndTheDesignersOwnManual)
{
    const ManualCase cases[] = {
        {"nothing anywhere", "umxsig", {}, "", ""},
        {"beside the program wins over the doc folder", "umxsig",
         {"../share/doc/umx-suite/UMX_Suite_User_Manual.pdf", "UMX_Suite_User_Manual.pdf"},
         "UMX_Suite_User_Manual.pdf", "UMX_Suite_User_Manual.pdf"},
        {"share folder before doc folder", "plavex_x",
         {"../share/doc/umx-suite/UMX_Suite_User_Manual.pdf", "../share/umx-suite/UMX_Suite_User_Manual.pdf"},
         "../share/umx-suite/UMX_Suite_User_Manual.pdf", "../share/umx-suite/UMX_Suite_User_Manual.pdf"},
        {"parent folder is the last place", "umxflux", {"../UMX_Suite_User_Manual.pdf"},
         "../UMX_Suite_User_Manual.pdf", "../UMX_Suite_User_Manual.pdf"},
        {"resources two levels up", "umxsmat", {"../../Resources/UMX_Suite_User_Manual.pdf"},
         "../../Resources/UMX_Suite_User_Manual.pdf", "../../Resources/UMX_Suite_User_Manual.pdf"},
        {"language variants in one folder", "umxsig",
         {"UMX_Suite_Rukovodstvo.pdf", "UMX_Suite_user_manual_en.pdf"},
         "UMX_Suite_Rukovodstvo.pdf", "UMX_Suite_user_manual_en.pdf"},
        {"only a Russian variant serves both", "umx_pat", {"UMX_Suite_Rukovodstvo.pdf"},
         "UMX_Suite_Rukovodstvo.pdf", "UMX_Suite_Rukovodstvo.pdf"},
        {"newest name first among variants", "umxsig",
         {"UMX_Suite_Rukovodstvo_2024.pdf", "UMX_Suite_Rukovodstvo_2026.pdf"},
         "UMX_Suite_Rukovodstvo_2026.pdf", "UMX_Suite_Rukovodstvo_2026.pdf"},
        {"suite manual beats a Russian variant in its folder", "umxsig",
         {"UMX_Suite_Rukovodstvo.pdf", "UMX_Suite_User_Manual.pdf"},
         "UMX_Suite_User_Manual.pdf", "UMX_Suite_User_Manual.pdf"},
        {"variant beside the program beats the suite manual further away", "umxsig",
         {"UMX_Suite_Rukovodstvo.pdf", "../share/umx-suite/UMX_Suite_User_Manual.pdf"},
         "UMX_Suite_Rukovodstvo.pdf", "UMX_Suite_Rukovodstvo.pdf"},
        {"designer ignores the suite manuals", "umxdraft",
         {"UMX_Suite_User_Manual.pdf", "UMX_Suite_Rukovodstvo.pdf"}, "", ""},
        {"designer finds its own manual", "umxdraft",
         {"UMX_Suite_User_Manual.pdf", "../share/umx-suite/UMX-Draft-rukovodstvo.pdf"},
         "../share/umx-suite/UMX-Draft-rukovodstvo.pdf", "../share/umx-suite/UMX-Draft-rukovodstvo.pdf"},
        {"a folder named like the manual is no manual", "umxsig",
         {"UMX_Suite_User_Manual.pdf/inside.txt", "../doc/UMX_Suite_User_Manual.pdf"},
         "../doc/UMX_Suite_User_Manual.pdf", "../doc/UMX_Suite_User_Manual.pdf"},
    };
    for (const ManualCase& c : cases) {
        ManualTree tree;
        for (const char* file : c.files)
            tree.place(file);
        // Has to precede the lookup: the same suite manual is expected for "umxsig" but must be
        // passed over for "umxdraft".
        theme::setProgramId(QLatin1String(c.programId));
        for (int language : {1, 2}) {
            useLanguage(language);
            const char* expected = language == 1 ? c.russian : c.english;
            // An empty expectation becomes a null QString, which compares equal to an empty one,
            // so the row passes for either form of "not found".
            const QString want = *expected ? tree.path(expected) : QString();
            EXPECT_EQ(umxabout::locateUserManualIn(tree.appDir()), want) << c.name << ", language " << language;
        }
    }
    useLanguage(2);
}

} // namespace
