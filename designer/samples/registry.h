// The built-in sample library as the samples page lists it: five
// categories and every sample, one list per interface language built on
// its first request and kept unchanged; look-ups by id and category.
#pragma once

#include "samplerecords.h"
#include "verifiedresults.h"

#include <QList>

namespace tpl::samples {

const QList<Category> &categories();
const QList<Sample> &all();
// Exact, case-sensitive id; null when none.
const Sample *find(const QString &id);
QList<const Sample *> inCategory(const QString &categoryId);
// The kernel run of the sample at its defaults; null when it has none.
const VerifiedRun *verifiedEntry(const Sample &sample);

} // namespace tpl::samples
