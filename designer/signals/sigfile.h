#pragma once

#include "tplproject.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

namespace tpl {

// Most samples one .sig file holds; a longer span gets a wider step.
constexpr int kMaxSigSamples = 400000;

// Base name of the port's .sig file, without extension.
QString sigFileBaseName(const Project &project, const Port &port);

// Samples at half the kernel step from max(0, start of the waveform) to its
// end, cut at the run time.
SamplingPlan samplingPlan(const Project &project, const Port &port);

// Text of the port's .sig file with LF line ends.
QString writeSigFile(const Project &project, const Port &port);

// Every .sig file of the task: name with ".sig" -> CP1251 bytes with CR LF.
// *lossy is set when a character had no CP1251 form; it is never cleared.
QMap<QString, QByteArray> writeTaskSigFiles(const Project &project, bool *lossy = nullptr);

// Most tones a comb read from a service line may have: more could not be
// told apart in the samples of one file, and the tone list is allocated
// from this count.
constexpr int kMaxServiceLineTones = kMaxSigSamples;

// Reads the waveform from the line holding the "@UXDR-SIG" marker. False,
// with *out untouched, when the line has no marker or no acceptable kind,
// or when a value is outside what the writer produces (damaged or edited
// by hand; *error then says which).
bool parseSigServiceLine(const QString &line, Signal *out, QString *error = nullptr);

// Tones of the last "#FREQ" line, GHz.
QList<double> readSigFreqLine(const QString &text);

// (t, a) points of the two-column body, in file order, unchecked. Lines
// that are neither blank, a comment ("!" or "#") nor two numbers are left
// out; their numbers (from 1) go to *badLines.
QList<QPointF> readSigTable(const QString &text, QList<int> *badLines = nullptr);

} // namespace tpl
