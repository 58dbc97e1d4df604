#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tpl {

struct Project;

// A task file with every step written out, each step written on its own
// call (on any thread while the project lives): the text before the first
// step, one writer for each step, the text after the last. Joined in order
// they are the file's text.
struct WrittenOutSteps
{
    QString head;
    QList<std::function<QString()>> steps;
    QString end;

    QString joined() const;
};

// Cases (variants, then excited ports) at every frequency, or the rotation
// sweep when one applies, lines ended by "\n".
WrittenOutSteps writtenOutSteps(const Project &project);

// The whole task file with every step written out: writtenOutSteps joined.
QString writeSweepExplicit(const Project &project);

// The task file of a rotation sweep: the reference step, then one step per
// angle, all at the first frequency.
QString assembleTask(const Project &project);

} // namespace tpl
