/*
 * Gives a dialog test a clean start and short ways to reach what it checks. A test writes a model
 * with write or boxFile and calls open, which builds a new dialog and loads the file; the
 * accessors look inside that dialog, so open has to come first. Settings are cleared before and
 * after a test but not by open, so a second open shows what the first dialog stored.
 */
#pragma once

// The import dialog over a default task, with model files written by the
// test into a temporary folder, and its controls by object name.

#include "import3ddialog.h"
#include "languageguard.h"
#include "meshview.h"
#include "modelbytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A solid of an ASCII STL: the reader takes its name as body and material.
inline QByteArray asciiSolid(const QByteArray &name, const std::vector<StlFacet> &facets)
{
    QByteArray out = "solid " + name + "\n";
    for (const StlFacet &f : facets) {
        out += "facet normal 0 0 0\nouter loop\n";
        // Corner k takes floats 3k to 3k + 2. number() writes six significant digits, enough for
        // the small whole sizes used in these tests.
        for (int k = 0; k < 3; ++k)
            out += QByteArray("vertex ") + QByteArray::number(f[size_t(3 * k)]) + ' '
                   + QByteArray::number(f[size_t(3 * k + 1)]) + ' ' + QByteArray::number(f[size_t(3 * k + 2)])
                   + '\n';
        out += "endloop\nendfacet\n";
    }
    return out + "endsolid " + name + "\n";
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        QSettings().remove(QStringLiteral("import3d"));
    }
    void TearDown() override
    {
        // The dialog goes first, so that anything stored while it closes is cleared as well.
        dialog.reset();
        QSettings().remove(QStringLiteral("import3d"));
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        // ASSERT needs a function returning void, so a failed write is recorded and the test goes
        // on.
        EXPECT_TRUE(writeModelFile(path, bytes)) << path.toStdString();
        return path;
    }

    // A 10 x 20 x 30 box as binary STL, named box.stl.
    QString boxFile() { return write(QStringLiteral("box.stl"), binaryStl(boxFacets(0, 0, 0, 10, 20, 30))); }

    void open(const QString &path)
    {
        dialog = std::make_unique<Import3DDialog>(task);
        QString error;
        // On failure this leaves open, not the calling test.
        ASSERT_TRUE(dialog->loadModel(path, &error)) << error.toStdString();
    }

    template <class T>
    T *child(const char *name) const
    {
        // Searches the whole widget tree by type and object name, so renaming a control in the
        // dialog means renaming it here.
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    QString status() const { return text("sliceInfo"); }
    bool applyEnabled() const { return child<QPushButton>("import3dApply")->isEnabled(); }
    void clickPlane(const char *button) { child<QPushButton>(button)->click(); }
    QDoubleSpinBox *offsetBox() const { return child<QDoubleSpinBox>("sliceOffset"); }
    QSlider *slider() const { return child<QSlider>("sliceSlider"); }
    QTableWidget *bodies() const { return child<QTableWidget>("import3dBodies"); }
    // Columns 2 and 3 hold widgets, not items. They are looked up at every call, so a refilled
    // table gives its current ones; a wrong row or type gives null.
    QComboBox *materialCombo(int row) const { return qobject_cast<QComboBox *>(bodies()->cellWidget(row, 2)); }
    QDoubleSpinBox *epsBox(int row) const { return qobject_cast<QDoubleSpinBox *>(bodies()->cellWidget(row, 3)); }
    MeshView *view() const { return child<MeshView>("meshView"); }
    // The check boxes in layout order: centre, mirror, enlarge.
    QCheckBox *checkBox(int index) const { return dialog->findChildren<QCheckBox *>().value(index); }

    // Comes before the other members, so it is in place when a dialog builds its texts and is
    // destroyed after them.
    LanguageGuard english{true};
    QTemporaryDir dir;
    tpl::Project task;
    std::unique_ptr<Import3DDialog> dialog;
};
