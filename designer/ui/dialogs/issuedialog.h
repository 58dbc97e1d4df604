#pragma once

#include <QDialog>
#include <QStringList>

class QColor;
class QTextBrowser;
class QVBoxLayout;

// A modal report of the validator's errors and warnings, each message once.
class IssueDialog : public QDialog
{
    Q_OBJECT
public:
    // True when accepted. An empty acceptText gives one "Close" button that
    // accepts; otherwise that button accepts and "Cancel" rejects.
    static bool run(QWidget *parent, const QString &title, const QString &intro,
                    const QStringList &errors, const QStringList &warnings,
                    const QString &acceptText = QString());

    // The same report with one "Close" button, shown modal to its window
    // without a loop of its own: the caller goes on, and the report goes
    // with its parent.
    static IssueDialog *present(QWidget *parent, const QString &title, const QString &intro,
                                const QStringList &errors, const QStringList &warnings);

    explicit IssueDialog(QWidget *parent = nullptr);

    void setIntro(const QString &intro);
    void buildReport(const QStringList &errors, const QStringList &warnings);
    void addButtons(const QString &acceptText);

    QTextBrowser *browser() const { return browser_; }
    // At least the opening size, so fitting to the screen keeps a readable report.
    QSize sizeHint() const override;

private:
    QTextBrowser *browser_ = nullptr;
    QVBoxLayout *layout_ = nullptr;
    QString intro_;
};

// Folds messages that differ only in their leading line reference into the
// first, with a count of the repeats.
QStringList dedupeIssues(const QStringList &messages);
// HTML of a report: the intro's lines, then the errors and the warnings.
QString issueReportHtml(const QString &intro, const QStringList &errors, const QStringList &warnings);
// HTML of one titled list; empty for no messages.
QString issueSection(const QString &title, const QColor &colour, const QStringList &messages);
