#pragma once

#include "tplproject.h"

#include <QList>
#include <QWidget>

class QPainter;

// What a port launches into the grid: a(t) over the whole run and, below it,
// the amplitude spectrum with the carrier and the port's single-mode band.
// The owner hands over copies; nothing is kept in sync afterwards.
class SignalPreview : public QWidget
{
    Q_OBJECT

public:
    explicit SignalPreview(QWidget *parent = nullptr);

    void setPort(const tpl::Port &port, const tpl::Project &project);
    QSize minimumSizeHint() const override;

    // The port's own kernel pulse at time t (ns), for ports without a
    // signal file.
    double kernelPulseValue(double t) const;

    // What the last setPort computed; the owner's dialogs and the tests
    // read these.
    const QList<double> &samples() const { return m_samples; }
    const QList<double> &spectrum() const { return m_spectrum; }
    double samplePeak() const { return m_samplePeak; }
    double spectrumPeak() const { return m_spectrumPeak; }
    double topFrequency() const { return m_topFrequency; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void recompute();
    void paintWaveform(QPainter &painter, const QRectF &pane) const;
    void paintSpectrum(QPainter &painter, const QRectF &pane) const;
    double runTime() const;
    double carrier() const;

    tpl::Port m_port;
    tpl::Project m_project;
    QList<double> m_samples;
    QList<double> m_spectrum;
    double m_samplePeak = 1.0;
    double m_spectrumPeak = 1.0;
    double m_topFrequency = 1.0;
};
