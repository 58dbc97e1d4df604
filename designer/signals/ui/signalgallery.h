#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

// The twelve waveform kinds as picture tiles, with the chosen kind's
// description under them.
class SignalGallery : public QWidget
{
    Q_OBJECT

public:
    explicit SignalGallery(QWidget *parent = nullptr);

    // The kind of the current tile; 0 when none is current.
    int currentKind() const;
    // Makes the kind's tile current, emitting currentChanged as a click
    // would; a kind without a tile changes nothing.
    void setCurrentKind(int kind);
    void updateDescription();

signals:
    void currentChanged();

private:
    QListWidget *m_tiles = nullptr;
    QLabel *m_description = nullptr;
};
