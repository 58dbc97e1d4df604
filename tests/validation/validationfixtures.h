#pragma once

#include "language.h"
#include "tplproject.h"
#include "validatorgroups.h"

#include <QStringList>

#include <functional>
#include <ostream>

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace fixture {

// The language flag is process-wide; every test leaves it as it found it.
class Language
{
public:
    explicit Language(bool english) : m_saved(isEnglish()) { setEnglish(english); }
    ~Language() { setEnglish(m_saved); }
    Language(const Language &) = delete;
    Language &operator=(const Language &) = delete;

private:
    bool m_saved;
};

inline tpl::Project project()
{
    tpl::Project p;
    p.name = QStringLiteral("flt");
    p.frequencies = {5.0};
    return p;
}

inline tpl::Shape rect(int id, double x1, double y1, double x2, double y2, int material = 3)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("lens");
    s.kind = 0;
    s.material = material;
    s.eps = 2.0;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

inline tpl::Shape circle(int id, double inner, double outer, double from, double to,
                         int material = 0)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("lens");
    s.kind = 1;
    s.material = material;
    s.centre = QPointF(120, 40);
    s.innerRadius = inner;
    s.outerRadius = outer;
    s.startAngle = from;
    s.endAngle = to;
    return s;
}

inline tpl::Shape polygon(int id, int kind, int material, const QList<QPointF> &vertices)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("lens");
    s.kind = kind;
    s.material = material;
    s.vertices = vertices;
    return s;
}

// A left-side port on 20...60 mm that radiates the kernel's own signal.
inline tpl::Port port(int id, const QString &name = QStringLiteral("in"))
{
    tpl::Port p;
    p.id = id;
    p.name = name;
    p.side = 0;
    p.apertureFrom = 20;
    p.apertureTo = 60;
    p.active = true;
    p.amp = 1;
    return p;
}

// The same port fed from a .sig file (tone comb 3...4.8 GHz over 0...40 ns).
inline tpl::Port filePort(int id, const QString &name = QStringLiteral("in"))
{
    tpl::Port p = port(id, name);
    p.signalSource = 1;
    return p;
}

using Group = std::function<void(const tpl::Project &, tpl::Issues &)>;

inline tpl::Issues run(const Group &group, const tpl::Project &p)
{
    tpl::Issues issues;
    group(p, issues);
    return issues;
}

} // namespace fixture
