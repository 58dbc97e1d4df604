// The main toolbar, the animation bar and the command-state refresh that
// copies the active pane's state onto every command and control.
#include "mainwindow.h"

#include "commandicons.h"
#include "fielddocument.h"
#include "fieldpane.h"
#include "viewsettings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>
#include <initializer_list>

namespace umxflux {

namespace {

// Local to this source file, so the helper of the same name in the menus source does not clash
// with it when linking.
QString ru(const char *text)
{
    return QString::fromUtf8(text);
}

}  // namespace

// Draws the sync command's icon with a dot in its lower right corner, green while following and
// red otherwise. It is drawn at single and double density so that it stays sharp on high-density
// screens.
QIcon followIcon(bool following)
{
    const QIcon base = commandIcon(QStringLiteral("ID_SYNC_KERNEL"));
    QIcon icon;
    for (double ratio : {1.0, 2.0}) {
        const int side = int(20 * ratio);
        QPixmap pixmap(side, side);
        // Set before painting starts, so both passes use the same 20 by 20 coordinates: at ratio 2
        // the pixmap is 40 pixels wide, but the dot still begins at 11.5.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(0, 0, base.pixmap(QSize(20, 20), ratio, QIcon::Normal, QIcon::Off));
        p.setPen(QPen(QColor(0x0a, 0x0e, 0x16), 1.5));
        p.setBrush(following ? QColor(0x5c, 0xe0, 0x8a) : QColor(0xff, 0x6b, 0x6b));
        p.drawEllipse(QRectF(11.5, 11.5, 8, 8));
        // Painting has to end before the icon takes its copy of the pixmap.
        p.end();
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

// Builds the main bar, then the animation bar with its controls, and last adds both bars' toggles
// to the panels submenu, which buildMenus must have made by then.
void MainWindow::buildToolBars()
{
    mainToolBar = addToolBar(ru("Основная панель"));
    // QMainWindow tells toolbars apart by object name when it saves and restores a layout, so this
    // name should stay unique and unchanged.
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    mainToolBar->setIconSize(QSize(20, 20));
    mainToolBar->setMovable(true);
    // Nine groups, one a line.
    addCommands(mainToolBar, {"ID_FILE_OPEN", nullptr});
    addCommands(mainToolBar, {"ID_VIEW_ZOOM_P", "ID_VIEW_ZOOM_PX", "ID_VIEW_ZOOM_PY", nullptr});
    addCommands(mainToolBar, {"ID_VIEW_ZOOM_M", "ID_VIEW_ZOOM_MX", "ID_VIEW_ZOOM_MY", nullptr});
    addCommands(mainToolBar, {"ID_FLAGDRAWLINETOP", "ID_FLAGDRAWSURFACETOP", "ID_DIMENSION23SWITCHTOP",
                              "ID_VIEW_TOPOLOGY_BOUNDARY_EPS", "ID_VIEW_TOPOLOGY_BOUNDARY_METAL",
                              "ID_VIEW_TOPOLOGY_BOUNDARY_MAGNETIC", "ID_VIEW_TOPOLOGY_BOUNDARY_ABSORBER",
                              "ID_VIEW_TOPOLOGY_BOUNDARY_INPUT", "ID_VIEW_TOPOLOGY_SIZE_BLOCK",
                              "ID_VIEW_TOPOLOGY_SIZE_LINKLIST", nullptr});
    // On the bar B comes before Y.
    addCommands(mainToolBar,
                {"ID_FLAGDRAWLINEEPS", "ID_FLAGDRAWSURFACEEPS", "ID_DIMENSION23SWITCHEPS", "ID_VIEW_EPS_SIZE",
                 "ID_EPS_TYPE_EPS", "ID_EPS_TYPE_N", "ID_EPS_TYPE_B", "ID_EPS_TYPE_Y", nullptr});
    addCommands(mainToolBar, {"ID_FLAGDRAWLINE", "ID_FLAGDRAWSURFACE", "ID_DIMENSION23SWITCH",
                              "ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANXAXIES", "ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANYAXIES",
                              "ID_VIEW_FIELD_SIZE", nullptr});
    addCommands(mainToolBar, {"ID_VIEW_PROPORTIONALLY", nullptr});
    addCommands(mainToolBar, {"ID_VIEW_DEFAULT12", nullptr});
    addCommands(mainToolBar, {"ID_FILE_PRINT", "ID_APP_ABOUT"});
    // Puts the animation bar on a row of its own below the main one.
    addToolBarBreak(Qt::TopToolBarArea);

    animToolBar = addToolBar(ru("Такты"));
    animToolBar->setObjectName(QStringLiteral("animToolBar"));
    animToolBar->setIconSize(QSize(20, 20));
    addCommands(animToolBar, {"ID_SYNC_KERNEL", nullptr, "ID_ANIM_FIRST", "ID_ANIM_PREV", "ID_ANIM_PLAY",
                              "ID_ANIM_NEXT", "ID_ANIM_LAST"});

    frameSlider = new QSlider(Qt::Horizontal);
    frameSlider->setMinimumWidth(260);
    // Without keyboard focus the slider does not take the arrow keys after a click.
    frameSlider->setFocusPolicy(Qt::NoFocus);
    frameSlider->setToolTip(ru("Такт"));
    // The signal also fires when updateActions moves the slider. The flag tells the two apart:
    // without it, each refresh that moved the slider during playback would stop the playback.
    connect(frameSlider, &QSlider::valueChanged, this, [this](int v) {
        if (updatingActions)
            return;
        if (FieldPane *pane = activePane()) {
            // Playback stops first, so it does not run on from the frame the user has just picked.
            pane->setPlaying(false);
            pane->setFrameIndex(v);
        }
    });
    animToolBar->addWidget(frameSlider);

    frameLabel = new QLabel(QStringLiteral("—"));
    frameLabel->setProperty("mono", QStringLiteral("true"));
    frameLabel->setMinimumWidth(110);
    frameLabel->setAlignment(Qt::AlignCenter);
    animToolBar->addWidget(frameLabel);

    // The playback speed has no visible control; the hidden box keeps the
    // active pane's speed.
    speedSpin = new QSpinBox;
    speedSpin->setRange(1, 60);
    speedSpin->setValue(ViewSettings::load().speed);
    speedSpin->setToolTip(ru("Скорость проигрывания тактов"));
    speedSpin->setFocusPolicy(Qt::ClickFocus);
    // Does not test updatingActions: a speed from 1 to 60 written by updateActions is the one the
    // pane already has.
    connect(speedSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (FieldPane *pane = activePane())
            pane->setSpeed(v);
    });
    // The box is in no layout, so the window is made its parent to own and delete it.
    speedSpin->setParent(this);
    speedSpin->hide();

    animToolBar->addSeparator();
    auto *contrastLabel = new QLabel(ru("контраст ×"));
    contrastLabel->setProperty("dim", QStringLiteral("true"));
    animToolBar->addWidget(contrastLabel);
    contrastSpin = new QSpinBox;
    contrastSpin->setRange(1, 100);
    contrastSpin->setFocusPolicy(Qt::ClickFocus);
    contrastSpin->setToolTip(ru("Контраст раскраски и высоты: авто-пределы шкалы делятся на это число (значения за "
                                "пределами — крайним цветом)"));
    // The flag matters here because updateActions rounds the gain for display. A pane with gain
    // 2.5 shows 3, and without the check that 3 would be written back to the pane.
    connect(contrastSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (updatingActions)
            return;
        if (FieldPane *pane = activePane())
            pane->setGain(double(v));
    });
    animToolBar->addWidget(contrastSpin);
    addCommands(animToolBar, {nullptr, "ID_VIEW_PARAMETERS", "ID_FIELD_MODUL", "ID_FIELD_VALUE", "ID_FIELD_L", nullptr,
                              "ID_FILE_SAVE_IMAGE", "ID_EXPORT_ANIMATION"});

    // These are the bars' own toggle actions, so the check marks stay right when a bar is hidden
    // by other means.
    if (auto *panels = menuBar()->findChild<QMenu *>(QStringLiteral("panelsMenu"))) {
        mainToolBar->toggleViewAction()->setText(ru("Основная панель (Toolbar)"));
        animToolBar->toggleViewAction()->setText(ru("Панель тактов"));
        panels->addAction(mainToolBar->toggleViewAction());
        panels->addAction(animToolBar->toggleViewAction());
    }
}

// Brings commands and controls in line with the active pane. Without a pane the commands in
// paneActions are disabled, and those with a checked getter are unchecked.
void MainWindow::updateActions()
{
    FieldPane *pane = activePane();
    // Silences the slider and contrast handlers until the flag is cleared near the end. An early
    // return added in between would leave both controls dead.
    updatingActions = true;
    for (QAction *a : std::as_const(paneActions)) {
        const auto checked = checkedGetters.constFind(a);
        if (!pane) {
            a->setEnabled(false);
            if (checked != checkedGetters.constEnd())
                a->setChecked(false);
            continue;
        }
        const auto enabled = enabledGetters.constFind(a);
        // A command without an enabled getter is available whenever there is a pane.
        a->setEnabled(enabled == enabledGetters.constEnd() || enabled.value()(pane));
        if (checked != checkedGetters.constEnd())
            a->setChecked(checked.value()(pane));
    }
    if (QAction *follow = commandAction("ID_SYNC_KERNEL"))
        follow->setIcon(followIcon(pane && pane->document->isSync()));
    if (QAction *play = commandAction("ID_ANIM_PLAY"))
        play->setIcon(
            commandIcon(pane && pane->playing ? QStringLiteral("ID_ANIM_PAUSE") : QStringLiteral("ID_ANIM_PLAY")));
    if (frameSlider) {
        const int n = pane ? pane->frameCount() : 0;
        const int i = pane ? pane->frameIndex : 0;
        frameSlider->setEnabled(pane && n > 1);
        // The range goes first because setValue clamps to it. With 12 frames and index 4 the
        // slider runs from 0 to 11 and the label reads "5 / 12"; with no frames the range is 0 to
        // 0 and the label is a dash.
        frameSlider->setRange(0, std::max(n - 1, 0));
        frameSlider->setValue(pane ? i : 0);
        frameLabel->setText(n > 0 ? QStringLiteral("%1 / %2").arg(i + 1).arg(n) : QStringLiteral("—"));
    }
    if (pane && speedSpin && speedSpin->value() != pane->settings.speed)
        speedSpin->setValue(pane->settings.speed);
    if (pane && contrastSpin)
        contrastSpin->setValue(int(std::lround(pane->settings.gain)));
    // Without a pane the box keeps its last number but is greyed out.
    if (contrastSpin)
        contrastSpin->setEnabled(pane != nullptr);
    updatingActions = false;
    setWindowTitle(QStringLiteral("UmxFlux"));
}

}  // namespace umxflux
