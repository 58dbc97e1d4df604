// The bodies table of the import dialog: what each body becomes, the choices
// remembered between imports, and the body colours of the 3-D view.

#include "import3ddialog.h"

#include "language.h"
#include "materialguess.h"
#include "materialspec.h"
#include "meshview.h"
#include "numberspin.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QTableWidget>

namespace {

// Index of the last entry of the material combo in fillBodiesTable. The entries before it, 0 to 3,
// are the material codes themselves, so reordering that list or adding to it means changing this
// number and the tests against 3.
constexpr int kDoNotInsert = 4;
const QColor kSettled(0x9f, 0xb0, 0xc8);
const QColor kOpen(0xe3, 0xb3, 0x41);

// Enabled only, so the cell can be neither edited nor selected; the table takes ownership through
// setItem.
QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

// Row i stands for mesh.bodies[i]; materialChoices, rememberMaterial and the handlers below rely
// on that. Every call builds new widgets from the settings, so a choice made by hand outlives a
// change of unit only because rememberMaterial has stored it.
void Import3DDialog::fillBodiesTable()
{
    updating = true;
    bodiesTable->setRowCount(int(mesh.bodies.size()));
    QSettings settings;
    for (int i = 0; i < int(mesh.bodies.size()); ++i) {
        const import3d::MeshBody &body = mesh.bodies[size_t(i)];
        // Starting point for a body that nothing recognizes: inserted, as metal.
        import3d::BodyMaterial choice{true, 0, 1.0};
        QString fileText = body.material;
        bool settled = false;

        // A stored choice goes before any guess, so what the user once picked overrides the
        // built-in recognition. The key of the material name is tried first, and the body's name
        // only if that gives no valid entry.
        if (import3d::parseMaterialSpec(settings.value(import3d::materialSettingsKey(body.material)).toString(),
                                        choice)
            || import3d::parseMaterialSpec(settings.value(import3d::materialSettingsKey(body.name)).toString(),
                                           choice)) {
            settled = true;
            fileText = ::tr("%1 (запомнено)", "%1 (remembered)").arg(body.material);
        } else {
            import3d::MaterialGuess guess = import3d::recognizeMaterial(body.material);
            if (!guess.found)
                guess = import3d::recognizeMaterial(body.name);
            if (guess.found) {
                choice = {!guess.skip, guess.material, guess.eps};
                fileText = guess.label;
                settled = true;
            }
        }

        QTableWidgetItem *nameItem = fixedItem(body.name);
        nameItem->setToolTip(body.name);
        bodiesTable->setItem(i, 0, nameItem);

        QTableWidgetItem *fileItem = fixedItem(settled ? fileText : QStringLiteral("? ") + body.material);
        fileItem->setForeground(settled ? kSettled : kOpen);
        fileItem->setToolTip(settled ? ::tr("Узнано по имени", "Recognized by name")
                                     : ::tr("Имя не узнано — выберите материал сами",
                                            "Name not recognized: choose the material yourself"));
        bodiesTable->setItem(i, 1, fileItem);

        auto *combo = new QComboBox;
        combo->addItems({::tr("Металл", "Metal"), ::tr("Магнитная стенка", "Magnetic wall"),
                         ::tr("Поглотитель", "Absorber"), ::tr("Диэлектрик", "Dielectric"),
                         ::tr("Не вставлять", "Do not insert")});
        // A body that is not inserted shows entry 4 whatever its material; codes 1 to 3 are their
        // own index, and anything else falls back to metal.
        const bool special = choice.material >= 1 && choice.material <= 3;
        combo->setCurrentIndex(!choice.insert ? kDoNotInsert : special ? choice.material : 0);
        bodiesTable->setCellWidget(i, 2, combo);

        auto *eps = new NumberSpin;
        eps->showAllDecimals(true);
        eps->setRange(0.001, 1000000.0);
        eps->setDecimals(3);
        // Only a dielectric has a permittivity to edit. Other rows hold 2.0 greyed out, which
        // becomes the starting value when the user switches them to dielectric.
        if (choice.material == 3) {
            eps->setValue(choice.eps);
            eps->setEnabled(choice.insert);
        } else {
            eps->setValue(2.0);
            eps->setEnabled(false);
        }
        bodiesTable->setCellWidget(i, 3, eps);

        // Connected after the initial values are set, so filling a row does not count as a user's
        // choice. The choice is stored before the colours and the section are renewed.
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i, eps](int index) {
            eps->setEnabled(index == 3);
            if (updating)
                return;
            rememberMaterial(i);
            meshView->setBodyColors(bodyColors());
            updateSection();
        });
        // No recolouring here: bodyColors depends on the kind of material, not on eps.
        connect(eps, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this, i] {
            if (updating)
                return;
            rememberMaterial(i);
            updateSection();
        });
    }
    updating = false;
}

// The widgets are the only store of the choices. "Do not insert" comes back as material 0 with
// insert false, so the former material is lost; a row without a combo counts as inserted metal.
QList<import3d::BodyMaterial> Import3DDialog::materialChoices() const
{
    QList<import3d::BodyMaterial> choices;
    for (int row = 0; row < bodiesTable->rowCount(); ++row) {
        const auto *combo = qobject_cast<QComboBox *>(bodiesTable->cellWidget(row, 2));
        const auto *eps = qobject_cast<QDoubleSpinBox *>(bodiesTable->cellWidget(row, 3));
        const int k = combo ? combo->currentIndex() : 0;
        import3d::BodyMaterial choice;
        choice.material = k >= 1 && k <= 3 ? k : 0;
        choice.insert = k != kDoNotInsert;
        choice.eps = eps ? eps->value() : 1.0;
        choices.append(choice);
    }
    return choices;
}

// Bodies with the same material name share one entry: the last choice made for any of them wins,
// and the other rows show it only after the next fillBodiesTable.
void Import3DDialog::rememberMaterial(int row)
{
    const QList<import3d::BodyMaterial> choices = materialChoices();
    if (row < 0 || row >= choices.size() || row >= int(mesh.bodies.size()))
        return;
    const import3d::MeshBody &body = mesh.bodies[size_t(row)];
    const QString &name = body.material.isEmpty() ? body.name : body.material;
    QSettings settings;
    settings.setValue(import3d::materialSettingsKey(name), import3d::materialSpec(choices[row]));
}

// Reads the table, so it has to be filled for the current mesh first; a body that has no row yet
// gets the metal colour.
QList<QColor> Import3DDialog::bodyColors() const
{
    const QList<import3d::BodyMaterial> choices = materialChoices();
    QList<QColor> colors;
    for (size_t i = 0; i < mesh.bodies.size(); ++i) {
        const import3d::MeshBody &body = mesh.bodies[i];
        const QColor own = QColor::fromRgb(QRgb(0xff000000u | body.color));
        auto ownOr = [&](const char *fallback) { return body.hasColor ? own : QColor(fallback); };
        if (qsizetype(i) >= choices.size()) {
            colors.append(ownOr("#c9a27e"));
            continue;
        }
        const import3d::BodyMaterial &choice = choices[qsizetype(i)];
        // A body left out ignores its own colour and is drawn at alpha 50 of 255, about a fifth
        // opaque, so that it doesn't hide the others.
        if (!choice.insert) {
            QColor faint(0x9f, 0xb0, 0xc8);
            faint.setAlpha(50);
            colors.append(faint);
        } else if (choice.material == 1) {
            colors.append(ownOr("#b48cff"));
        } else if (choice.material == 2) {
            colors.append(ownOr("#6a6f78"));
        } else if (choice.material == 3) {
            colors.append(ownOr("#7fb8ff"));
        } else {
            colors.append(ownOr("#c9a27e"));
        }
    }
    return colors;
}
