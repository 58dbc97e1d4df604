// The designer's reader and the kernel's preprocessor follow one rule for
// #include names: what the designer reads cleanly the kernel takes, and an
// include the kernel refuses is named in the designer's read report.
#include "language.h"
#include "macroexpansion.h"
#include "umxpreprocessor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The kernel's message for the task, empty when it took it.
std::string kernelMessage(const QString &taskFolder, const QString &taskPath)
{
    std::vector<char> message(kPreprocessorMessageSize, 'x');
    const QString output = taskPath + QStringLiteral("~out");
    TaskPreprocess(QFile::encodeName(output).constData(), QFile::encodeName(taskPath).constData(),
                   QFile::encodeName(taskFolder).constData(), message.data());
    QFile::remove(output);
    return message.data();
}

TEST(IncludeRule, DesignerReportsExactlyTheIncludesTheKernelRefuses)
{
    QTemporaryDir outer;
    const QString folder = outer.filePath(QStringLiteral("task"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    writeFile(outer.filePath(QStringLiteral("x.h")), "OUTSIDE 1;\n");
    writeFile(folder + QStringLiteral("/sub/in.h"), "INSIDE 1;\n");
    writeFile(folder + QStringLiteral("/near.h"), "NEAR 1;\n");

    const QString names[] = {
        QStringLiteral("near.h"),
        QStringLiteral("sub/in.h"),
        QStringLiteral("./sub/in.h"),
        QStringLiteral("../x.h"),
        QStringLiteral("sub/../../x.h"),
        QStringLiteral("..\\x.h"),
        QStringLiteral(". ./x.h"),
        QStringLiteral("C:x.h"),
        outer.filePath(QStringLiteral("x.h")),
        QStringLiteral("/etc/passwd"),
        // The kernel keeps the blanks after the name, a comment's too.
        QStringLiteral("near.h ! the steps"),
        QStringLiteral("near.h "),
        QStringLiteral("near.h\t"),
        QStringLiteral("  \tnear.h"),
    };
    setEnglish(true);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString task = QStringLiteral("A 1;\n#include ") + name + QStringLiteral("\nB 1;\n#EOF\n");
        const QString taskPath = folder + QStringLiteral("/task.tpl");
        writeFile(taskPath, task.toUtf8());

        const tpl::MacroExpansion designer = tpl::expandMacros(task, folder);
        const std::string kernel = kernelMessage(folder, taskPath);
        EXPECT_EQ(designer.messages.isEmpty(), kernel.empty())
            << "designer: " << designer.messages.join('\n').toStdString() << "\nkernel: " << kernel;
        EXPECT_FALSE(designer.text.contains(QLatin1String("OUTSIDE")));
        EXPECT_FALSE(designer.text.contains(QLatin1String("root:")));
    }
    setEnglish(false);
}

}  // namespace
