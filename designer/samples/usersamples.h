// The user's own samples: one folder per sample in the samples folder,
// holding an exported task and sample.json with its title, summary, kernel
// mode and the time of the save.
#pragma once

#include "samplerecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace tpl {
struct ExportResult;
}

namespace tpl::samples {

struct UserSample
{
    QString dir;      // absolute
    QString tplPath;
    QString title;
    QString summary;
    bool xKernel = false;
    QDateTime created;
};

// UXDR_USER_SAMPLES when set and not empty, else "UMX Draft/Мои образцы" in
// the documents folder. Neither made nor checked.
QString userSamplesDir();
// Newest first; a folder without a task file is no sample.
QList<UserSample> scanUserSamples();
Build buildUserSample(const UserSample &sample);
// The folder name a title gives before a counter makes it free.
QString sampleFolderName(const QString &title);
// Writes the task and sample.json into a new folder, which appears whole
// or not at all; *folderOut receives it on success.
ExportResult saveAsSample(const QString &title, const QString &summary, const Project &project,
                          const QMap<QString, QByteArray> &companions, QString *folderOut);
// Deletes a sample folder, only one inside the samples folder; of a sample
// folder that is a symbolic link only the link goes.
bool removeUserSample(const QString &folder);

} // namespace tpl::samples
