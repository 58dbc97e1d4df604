#pragma once

#include <QWidget>

class MemoryDonut;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

// The wizard's "Check" section: what the task computes, whether it fits
// this computer's memory, the task file's text, and the buttons that finish
// the wizard. The wizard fills the texts.
class CheckPage : public QWidget
{
    Q_OBJECT
public:
    explicit CheckPage(QWidget *parent = nullptr);

    // The captions say the texts under them are being checked again; the
    // texts keep their place until the verdict replaces them.
    void showChecking(bool checking);
    bool showsChecking() const { return checking; }

    // The report of an opened file, kept here when it came after the user
    // had begun to work, until the user hides it or another task comes.
    void showOpenReport(const QString &title, const QString &html);
    void hideOpenReport();

    QPlainTextEdit *summaryText = nullptr;
    MemoryDonut *memoryDonut = nullptr;
    QLabel *memoryStatus = nullptr;
    QPlainTextEdit *previewText = nullptr;
    QPushButton *saveAsSampleButton = nullptr;
    QPushButton *generateButton = nullptr;
    QLabel *summaryCaption = nullptr;
    QLabel *previewCaption = nullptr;
    QWidget *openReportBox = nullptr;
    QLabel *openReportTitle = nullptr;
    QTextBrowser *openReportText = nullptr;
    QPushButton *openReportHide = nullptr;

private:
    bool checking = false;
};
