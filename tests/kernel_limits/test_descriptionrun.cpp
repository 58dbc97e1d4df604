// A description with characters or line lengths the kernel's reader would
// refuse, written by the designer's writer: the task runs in both kernels,
// reads back with the user's text less its control characters (a long line
// split where it was wrapped) and is written again to the same text. The
// project's own description is left as typed.
#include "checkkernelhelpers.h"

#include "taskfiles.h"
#include "taskreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

struct Row
{
    const char *what;
    QString description;
    QString readBack;
};

QString repeated(const QString &piece, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

QList<Row> rows()
{
    const QString words = repeated(QStringLiteral("слово "), 3500);  // 21,000 characters
    const QString solid = QString(20000, QLatin1Char('x'));
    return {
        {"a NUL byte", QStringLiteral("before") + QChar(0) + QStringLiteral("after"), QStringLiteral("beforeafter")},
        {"escape, bell, form feed, DEL and a tab",
         QStringLiteral("a\x1b[1mb\x07" "c\x0c" "d\x7f" "e\tf"), QStringLiteral("a[1mbcde\tf")},
        {"a lone CR between two lines", QStringLiteral("one\rtwo\nthree"), QStringLiteral("one two\nthree")},
        {"a 20,000-character line without a blank", solid,
         solid.left(3998) + '\n' + solid.mid(3998, 3998) + '\n' + solid.mid(7996, 3998) + '\n'
             + solid.mid(11994, 3998) + '\n' + solid.mid(15992, 3998) + '\n' + solid.mid(19990)},
        {"a 21,000-character line of words", words,
         [&words] {
             // Broken after the last blank within 3,998 characters: 666 words.
             QStringList lines;
             for (int at = 0; at < words.size(); at += 666 * 6)
                 lines << words.mid(at, 666 * 6);
             return lines.join('\n');
         }()},
    };
}

TEST(DescriptionRun, OddDescriptionsAreWrittenSoThatBothKernelsRunThem)
{
    for (int kernel : {0, 1}) {
        for (const Row &row : rows()) {
            SCOPED_TRACE(std::string(row.what) + (kernel == 1 ? " (umx_qzx)" : " (umx_qzh)"));
            tpl::Project project = checkkernel::guide({10}, kernel);
            project.description = row.description;
            const tpl::Project typed = project;
            QTemporaryDir folder;
            const KernelRun run = checkkernel::exportAndRun(folder, project);
            EXPECT_EQ(project.description, typed.description);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0) << run.console;

            QFile file(QDir(folder.path()).filePath(project.name + ".tpl"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            for (const QByteArray &line : bytes.split('\n')) {
                EXPECT_LE(line.size(), 4001) << line.left(60).toStdString();
                for (char c : line)
                    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r')
                        << int(c) << " in " << line.left(60).toStdString();
            }

            const tpl::ReadResult read = tpl::readTaskFile(file.fileName());
            EXPECT_EQ(read.errors, QStringList());
            EXPECT_EQ(read.project.description, row.readBack);
            const QList<tpl::TaskFile> first = tpl::buildTaskFiles(project);
            const QList<tpl::TaskFile> again = tpl::buildTaskFiles(read.project);
            ASSERT_EQ(first.size(), 1);
            ASSERT_EQ(again.size(), 1);
            EXPECT_EQ(again.first().taskText, first.first().taskText);
        }
    }
}

} // namespace
