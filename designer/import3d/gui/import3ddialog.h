#pragma once

#include "mesh.h"
#include "meshsection.h"
#include "sectionshapes.h"
#include "sliceplane.h"
#include "tplproject.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

class GeometryView;
class MeshView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;

// The modal dialog of a 3-D import: the user turns the model, picks an axis
// plane and its offset, the file's unit, the placement and what each body
// becomes, and sees the section as task shapes. Works on a copy of the task;
// after Apply the caller takes the shapes, the domain and the comment.
class Import3DDialog : public QDialog
{
    Q_OBJECT
public:
    struct Domain {
        double xMin = 0.0;
        double xMax = 0.0;
        double yMin = 0.0;
        double yMax = 0.0;
    };

    Import3DDialog(const tpl::Project &task, QWidget *parent = nullptr);
    ~Import3DDialog() override;

    // False with the reader's text when the file cannot be read; the dialog
    // then stays as it was.
    bool loadModel(const QString &path, QString *error = nullptr);

    // What the last section pass left: the new shapes and the notes.
    const import3d::SectionShapes &sectionResult() const { return result; }
    // The domain to use; the task's own unless the section needed more room.
    const Domain &newDomain() const { return domain; }
    bool domainChanged() const;
    // The task description line of this import.
    QString geometryComment() const;

    // One entry per row of the bodies table, in body order.
    QList<import3d::BodyMaterial> materialChoices() const;
    // One colour per body of the working mesh, for the 3-D view.
    QList<QColor> bodyColors() const;

private:
    void buildUi();
    void setMode(bool showPreview);
    void rebuildModel();
    void resetSliceRange();
    void choosePlane(tpl::SlicePlane p);
    void fillBodiesTable();
    void rememberMaterial(int row);
    void updateSection();

    tpl::Project task;
    tpl::Project preview;
    QString modelPath;
    import3d::Mesh loadedMesh;
    import3d::Mesh mesh;
    double unitScale = 0.0;
    tpl::SlicePlane plane = tpl::SlicePlane::XY;
    bool planeChosen = false;
    double offsetMin = 0.0;
    double offsetMax = 1.0;
    import3d::MeshSection section;
    import3d::SectionShapes result;
    Domain domain;
    int32_t quarterTurns = 0;
    bool updating = false;

    QLabel *modelLine = nullptr;
    QButtonGroup *modeGroup = nullptr;
    QStackedWidget *pages = nullptr;
    MeshView *meshView = nullptr;
    GeometryView *previewView = nullptr;
    QButtonGroup *planeGroup = nullptr;
    QLabel *axisLabel = nullptr;
    QSlider *slider = nullptr;
    QDoubleSpinBox *offsetBox = nullptr;
    QLabel *statusLine = nullptr;
    QTableWidget *bodiesTable = nullptr;
    QComboBox *unitsCombo = nullptr;
    QCheckBox *centreBox = nullptr;
    QCheckBox *mirrorBox = nullptr;
    QCheckBox *enlargeBox = nullptr;
    QLabel *notesLabel = nullptr;
    QPushButton *applyButton = nullptr;
};
