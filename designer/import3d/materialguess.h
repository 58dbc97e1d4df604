#pragma once

#include <QString>

namespace import3d {

// What a body's name suggests it is made of; material codes as tpl::Shape.
struct MaterialGuess {
    bool found = false;
    bool skip = false;      // air and the like: better not inserted
    int material = 0;
    double eps = 1.0;
    QString label;          // what was recognised, in the current language
};

// Searches a fixed, ordered table of English and Russian patterns in the
// lower-cased name; the first row that matches decides.
MaterialGuess recognizeMaterial(const QString &name);

} // namespace import3d
