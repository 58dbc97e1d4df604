// The section pass of the import dialog: cut, simplify, place and turn the
// section into task shapes, and show the result everywhere.

#include "import3ddialog.h"

#include "geometryview.h"
#include "language.h"
#include "meshview.h"
#include "sectionplacement.h"
#include "sectionsimplify.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

// Recomputes all that depends on the cut: it slices the mesh at the chosen plane and offset,
// simplifies and places a copy of the loops, turns them into shapes, fits the domain, and rewrites
// the status line, the notes and both views. The results stay in section, result, domain and
// preview for use after the call. With no plane chosen or no triangles it stops early, clearing
// the section in the 3-D view but leaving those four as they were.
void Import3DDialog::updateSection()
{
    // While updating is set the call changes nothing, not even the button.
    if (updating)
        return;
    // Disabled first, so that the early return below leaves nothing to apply; the last line
    // enables it again if shapes came out.
    applyButton->setEnabled(false);
    if (!planeChosen || mesh.triangles.empty()) {
        statusLine->setText(::tr("Выберите плоскость: щёлкните по цветному прямоугольнику на модели или по кнопке XY, YZ, XZ.",
                                 "Choose a plane: click a colored rectangle on the model or the XY, YZ, XZ button."));
        meshView->setSection(import3d::MeshSection());
        return;
    }

    const double offset = offsetBox->value();
    meshView->setPlane(plane, offset);
    section = import3d::sliceMesh(mesh, plane, offset);
    meshView->setSection(section);

    // Simplifies a copy: the 3-D view and the contour count keep the loops as cut, and only the
    // shapes are made from the reduced ones. The limit passed is half of task.delta, so 0.2 gives
    // 0.1, but at least 1e-6 should delta be zero.
    import3d::MeshSection loops = section;
    import3d::simplifySection(loops, std::max(0.5 * task.delta, 1e-6));

    import3d::SectionPlacement placement;
    placement.quarterTurns = quarterTurns;
    placement.mirror = mirrorBox->isChecked();
    // Comes after the turns and the mirror are set, because the shift is worked out from the
    // placement as filled in so far.
    if (centreBox->isChecked())
        placement.shift = import3d::centringShift(loops, task, placement);

    // Numbering starts at an id the task has free, since the shapes join the task's own in preview
    // below.
    const int firstId = task.nextFreeId();
    const QList<import3d::BodyMaterial> choices = materialChoices();
    result = import3d::loopsToShapes(mesh, loops, choices, placement, firstId);

    const import3d::DomainFit fit = import3d::fitDomain(result.shapes, task, enlargeBox->isChecked());
    domain = {fit.xMin, fit.xMax, fit.yMin, fit.yMax};

    const QString planeText = import3d::planeName(plane);
    const QString axisText = import3d::normalAxisName(plane);
    const QString offsetText = tpl::formatNumber(offset);
    if (!section.bodies.isEmpty()) {
        int contours = 0;
        for (const import3d::BodySection &body : section.bodies)
            contours += int(body.loops.size());
        statusLine->setText(
            ::tr("Срез %1 при %2 = %3 мм: задето %4, контуров %5 → в задание пойдёт %6.",
                 "Section %1 at %2 = %3 mm: %4 hit, %5 contours -> %6 go into the task.")
                .arg(planeText, axisText, offsetText,
                     tpl::pluralText(int(section.bodies.size()), ::tr("тело", "body"), ::tr("тела", "bodies"),
                                     ::tr("тел", "bodies")),
                     QString::number(contours),
                     tpl::pluralText(int(result.shapes.size()), ::tr("фигура", "shape"), ::tr("фигуры", "shapes"),
                                     ::tr("фигур", "shapes"))));
    } else {
        statusLine->setText(::tr("Плоскость %1 при %2 = %3 мм не задевает модель.",
                                 "Plane %1 at %2 = %3 mm does not touch the model.")
                                .arg(planeText, axisText, offsetText));
    }

    QStringList notes = result.notes;
    if (fit.beyond)
        notes.append(fit.note);
    notesLabel->setText(notes.join(QLatin1Char('\n')));
    notesLabel->setStyleSheet(notes.isEmpty() ? QString() : QStringLiteral("color:%1;").arg(QStringLiteral("#e3b341")));

    // The new shapes and domain go into a copy; task itself is only read here.
    preview = task;
    preview.xMin = domain.xMin;
    preview.xMax = domain.xMax;
    preview.yMin = domain.yMin;
    preview.yMax = domain.yMax;
    preview.shapes.append(result.shapes);
    previewView->setProject(&preview);
    if (pages->currentIndex() == 1)
        previewView->fitToDomain();

    applyButton->setEnabled(!result.shapes.isEmpty());
}
