#pragma once

#include "epsfile.h"
#include "tplproject.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include <cstdint>

class EpsMapView;
class QCheckBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class SignalGallery;
class SignalPreview;

// "1.5 KB": the short size of a file the dialog writes, in the current
// language.
QString fileSizeText(std::int64_t bytes);

// "Auxiliary files": makes an incident-wave .sig file from a waveform and a
// permittivity .eps map from a formula, each with a live preview. It writes
// the files the user names and gives nothing back to its caller.
class FileMakerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FileMakerDialog(const tpl::Project &project, QWidget *parent = nullptr);

    // Signal page.
    tpl::Signal signalFromControls() const;
    // The one-port task the .sig file is written and previewed for.
    tpl::Project projectForSignal() const;
    void refreshSignal();
    void saveSig();
    // Warns when more tones came with the points than a file carries; true
    // when it did.
    bool checkToneLimit();

    // The points table.
    void fillTable();
    void readTable();
    void takeFromWaveform();
    void loadTable();
    // Asks for a file when the path is empty.
    void openSig(const QString &path = QString());

    // Distribution page.
    tpl::EpsGrid epsGridFromControls() const;
    void refreshEps();
    void openEps();
    void saveEps();

private:
    QWidget *buildSignalPage();
    QWidget *buildPointsGroup();
    QWidget *buildEpsPage();
    void addHideableRow(QFormLayout *form, const QString &label, QWidget *field);
    void setFieldShown(QWidget *field, bool shown);
    QString signalWarnings(const tpl::Signal &signal, const tpl::SamplingPlan &plan) const;
    void setSignalFields(const tpl::Signal &signal);
    // The points become the custom table the page shows.
    void showAsTable(const QList<QPointF> &points, const QList<double> &tones);
    bool readPointsFile(const QString &path, QString *text);
    void addRow();
    void deleteRow();
    void clearPoints();
    void cellChanged();
    bool readUserFile(const QString &path, std::int64_t maxBytes, QByteArray *bytes);
    void reportSkippedLines(const QList<int> &lines);
    // Shows why when the file could not be written.
    bool writeChosenFile(const QString &path, const QByteArray &bytes);
    // eps - 1 of the formula at every node; empty with the reason, or with
    // none for an empty formula.
    QList<double> sampledFormula(const tpl::EpsGrid &grid, QString *error) const;
    double epsLoadedValue(double x, double y) const;

    tpl::Project m_project;
    QTabWidget *m_tabs = nullptr;

    SignalGallery *m_gallery = nullptr;
    SignalPreview *m_preview = nullptr;
    QDoubleSpinBox *m_amp = nullptr;
    QDoubleSpinBox *m_start = nullptr;
    QDoubleSpinBox *m_duration = nullptr;
    QDoubleSpinBox *m_f1 = nullptr;
    QDoubleSpinBox *m_f2 = nullptr;
    QDoubleSpinBox *m_tones = nullptr;
    QDoubleSpinBox *m_periods = nullptr;
    QDoubleSpinBox *m_tau = nullptr;
    QDoubleSpinBox *m_rise = nullptr;
    QDoubleSpinBox *m_fall = nullptr;
    QLineEdit *m_formula = nullptr;
    QGroupBox *m_pointsGroup = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_tableInfo = nullptr;
    QPushButton *m_loadTable = nullptr;
    QPushButton *m_fromWaveform = nullptr;
    bool m_filling = false;
    QDoubleSpinBox *m_sigDelta = nullptr;
    QDoubleSpinBox *m_sigTime = nullptr;
    QLineEdit *m_sigName = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_warnings = nullptr;

    QList<QPointF> m_points;  // (t in ns, a)
    QList<double> m_freqTones; // GHz
    QList<int> m_badRows;     // table rows, from 1, that are not two numbers
    QMap<QWidget *, QLabel *> m_rowLabels;

    QLineEdit *m_epsFormula = nullptr;
    QDoubleSpinBox *m_epsDelta = nullptr;
    QCheckBox *m_epsCentred = nullptr;
    QDoubleSpinBox *m_epsX0 = nullptr;
    QDoubleSpinBox *m_epsX1 = nullptr;
    QDoubleSpinBox *m_epsY0 = nullptr;
    QDoubleSpinBox *m_epsY1 = nullptr;
    QLineEdit *m_epsName = nullptr;
    EpsMapView *m_epsMap = nullptr;
    QLabel *m_epsInfo = nullptr;
    QLabel *m_epsNote = nullptr;
    QLabel *m_epsSource = nullptr;
    QPushButton *m_epsBack = nullptr;
    QPushButton *m_saveEps = nullptr;
    QList<double> m_loadedValues; // empty: the map comes from the formula
    tpl::EpsGrid m_loadedGrid;
};
