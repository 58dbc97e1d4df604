/*
 * Holds the program's id and the font families of its interface in one shared record. The family
 * getters load the bundled fonts on first use, so callers need no separate registration step.
 */
#include "umxtheme.h"

#include <QFontDatabase>
#include <QStringList>

namespace theme {

namespace {

struct Identity {
    QString programId;
    QString uiFamily;
    QString monoFamily;
    bool fontsLoaded = false;
};

// A local static is built on the first call, so it is ready even for code that runs during static
// initialisation.
Identity& identity()
{
    static Identity s;
    return s;
}

} // namespace

void setProgramId(const QString& id)
{
    identity().programId = id;
}

QString programId()
{
    return identity().programId;
}

void registerFonts()
{
    Identity& s = identity();
    if (s.fontsLoaded)
        return;
    // Set before loading, so files that fail are not tried again on later calls.
    s.fontsLoaded = true;
    static const char* const files[] = {
        "Inter-Regular.ttf",
        "Inter-SemiBold.ttf",
        "Inter-Bold.ttf",
        "Inter-ExtraBold.ttf",
        "JetBrainsMono-Regular.ttf",
        "JetBrainsMono-Bold.ttf",
    };
    for (const char* file : files) {
        const QString name = QString::fromLatin1(file);
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/umxfonts/") + name);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        // The last file that loads decides the family name; if none of a kind loads, that name
        // stays empty.
        if (name.startsWith(QLatin1String("Inter")))
            s.uiFamily = families.first();
        else
            s.monoFamily = families.first();
    }
}

QString uiFontFamily()
{
    registerFonts();
    return identity().uiFamily;
}

QString monoFontFamily()
{
    registerFonts();
    return identity().monoFamily;
}

} // namespace theme
