#pragma once

#include <QWidget>

class MemoryDonut;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The wizard's "Check" section: what the task computes, whether it fits
// this computer's memory, the task file's text, and the buttons that finish
// the wizard. The wizard fills the texts.
class CheckPage : public QWidget
{
    Q_OBJECT
public:
    explicit CheckPage(QWidget *parent = nullptr);

    QPlainTextEdit *summaryText = nullptr;
    MemoryDonut *memoryDonut = nullptr;
    QLabel *memoryStatus = nullptr;
    QPlainTextEdit *previewText = nullptr;
    QPushButton *saveAsSampleButton = nullptr;
    QPushButton *generateButton = nullptr;
};
