/*
 * Prepares the program state the kernel dialog tests need and gives them helpers that find
 * controls by object name. The environment registers itself during static initialisation, and its
 * hooks run around the creation of the application. TaskText composes the text of a task, and
 * WriteTask adds the end mark and stores it in the test home.
 */
#include "kerneldialogstestkit.h"

#include "app_info.h"
#include "guitestenvironment.h"
#include "kerneldialogs.h"
#include "profilestore.h"
#include "translatedtestenvironment.h"
#include "umxabout.h"
#include "umxi18n.h"
#include "umxtheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The kernel's own set-up: its program id (about box), its dialogs.
class KernelDialogsEnvironment : public TranslatedTestEnvironment
{
public:
    KernelDialogsEnvironment() : TranslatedTestEnvironment("test_kernel_dialogs") {}

protected:
    void beforeApplication() override { AfxSetProfileName("UMXKDIALOGTEST"); }
    void afterApplication() override
    {
        // The base class goes first, so that the kernel's steps come on top of its set-up.
        TranslatedTestEnvironment::afterApplication();
        theme::setProgramId(QString::fromLatin1(appInfo().programName).toLower());
        umxabout::installDialogHook();
        RegisterKernelDialogs();
    }
};

// Only the initialiser matters: it registers the environment before main() runs the tests.
// GoogleTest owns and deletes the object.
[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new KernelDialogsEnvironment);

} // namespace

std::string WriteTask(const QString &name, const QString &text)
{
    const QString path = QDir(testHome()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((text + QStringLiteral("#EOF\n")).toLatin1());
    return path.toLocal8Bit().toStdString();
}

QString ControlText(QWidget *dialog, const char *name)
{
    QWidget *widget = dialog->findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        return text->toPlainText();
    // A missing widget is null and fails all three casts, which gives the empty text.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QString();
}

void TypeInto(QWidget *dialog, const char *name, const QString &text)
{
    if (auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(name))) {
        edit->selectAll();
        // Inserting over the full selection replaces the old text, subject to the edit's validator
        // if it has one.
        edit->insert(text);
    }
}

void Click(QWidget *dialog, const char *name)
{
    if (auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name)))
        button->click();
}

LanguageScope::LanguageScope(bool russian) { umxi18n::setLanguage(russian ? 1 : 2); }

// Sets language 2 whatever was in force before, so a nested scope does not bring back the outer
// one's choice.
LanguageScope::~LanguageScope() { umxi18n::setLanguage(2); }

QString TaskText(const QString &parmLines, const QString &outputLines)
{
    // parmLines must end in a line break, because the end mark of the section follows it directly.
    return QStringLiteral("#STEP\n#PARM\nLONG_UNIT mm;\nTIME_UNIT ns;\nFREQ_UNIT GHz;\n"
                          "X_MIN 0;\nX_MAX 98;\nY_MIN 0;\nY_MAX 48;\nDELTA 1;\n") + parmLines
         + QStringLiteral("#END_PARM\n#TOPOLOGY\n"
                          "BLOCK 1;\nRECT_STAT METAL; 10; 20; 0; 5;\nEND_B\n"
                          "BLOCK 2;\nCIRCLE_STAT METAL; 1; 2; 0; 1.5;\nEND_B\n"
                          "BLOCK 3;\nINPUT_X ; 0; 10; 0; 1000; 1; 0; ;\nEND_B\n"
                          "#END_TOPOLOGY\n#LINK_LIST\nT 1; 0; 0;\nT 2; 30; 20;\nT 3; 0; 2;\n#END_LINK\n#OUTPUT\n")
         + (outputLines.isEmpty() ? QStringLiteral("FILE guide;\n") : outputLines)
         + QStringLiteral("#END_OUTPUT\n#END_STEP\n");
}
