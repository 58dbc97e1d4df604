/*
 * Turns lists of errors and warnings into one HTML report and shows it in a dialog. The report is
 * made by free functions that need no dialog; the dialog adds the browser and the buttons. run
 * waits for the user's answer, while present returns at once and leaves the dialog to delete
 * itself. Both prepare it through setUpReport, which must set the intro before the report is
 * built, because buildReport reads it.
 */
#include "issuedialog.h"

#include "language.h"
#include "umxtheme.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

QStringList dedupeIssues(const QStringList &messages)
{
    static const QRegularExpression lineRef(QStringLiteral("^(?:строка|line)\\s+\\d+:\\s*"));
    QStringList result;
    QList<int> counts;
    // Maps a message without its line number to its index in result and counts, which grow
    // together.
    QHash<QString, int> positions;
    for (const QString &message : messages) {
        QString key = message;
        key.remove(lineRef);
        const auto it = positions.constFind(key);
        if (it != positions.constEnd()) {
            ++counts[*it];
            continue;
        }
        positions.insert(key, result.size());
        result.append(message);
        counts.append(1);
    }
    // The notes wait until all messages are read, as only then are the counts final.
    for (int i = 0; i < result.size(); ++i) {
        if (counts[i] > 1)
            result[i] += tr(" — и ещё %1 раз(а) то же самое дальше по файлу",
                            " — and %1 more time(s) the same further in the file")
                             .arg(counts[i] - 1);
    }
    return result;
}

QString issueSection(const QString &title, const QColor &colour, const QStringList &messages)
{
    if (messages.isEmpty())
        return QString();
    // The heading counts the messages before merging, so it may say 3 above a single item.
    QString html = QStringLiteral("<p style='color:%1;margin:14px 0 4px 0'><b>%2 (%3)</b></p><ul>")
                       .arg(colour.name(), title)
                       .arg(messages.size());
    for (const QString &message : dedupeIssues(messages))
        html += QStringLiteral("<li style='margin-bottom:5px'>%1</li>").arg(message.toHtmlEscaped());
    return html + QStringLiteral("</ul>");
}

IssueDialog::IssueDialog(QWidget *parent)
    : QDialog(parent)
{
    setSizeGripEnabled(true);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(16, 16, 16, 12);
    layout_->setSpacing(10);
    browser_ = new QTextBrowser;
    browser_->setOpenExternalLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    layout_->addWidget(browser_, 1);
    resize(720, 460);
}

// A text browser's hint does not grow with its text, so the dialog sets a floor of its own.
QSize IssueDialog::sizeHint() const
{
    return QDialog::sizeHint().expandedTo(QSize(720, 460));
}

void IssueDialog::setIntro(const QString &intro)
{
    intro_ = intro;
}

QString issueReportHtml(const QString &intro, const QStringList &errors, const QStringList &warnings)
{
    QString html = QStringLiteral("<div style='color:%1'>").arg(QStringLiteral("#e7eef7"));
    if (!intro.isEmpty()) {
        // Escaped first, then broken into lines: the other way round the <br> tags would be
        // escaped too and show as text.
        html += QStringLiteral("<p style='margin:0'>%1</p>")
                    .arg(intro.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    html += issueSection(::tr("Ошибки", "Errors"), QColor(0xff, 0x6b, 0x6b), errors);
    html += issueSection(::tr("Предупреждения", "Warnings"), QColor(0xe3, 0xb3, 0x41), warnings);
    html += QStringLiteral("</div>");
    return html;
}

void IssueDialog::buildReport(const QStringList &errors, const QStringList &warnings)
{
    browser_->setHtml(issueReportHtml(intro_, errors, warnings));
}

// Without acceptText there is a single Close button, which accepts. With it, that button accepts
// and Cancel rejects.
void IssueDialog::addButtons(const QString &acceptText)
{
    auto *box = new QDialogButtonBox;
    if (acceptText.isEmpty()) {
        box->addButton(::tr("Закрыть", "Close"), QDialogButtonBox::AcceptRole);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    } else {
        QPushButton *accept = box->addButton(acceptText, QDialogButtonBox::AcceptRole);
        box->addButton(::tr("Отмена", "Cancel"), QDialogButtonBox::RejectRole);
        connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    }
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout_->addWidget(box);
}

namespace {

void setUpReport(IssueDialog &dialog, const QString &title, const QString &intro,
                 const QStringList &errors, const QStringList &warnings, const QString &acceptText)
{
    dialog.setWindowTitle(title);
    dialog.setIntro(intro);
    dialog.buildReport(errors, warnings);
    dialog.addButtons(acceptText);
    theme::fitToScreen(&dialog);
}

} // namespace

// Blocks in exec. True means the accepting button, so the lone Close gives true as well; Escape
// gives false.
bool IssueDialog::run(QWidget *parent, const QString &title, const QString &intro,
                      const QStringList &errors, const QStringList &warnings,
                      const QString &acceptText)
{
    IssueDialog dialog(parent);
    setUpReport(dialog, title, intro, errors, warnings, acceptText);
    return dialog.exec() == QDialog::Accepted;
}

IssueDialog *IssueDialog::present(QWidget *parent, const QString &title, const QString &intro,
                                  const QStringList &errors, const QStringList &warnings)
{
    auto *dialog = new IssueDialog(parent);
    // The dialog is destroyed after it closes, so a caller must not use the returned pointer
    // beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setUpReport(*dialog, title, intro, errors, warnings, QString());
    dialog->open();
    return dialog;
}
