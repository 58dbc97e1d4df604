// Microstrip discontinuities and terminations: bend, tee, absorber load
// and open end.
#include "language.h"
#include "microstripkit.h"
#include "microstripsamples.h"

namespace tpl::samples {

void addMicrostripMore(QList<Sample> &samples)
{
    Q_UNUSED(samples);
}

} // namespace tpl::samples
