/*
 * Decides for each project port whether its eps follows the surrounding medium or is its own, from
 * what the steps wrote as W. The readings are scanned in their given order and compared with the
 * medium the project gives at that port for the step's variant. The outcome goes into the port,
 * and a port left at vacuum inside another medium is reported.
 */
#include "porteps.h"

#include "readercontext.h"
#include "tplnumbers.h"

#include <cmath>

namespace tpl {

namespace {

// Null for -1, the mark of a step without a variant, and for an index past the list.
const Variant *variantOf(const Project &project, int index)
{
    return index >= 0 && index < project.variants.size() ? &project.variants.at(index) : nullptr;
}

} // namespace

void settlePortEps(Project &project, const QList<PortEpsReading> &readings, QStringList &messages)
{
    for (qsizetype i = 0; i < project.ports.size(); ++i) {
        Port &port = project.ports[i];
        bool first = true;
        bool followsMedium = true;
        double own = 1;
        double unmatched = 1; // a medium where a step wrote no W
        for (const PortEpsReading &r : readings) {
            if (r.port != i)
                continue;
            // The kernel reads a missing W as vacuum.
            const bool given = !std::isnan(r.eps);
            if (first)
                own = given ? r.eps : 1;
            first = false;
            const double medium = project.mediumEpsAtPort(port, variantOf(project, r.variant));
            if (given)
                followsMedium = followsMedium && std::fabs(r.eps - medium) < 1e-9;
            else if (unmatched == 1)
                unmatched = medium;
        }
        port.eps = own;
        port.epsFromMedium = followsMedium;
        // Example: no W in a medium of 2.25 leaves followsMedium true and unmatched 2.25, so the
        // warning names the increment 1.25.
        if (followsMedium && unmatched != 1) {
            addWarning(messages,
                 "вход «%1» стоит в среде eps = %2, а параметр W (добавка eps-1) в файле "
                 "пуст — вход согласован с вакуумом. При сохранении будет записана добавка %3",
                 "port '%1' is in a medium with eps = %2, but the W parameter (eps-1 "
                 "increment) in the file is empty - the port is matched to vacuum. When "
                 "saving, the increment %3 will be written",
                 {port.name, cFormat(unmatched, 'g', 6), cFormat(unmatched - 1, 'g', 6)});
        }
    }
}

} // namespace tpl
