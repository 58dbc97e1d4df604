/*
 * Turns a body's material choice into a short settings text and back, and builds the key it is
 * stored under.
 */
#include "materialspec.h"

namespace import3d {

bool parseMaterialSpec(const QString &value, BodyMaterial &out)
{
    if (value.isEmpty())
        return false;
    // Four characters can only be "skip" or an unknown word; either way material and eps keep the
    // caller's values and the result is true.
    if (value.size() == 4) {
        out.insert = value != QLatin1String("skip");
    } else {
        out.insert = true;
        if (value == QLatin1String("metal")) {
            out.material = 0;
            return true;
        }
        if (value == QLatin1String("magnetic")) {
            out.material = 1;
            return true;
        }
        if (value == QLatin1String("absorber")) {
            out.material = 2;
            return true;
        }
    }
    const QLatin1String dielectric("dielectric:");
    if (value.startsWith(dielectric)) {
        out.material = 3;
        const double eps = value.mid(dielectric.size()).toDouble();
        // A missing, unreadable, zero or negative number falls back to 2.0: "dielectric:abc" gives
        // 2.0, "dielectric:4.4" gives 4.4.
        out.eps = eps > 0.0 ? eps : 2.0;
    }
    return true;
}

QString materialSpec(const BodyMaterial &choice)
{
    if (!choice.insert)
        return QStringLiteral("skip");
    switch (choice.material) {
    case 1:
        return QStringLiteral("magnetic");
    case 2:
        return QStringLiteral("absorber");
    case 3:
        return QStringLiteral("dielectric:") + QString::number(choice.eps, 'g', 10);
    default:
        return QStringLiteral("metal");
    }
}

QString materialSettingsKey(const QString &name)
{
    return QStringLiteral("import3d/materials/") + name.trimmed().toLower();
}

} // namespace import3d
