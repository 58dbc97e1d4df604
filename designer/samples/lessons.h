// The lessons: hand-written task files of the laboratory works and demos,
// embedded in the library and read with the task reader as "Open existing"
// reads a file. They have no parameters.
#pragma once

#include "samplerecords.h"

#include <QList>

namespace tpl::samples {

struct Lesson
{
    const char *id;
    const char *file;  // inside :/lessons/
    int kernel;        // 0 H-mode, 1 X-mode, whatever the file's header says
    const char *titleRu;
    const char *titleEn;
    const char *subtitleRu;
    const char *subtitleEn;
    const char *descriptionRu;
    const char *descriptionEn;
};

const QList<Lesson> &lessonTable();
// Registers the embedded files, then appends the seven lessons.
void addLessons(QList<Sample> &samples);
Build buildLesson(const Lesson &lesson);
// The header comment of a task text: up to twelve "!" lines before the
// first "#" line other than the signature, rulers and empty ones left out.
QString lessonDescription(const QString &text);

} // namespace tpl::samples
