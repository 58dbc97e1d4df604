// The command table: 10 window commands and 77 commands on the active pane,
// each one QAction shared by menus, toolbars and shortcuts.
#include "mainwindow.h"

#include "commandicons.h"
#include "fielddocument.h"
#include "fieldpane.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>

namespace umxflux {

namespace {

// The tooltip shows only the first shortcut; the status tip none.
void setTips(QAction *a, const QString &text, const QString &tip, const QList<QKeySequence> &keys)
{
    // An empty tip falls back to the command text, so neither tip is left blank while the text is
    // set.
    const QString base = tip.isEmpty() ? text : tip;
    QString tooltip = base;
    // Written in the platform's own notation, so the key reads as on the user's menus. With
    // Ctrl+S, the save-image tooltip ends in "  (Ctrl+S)" on Windows and Linux. The check for an
    // empty list must stay: many commands pass {}, and first() may not be called on an empty list.
    if (!keys.isEmpty())
        tooltip += QStringLiteral("  (") + keys.first().toString(QKeySequence::NativeText) + QLatin1Char(')');
    a->setToolTip(tooltip);
    a->setStatusTip(base);
}

// Takes a combination such as Ctrl+F4 as well as a bare key, since Qt::Key converts to
// QKeyCombination. The table can therefore write both forms the same way.
QKeySequence key(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// A key of the numeric keypad with a modifier.
QKeySequence pad(Qt::KeyboardModifier modifier, Qt::Key k)
{
    // KeypadModifier ties the shortcut to the numeric keypad. Without it, Ctrl+4 on the main digit
    // row would rotate the scene too.
    return QKeySequence(QKeyCombination(modifier | Qt::KeypadModifier, k));
}

// For visible texts, which hold Cyrillic and signs such as ε and …, so the literals must be read
// as UTF-8. Command ids are plain ASCII and go through QLatin1String or QStringLiteral instead.
QString ru(const char *text)
{
    return QString::fromUtf8(text);
}

// Enabled getter for the switches that refine the topology picture: they are of use when the
// outline or the fill, or both, are on.
bool topologyShown(FieldPane *p)
{
    return p->settings.topoOutline || p->settings.topoSurface;
}

// Enabled getter for the playback commands: with one frame or none there is nothing to step to.
bool severalFrames(FieldPane *p)
{
    return p->frameCount() > 1;
}

}  // namespace

// Builds a command that works without a pane. Unlike makePaneAction it enters neither paneActions
// nor the getter tables, and its trigger is not followed by updateActions. A command made here
// that changes something shown by a check mark has to see to the refresh itself.
QAction *MainWindow::makeAction(const QString &id, const QString &text, const QString &tip,
                                const QList<QKeySequence> &keys, std::function<void()> trigger)
{
    // The window is the parent, so it owns the action; the raw pointers in the tables stay good as
    // long as the window does not delete the action early.
    auto *a = new QAction(commandIcon(id), text, this);
    a->setObjectName(id);
    a->setShortcuts(keys);
    setTips(a, text, tip, keys);
    // The checked flag that triggered carries is dropped, because a trigger takes no arguments.
    // With the window as context, the connection ends when the window goes.
    connect(a, &QAction::triggered, this, [trigger = std::move(trigger)](bool) { trigger(); });
    // Ids must be unique. A second insert under the same id replaces the entry, while the earlier
    // action lives on as a child of the window with its shortcuts still active.
    commandActions.insert(id, a);
    // Adding the action to the window itself makes its shortcuts work even when no menu or toolbar
    // holds it.
    addAction(a);
    return a;
}

// Builds a command that acts on whichever pane is active when it is triggered. The two getters are
// optional: checked makes the action a switch, enabled tells when it may be used. Both are stored
// by action so that a refresh can ask them about the current pane.
QAction *MainWindow::makePaneAction(const QString &id, const QString &text, const QString &tip,
                                    const QList<QKeySequence> &keys, PaneTrigger trigger, PaneGetter checked,
                                    PaneGetter enabled)
{
    auto *a = new QAction(commandIcon(id), text, this);
    a->setObjectName(id);
    a->setShortcuts(keys);
    setTips(a, text, tip, keys);
    // An empty std::function tests false, so a command without a getter stays a plain push command
    // and gets no entry in the table.
    if (checked) {
        a->setCheckable(true);
        checkedGetters.insert(a, std::move(checked));
    }
    // An action with no entry here has no condition of its own. The size lines along X and Y are
    // such a case, unlike the block sizes, which depend on topologyShown.
    if (enabled)
        enabledGetters.insert(a, std::move(enabled));
    connect(a, &QAction::triggered, this, [this, trigger = std::move(trigger)](bool) {
        // A refresh writes states; what that sets off must not act back.
        if (updatingActions)
            return;
        // The pane is looked up at each trigger and not captured, so one action serves all
        // sub-windows and holds no pointer to a closed one. Without a pane the trigger is not run.
        FieldPane *pane = activePane();
        if (!pane)
            return;
        // The trigger may close the pane, as ID_FILE_CLOSE does, so the pointer must not be used
        // after this call. The refresh that follows takes no pane for that reason and looks at the
        // state the trigger left behind.
        trigger(pane);
        updateActions();
    });
    commandActions.insert(id, a);
    // Lists the pane commands apart from the window commands, which commandActions holds as well.
    paneActions.append(a);
    addAction(a);
    return a;
}

QAction *MainWindow::commandAction(const char *id) const
{
    // Gives null for an unknown id; addCommands relies on this to pass over such ids.
    return commandActions.value(QLatin1String(id), nullptr);
}

// Needs the command table filled first: before buildActions has run, every id is unknown and just
// the separators would be added.
void MainWindow::addCommands(QWidget *to, std::initializer_list<const char *> ids)
{
    for (const char *id : ids) {
        if (!id) {
            // Each separator is a new action owned by the menu or toolbar, so it goes away with
            // it. The commands below are shared: addAction does not take ownership, and the same
            // QAction can sit in several places and show the same state in all of them.
            auto *separator = new QAction(to);
            separator->setSeparator(true);
            to->addAction(separator);
        } else if (QAction *a = commandAction(id)) {
            to->addAction(a);
        }
    }
}

// Fills the table through the two makers above, mostly by way of small local helpers. It must run
// once, before menus and toolbars are filled; a second run would create each command again, and
// two enabled actions with the same key make that key ambiguous, so Qt triggers neither.
void MainWindow::buildActions()
{
    // A switch of the pane's settings: flipped by toggleFlag, shown checked.
    using Member = std::function<bool *(FieldPane *)>;
    // The member function returns the address of one bool inside the given pane. It is asked again
    // at every use, so the same command reads and flips the switch of whichever pane is active,
    // and no address is kept between calls.
    auto flag = [this](const char *id, const char *text, const char *tip, QList<QKeySequence> keys, Member m,
                       PaneGetter enabled = {}) {
        // The member function is copied into both lambdas: the first passes the address to
        // toggleFlag, the second reads the bool for the check mark. Both therefore always refer to
        // the same setting.
        return makePaneAction(QLatin1String(id), ru(text), ru(tip), keys, [m](FieldPane *p) { p->toggleFlag(m(p)); },
                              [m](FieldPane *p) { return *m(p); }, std::move(enabled));
    };
    // For commands that do something once: the empty checked getter keeps the action from becoming
    // checkable.
    auto plain = [this](const char *id, const char *text, const char *tip, QList<QKeySequence> keys,
                        PaneTrigger trigger, PaneGetter enabled = {}) {
        return makePaneAction(QLatin1String(id), ru(text), ru(tip), keys, std::move(trigger), {}, std::move(enabled));
    };

    // A standard key turns into a single QKeySequence here, the platform's primary binding.
    // Further bindings have to be listed by hand, as Ctrl+Insert is for copying.
    makeAction(QStringLiteral("ID_FILE_OPEN"), ru("&Открыть…"), ru("Открыть файл поля (File → Open)"),
               {QKeySequence::Open}, [this] { openDialog(); });
    // This command and the export and print commands below ignore the pane they are given. They
    // are still pane commands, so that they do nothing without a pane and are followed by a
    // refresh.
    plain("ID_FILE_CLOSE", "&Закрыть", "Закрыть окно документа (File → Close)", {key(Qt::CTRL | Qt::Key_F4)},
          [this](FieldPane *) { mdiArea->closeActiveSubWindow(); });
    plain("ID_FILE_SAVE_IMAGE", "Сохранить &изображение…",
          "Сохранить картинку вида в файл PNG/JPEG (вместо File → Save)", {key(Qt::CTRL | Qt::Key_S)},
          [this](FieldPane *) { saveImage(); });
    plain("ID_FILE_SAVE_AS", "Сохранить &такты серией…",
          "Записать все такты в файл .ex.frames (вместо File → Save As)", {},
          [this](FieldPane *) { saveFrameSeries(); });
    plain("ID_EXPORT_ANIMATION", "&Экспорт анимации (GIF / PNG)…", "Записать такты анимацией GIF или кадрами PNG",
          {key(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, [this](FieldPane *) { exportAnimationDialog(); });
    plain("ID_FILE_PRINT", "&Печать…", "Напечатать изображение (File → Print)", {QKeySequence::Print},
          [this](FieldPane *) { printView(false); });
    plain("ID_FILE_PRINT_PREVIEW", "Предварительный про&смотр", "Как будет выглядеть страница (File → Print Preview)",
          {}, [this](FieldPane *) { printView(true); });
    makeAction(QStringLiteral("ID_FILE_PRINT_SETUP"), ru("Пара&метры страницы…"),
               ru("Принтер и страница (File → Print Setup)"), {}, [this] { pageSetup(); });
    // Goes through close(), so quitting by this command passes through closeEvent just like
    // closing the window by its frame.
    makeAction(QStringLiteral("ID_APP_EXIT"), ru("В&ыход"), ru("Закрыть программу (File → Exit)"),
               {key(Qt::ALT | Qt::Key_F4)}, [this] { close(); });
    plain("ID_EDIT_COPY", "&Копировать изображение", "Картинка вида — в буфер обмена (Edit → Copy)",
          {QKeySequence::Copy, key(Qt::CTRL | Qt::Key_Insert)}, [this](FieldPane *) { copyImage(); });
    plain("ID_VIEW_PARAMETERS", "&Параметры…", "Параметры вида (View → Parameters)", {key(Qt::ALT | Qt::Key_P)},
          [this](FieldPane *) { showParameters(); });

    // Topology.
    flag("ID_FLAGDRAWLINETOP", "&Контуры", "Топология: контуры блоков (Topology → Line)", {key(Qt::SHIFT | Qt::Key_L)},
         [](FieldPane *p) { return &p->settings.topoOutline; });
    // The letters L, S and D recur in three sets: with Shift for the topology, with Alt for the ε
    // layer and bare for the field. Keep a new shortcut clear of all three, since a key shared by
    // two enabled actions triggers neither.
    flag("ID_FLAGDRAWSURFACETOP", "&Заливка", "Топология: заливка блоков (Topology → Surface)",
         {key(Qt::SHIFT | Qt::Key_S)}, [](FieldPane *p) { return &p->settings.topoSurface; });
    flag("ID_DIMENSION23SWITCHTOP", "&Объёмно (2D/3D)",
         "Топология: плоско или объёмными блоками (Topology → Dimension 2/3)", {key(Qt::SHIFT | Qt::Key_D)},
         [](FieldPane *p) { return &p->settings.topo3d; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANXAXIES", "Размер по оси &X",
         "Размерная линия вдоль оси X (Topology → Size → along an X axies)", {key(Qt::CTRL | Qt::Key_J)},
         [](FieldPane *p) { return &p->settings.sizeAlongX; });
    flag("ID_VIEW_TOPOLOGY_DIMENSIONS_ALONGANYAXIES", "Размер по оси &Y",
         "Размерная линия вдоль оси Y (Topology → Size → along an Y axies)", {key(Qt::SHIFT | Qt::Key_J)},
         [](FieldPane *p) { return &p->settings.sizeAlongY; });
    // From here to the boundary switches, topologyShown is the condition: they add to or filter a
    // drawing that is absent while both outline and fill are off. The flags keep their values
    // meanwhile, as the getter only reads.
    flag("ID_VIEW_TOPOLOGY_SIZE_BLOCK", "Размеры &блоков", "Размеры блоков топологии (Topology → Dimensions → Block)",
         {key(Qt::Key_K)}, [](FieldPane *p) { return &p->settings.topoBlockSizes; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_SIZE_LINKLIST", "&Привязки блоков",
         "Привязка блоков X0, Y0 (Topology → Dimensions → Link_List)", {key(Qt::ALT | Qt::Key_K)},
         [](FieldPane *p) { return &p->settings.topoLinkList; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_BOUNDARY_EPS", "&Диэлектрик (Eps)", "Показывать блоки диэлектрика (Boundary → Eps)",
         {key(Qt::Key_E)}, [](FieldPane *p) { return &p->settings.boundaryEps; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_BOUNDARY_METAL", "&Металл", "Показывать металл (Boundary → Metal)", {key(Qt::Key_M)},
         [](FieldPane *p) { return &p->settings.boundaryMetal; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_BOUNDARY_MAGNETIC", "Ма&гнитная стенка", "Показывать магнитные стенки (Boundary → Magnetic)",
         {key(Qt::Key_N)}, [](FieldPane *p) { return &p->settings.boundaryMagnetic; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_BOUNDARY_ABSORBER", "П&оглотитель", "Показывать поглотитель (Boundary → Absorber)",
         {key(Qt::Key_A)}, [](FieldPane *p) { return &p->settings.boundaryAbsorber; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_BOUNDARY_INPUT", "&Входы (порты)",
         "Показывать входы и их номера «Inp N» (Boundary → Input)", {key(Qt::Key_I)},
         [](FieldPane *p) { return &p->settings.boundaryInput; }, topologyShown);
    flag("ID_VIEW_TOPOLOGY_BOUNDARY_PLASMA", "П&лазма (контуры)",
         "Новое: контуры плазменных блоков X-моды (RECT_STAT_N/_B/_Y …)", {},
         [](FieldPane *p) { return &p->settings.boundaryPlasma; }, topologyShown);

    // The ε layer.
    flag("ID_FLAGDRAWLINEEPS", "&Сетка", "Слой ε: сетка (Eps → Line)", {key(Qt::ALT | Qt::Key_L)},
         [](FieldPane *p) { return &p->settings.eps.mesh; });
    flag("ID_FLAGDRAWSURFACEEPS", "&Заливка", "Слой ε: заливка (Eps → Surface)", {key(Qt::ALT | Qt::Key_S)},
         [](FieldPane *p) { return &p->settings.eps.surface; });
    // Relief is a way of drawing the mesh or the fill, so it is offered when at least one of them
    // is on. The field's relief switch below follows the same rule with its own layer's flags.
    flag("ID_DIMENSION23SWITCHEPS", "&Рельеф (2D/3D)", "Слой ε: плоско или рельефом (Eps → Dimension 2/3)",
         {key(Qt::ALT | Qt::Key_D)}, [](FieldPane *p) { return &p->settings.eps.relief3d; },
         [](FieldPane *p) { return p->settings.eps.mesh || p->settings.eps.surface; });
    flag("ID_VIEW_EPS_SIZE", "&Шкала Z", "Слой ε: шкала по оси Z в сцене (Eps → Size)", {key(Qt::ALT | Qt::Key_J)},
         [](FieldPane *p) { return &p->settings.eps.showZScale; });
    // The position in these arrays is the value handed to setEpsType and compared with epsType, so
    // ids and texts must keep the same order. For example, index 2 pairs ID_EPS_TYPE_Y with the
    // losses text and calls setEpsType(2).
    static const char *const epsIds[] = {"ID_EPS_TYPE_EPS", "ID_EPS_TYPE_N", "ID_EPS_TYPE_Y", "ID_EPS_TYPE_B"};
    static const char *const epsTexts[] = {"ε — проницаемость (Eps+)", "N — концентрация электронов", "Y — потери",
                                           "B — магнитное поле"};
    for (int i = 0; i < 4; ++i) {
        // ε is always there; the plasma quantities only with their maps.
        PaneGetter enabled = [](FieldPane *) { return true; };
        if (i > 0)
            enabled = [](FieldPane *p) { return p->hasPlasmaMaps(); };
        // The index is captured by value, since the lambdas outlive the loop. The four act as a
        // choice without a QActionGroup: all getters compare the same epsType with their own
        // index, so at most one is true for a pane.
        makePaneAction(QLatin1String(epsIds[i]), ru(epsTexts[i]),
                       ru("Слой ε показывает: %1 (Eps → Type)").arg(ru(epsTexts[i])), {},
                       [i](FieldPane *p) { p->setEpsType(i); }, [i](FieldPane *p) { return p->settings.epsType == i; },
                       std::move(enabled));
    }

    // The field.
    flag("ID_FLAGDRAWLINE", "&Сетка", "Поле: сетка (Field → Line)", {key(Qt::Key_L)},
         [](FieldPane *p) { return &p->settings.field.mesh; });
    flag("ID_FLAGDRAWSURFACE", "&Заливка", "Поле: заливка (Field → Surface)", {key(Qt::Key_S)},
         [](FieldPane *p) { return &p->settings.field.surface; });
    flag("ID_DIMENSION23SWITCH", "&Рельеф (2D/3D)", "Поле: плоско или рельефом (Field → Dimension 2/3)",
         {key(Qt::Key_D)}, [](FieldPane *p) { return &p->settings.field.relief3d; },
         [](FieldPane *p) { return p->settings.field.mesh || p->settings.field.surface; });
    flag("ID_VIEW_FIELD_SIZE", "Шкала &Z", "Поле: шкала по оси Z в сцене (Field → Size)", {key(Qt::Key_J)},
         [](FieldPane *p) { return &p->settings.field.showZScale; });
    // Acts on the window's dock and not on the pane. The dock is read through this on every call,
    // so the command may be built before the dock exists; until then it does nothing and its
    // getter returns false.
    makePaneAction(
        QStringLiteral("ID_FIELD_L"), ru("&Уровни цвета (значения)"),
        ru("Окно значений для уровней цвета (Field → Level)"), {key(Qt::ALT | Qt::Key_E)},
        [this](FieldPane *) {
            if (levelsDock)
                levelsDock->setVisible(!levelsDock->isVisible());
        },
        [this](FieldPane *) { return levelsDock && levelsDock->isVisible(); });
    flag("ID_FIELD_VALUE", "&Значение в точке",
         "Метка и значение поля в точке; стрелки двигают точку, Shift+щелчок ставит её (Field → Value)",
         {key(Qt::ALT | Qt::Key_A)}, [](FieldPane *p) { return &p->settings.probe; });
    flag("ID_FIELD_MODUL", "&Модуль", "Поле: показывать модуль |E| (Field → Modul)", {key(Qt::ALT | Qt::Key_M)},
         [](FieldPane *p) { return &p->settings.drawModulus; });
    // As with the ε types, the array position is the stored value: the third entry, index 2, sets
    // scaleKind to 2.
    static const char *const scaleIds[] = {"ID_FIELD_SCALE_AUTO", "ID_FIELD_SCALE_WAVE", "ID_FIELD_SCALE_GLOW",
                                           "ID_FIELD_SCALE_CUSTOM"};
    static const char *const scaleTexts[] = {"Шкала: авто", "Шкала «Волна»", "Шкала «Свечение»",
                                             "Шкала: 20 цветов уровней"};
    for (int i = 0; i < 4; ++i) {
        makePaneAction(
            QLatin1String(scaleIds[i]), ru(scaleTexts[i]), ru("Новое: цветовая шкала поля"), {},
            [i](FieldPane *p) {
                // Changes a copy and hands the whole set back through setViewSettings, so the
                // other settings pass through unchanged and the pane learns of the change in a
                // single call.
                ViewSettings s = p->settings;
                s.field.scaleKind = i;
                p->setViewSettings(s);
            },
            [i](FieldPane *p) { return p->settings.field.scaleKind == i; });
    }
    flag("ID_FIELD_SMOOTH", "Плавная шкала (256 уровней)", "Плавная шкала или 20 уровней цвета (256 Resolution)", {},
         [](FieldPane *p) { return &p->settings.field.smooth; });
    flag("ID_FIELD_ZPERFRAME", "Пределы по текущему такту",
         "Новое: пределы шкалы по текущему такту (иначе — по всем показанным)", {},
         [](FieldPane *p) { return &p->settings.zPerFrame; });

    // Zoom, rotation, translation and the data window.
    const auto zoom = [&](const char *id, const char *text, const char *tip, QList<QKeySequence> keys, int mode) {
        // The mode is captured by value because the trigger outlives this helper, which itself
        // refers to locals of buildActions. Modes 0 to 2 enlarge and 3 to 5 shrink, each in the
        // order both axes, X, Y, so Shift+X gives 4, three above the 1 of plain X.
        plain(id, text, tip, keys, [mode](FieldPane *p) { p->zoomWindow(mode); });
    };
    // Two keys for one command: on layouts where plus is the shifted equals key, zooming in works
    // without Shift.
    zoom("ID_VIEW_ZOOM_P", "Увеличить", "Увеличить: окно данных вдвое меньше (Zoom +)",
         {key(Qt::Key_Plus), key(Qt::Key_Equal)}, 0);
    zoom("ID_VIEW_ZOOM_PX", "Увеличить по X", "Увеличить по оси X (Zoom +X)", {key(Qt::Key_X)}, 1);
    zoom("ID_VIEW_ZOOM_PY", "Увеличить по Y", "Увеличить по оси Y (Zoom +Y)", {key(Qt::Key_Y)}, 2);
    zoom("ID_VIEW_ZOOM_M", "Уменьшить", "Уменьшить: окно данных вдвое больше (Zoom −)", {key(Qt::Key_Minus)}, 3);
    zoom("ID_VIEW_ZOOM_MX", "Уменьшить по X", "Уменьшить по оси X (Zoom −X)", {key(Qt::SHIFT | Qt::Key_X)}, 4);
    zoom("ID_VIEW_ZOOM_MY", "Уменьшить по Y", "Уменьшить по оси Y (Zoom −Y)", {key(Qt::SHIFT | Qt::Key_Y)}, 5);
    const auto rotate = [&](const char *id, const char *text, const char *tip, QList<QKeySequence> keys, int axis,
                            double degrees) {
        // Axes 0, 1 and 2 are X, Y and Z. Ctrl with keypad 4, for instance, calls rotateBy(1,
        // -2.0), a step of two degrees back around Y.
        plain(id, text, tip, keys, [axis, degrees](FieldPane *p) { p->rotateBy(axis, degrees); });
    };
    rotate("ID_ROTATE_LEFT", "Влево", "Поворот вокруг Y на −2° (Rotate → Left)", {pad(Qt::ControlModifier, Qt::Key_4)},
           1, -2.0);
    rotate("ID_ROTATE_RIGHT", "Вправо", "Поворот вокруг Y на +2° (Rotate → Right)",
           {pad(Qt::ControlModifier, Qt::Key_6)}, 1, 2.0);
    rotate("ID_ROTATE_TOP", "Вверх", "Поворот вокруг X на −2° (Rotate → Top)", {pad(Qt::ControlModifier, Qt::Key_8)},
           0, -2.0);
    rotate("ID_ROTATE_BOTTOM", "Вниз", "Поворот вокруг X на +2° (Rotate → Bottom)",
           {pad(Qt::ControlModifier, Qt::Key_2)}, 0, 2.0);
    // Keypad 1 and 3 both turn by −2° and 7 and 9 both by +2°, so the row picks the direction and
    // the column does not matter. The tooltip names just the first key of each pair.
    rotate("ID_ROTATE_LEFTY", "Против часовой (Z)", "Поворот вокруг Z на −2° (Rotate → Left_y)",
           {pad(Qt::ControlModifier, Qt::Key_1), pad(Qt::ControlModifier, Qt::Key_3)}, 2, -2.0);
    rotate("ID_ROTATE_RIGHTY", "По часовой (Z)", "Поворот вокруг Z на +2° (Rotate → Right_y)",
           {pad(Qt::ControlModifier, Qt::Key_7), pad(Qt::ControlModifier, Qt::Key_9)}, 2, 2.0);
    const auto translate = [&](const char *id, const char *text, const char *tip, QList<QKeySequence> keys, int axis,
                               double amount) {
        // The amount is signed and its size is 0.04 in all six commands below, so opposite
        // commands pass equal and opposite steps.
        plain(id, text, tip, keys, [axis, amount](FieldPane *p) { p->translateBy(axis, amount); });
    };
    translate("ID_TRANSLATE_XT", "X вправо", "Сдвиг сцены по X + (Translate → X top)",
              {pad(Qt::AltModifier, Qt::Key_6)}, 0, 0.04);
    translate("ID_TRANSLATE_XB", "X влево", "Сдвиг сцены по X − (Translate → X bottom)",
              {pad(Qt::AltModifier, Qt::Key_4)}, 0, -0.04);
    // The ids and the scene axes differ here: the Y commands pass axis 2, nearer or farther, while
    // the Z commands below pass axis 1, up or down. Go by the number and not by the letter in the
    // id.
    translate("ID_TRANSLATE_YT", "Ближе", "Сцена ближе к наблюдателю (Translate → Y top)",
              {pad(Qt::AltModifier, Qt::Key_7), pad(Qt::AltModifier, Qt::Key_9)}, 2, 0.04);
    translate("ID_TRANSLATE_YB", "Дальше", "Сцена дальше от наблюдателя (Translate → Y bottom)",
              {pad(Qt::AltModifier, Qt::Key_1), pad(Qt::AltModifier, Qt::Key_3)}, 2, -0.04);
    translate("ID_TRANSLATE_ZT", "Вверх", "Сдвиг сцены вверх (Translate → Z top)", {pad(Qt::AltModifier, Qt::Key_8)},
              1, 0.04);
    translate("ID_TRANSLATE_ZB", "Вниз", "Сдвиг сцены вниз (Translate → Z bottom)", {pad(Qt::AltModifier, Qt::Key_2)},
              1, -0.04);
    const auto arrow = [&](const char *id, const char *text, const char *tip, Qt::Key k, int dx, int dy) {
        // Whether the step moves the data window or the probe point is not decided here; the pane
        // gets the same arrowStep call in both cases.
        plain(id, text, tip, {key(k)}, [dx, dy](FieldPane *p) { p->arrowStep(dx, dy); });
    };
    arrow("ID_STRELKLEFT", "Окно данных влево", "Xmin, Xmax − Δ (или точка — влево в режиме Value)", Qt::Key_Left, -1,
          0);
    arrow("ID_STRELKRIGHT", "Окно данных вправо", "Xmin, Xmax + Δ (или точка — вправо)", Qt::Key_Right, 1, 0);
    // Down is −1 and Up is +1, because the steps follow the data's Y axis, which grows upwards,
    // and not widget coordinates, which grow downwards.
    arrow("ID_STRELKDOWN", "Окно данных вниз", "Ymin, Ymax − Δ (или точка — вниз)", Qt::Key_Down, 0, -1);
    arrow("ID_STRELKUP", "Окно данных вверх", "Ymin, Ymax + Δ (или точка — вверх)", Qt::Key_Up, 0, 1);

    plain("ID_VIEW_DEFAULT12", "Вид по &умолчанию", "Все параметры вида — по умолчанию (View → Default)",
          {key(Qt::CTRL | Qt::Key_D)}, [](FieldPane *p) { p->resetView(); });
    plain("ID_VIEW_RESET_CAMERA", "Сбросить &камеру", "Новое: только поворот, сдвиг и масштаб — по умолчанию",
          {key(Qt::Key_Home)}, [](FieldPane *p) { p->resetCamera(); });
    plain("ID_VIEW_TOP", "Вид &сверху",
          "Новое: смотреть на поле сверху (углы поворота 0, как в Windows-версии по умолчанию)",
          {key(Qt::CTRL | Qt::Key_T)}, [](FieldPane *p) {
              // Sets the three angles to zero and keeps the rest of the settings, so shift, zoom
              // and layers survive, unlike with the full reset of ID_VIEW_DEFAULT12.
              ViewSettings s = p->settings;
              s.rotation = {0, 0, 0};
              p->setViewSettings(s);
          });
    flag("ID_VIEW_PROPORTIONALLY", "&Пропорционально", "Одинаковый масштаб осей X и Y (View → Proportionally)",
         {key(Qt::Key_P)}, [](FieldPane *p) { return &p->settings.proportional; });
    plain("ID_VIEW_REREAD", "Перечитать файл", "Перечитать файл и пределы шкалы (двойной щелчок по виду)",
          {key(Qt::Key_F5)}, [](FieldPane *p) {
              p->resetLimits();
              p->reread();
          });

    // Frames and following a running kernel.
    makePaneAction(
        QStringLiteral("ID_ANIM_PLAY"), ru("Пуск / пауза"), ru("Проигрывать такты"), {key(Qt::Key_Space)},
        [](FieldPane *p) { p->setPlaying(!p->playing); }, [](FieldPane *p) { return p->playing; }, severalFrames);
    plain("ID_ANIM_PREV", "Предыдущий такт", "Шаг назад", {key(Qt::Key_Comma)},
          [](FieldPane *p) {
              // Playback is stopped before the step, here and in the next three commands;
              // otherwise it would carry on and move away from the frame just chosen.
              p->setPlaying(false);
              p->stepFrame(-1);
          },
          severalFrames);
    plain("ID_ANIM_NEXT", "Следующий такт", "Шаг вперёд", {key(Qt::Key_Period)},
          [](FieldPane *p) {
              p->setPlaying(false);
              p->stepFrame(1);
          },
          severalFrames);
    plain("ID_ANIM_FIRST", "Первый такт", "К первому такту", {key(Qt::CTRL | Qt::Key_Home)},
          [](FieldPane *p) {
              p->setPlaying(false);
              p->setFrameIndex(0);
          },
          severalFrames);
    plain("ID_ANIM_LAST", "Последний такт", "К последнему такту (и дальше — за расчётом)",
          {key(Qt::CTRL | Qt::Key_End)},
          [](FieldPane *p) {
              p->setPlaying(false);
              // Frames count from 0, so with 12 frames this passes 11. The severalFrames condition
              // matters here too: with no frames the index would be −1.
              p->setFrameIndex(p->frameCount() - 1);
          },
          severalFrames);
    // Following is a state of the document and not a bool in the pane's settings, so flag cannot
    // serve. The trigger reads the state and sets its opposite, and the getter asks the document
    // each time.
    QAction *follow = makePaneAction(
        QStringLiteral("ID_SYNC_KERNEL"), ru("Следить за расчётом"),
        ru("Синхронизация с работающим ядром: читать каждый новый кадр поля (зелёный — включено)"), {},
        [](FieldPane *p) { p->document->setSync(!p->document->isSync()); },
        [](FieldPane *p) { return p->document->isSync(); });
    // Replaces the icon that makePaneAction took from the id by the picture with the state dot. No
    // pane is asked at this point, so this is just the starting picture.
    follow->setIcon(followIcon(true));
    makePaneAction(
        QStringLiteral("ID_SYNC_RECORD"), ru("Запоминать такты"),
        ru("Сохранять в памяти каждый кадр от ядра, чтобы потом проиграть"), {},
        [](FieldPane *p) { p->document->setSyncRecord(!p->document->isSyncRecord()); },
        [](FieldPane *p) { return p->document->isSyncRecord(); });
    // Offered when there is more than one frame, as the last one is kept anyway, and not for a
    // series document. With 5 frames and isSeries() false it is enabled; with 1 frame, or for a
    // series, it is not.
    plain("ID_SYNC_CLEAR", "Забыть такты", "Удалить из памяти все такты, кроме последнего", {},
          [](FieldPane *p) { p->document->clearRecorded(); },
          [](FieldPane *p) { return p->frameCount() > 1 && !p->document->isSeries(); });

    // Windows and help.
    makeAction(QStringLiteral("ID_WINDOW_NEW"), ru("&Новое окно"),
               ru("Ещё одно окно того же документа (Window → New Window)"), {}, [this] { newWindow(); });
    // The window commands reach mdiArea through this when triggered, so the table may be built
    // before the area is created, but the area must exist by the time one of them is used.
    makeAction(QStringLiteral("ID_WINDOW_CASCADE"), ru("&Каскадом"), ru("Окна каскадом (Window → Cascade)"), {},
               [this] { mdiArea->cascadeSubWindows(); });
    makeAction(QStringLiteral("ID_WINDOW_TILE_HORZ"), ru("&Мозаикой"), ru("Окна мозаикой (Window → Tile)"), {},
               [this] { mdiArea->tileSubWindows(); });
    // Switching windows goes through makeAction and so has no refresh of its own; the command
    // states have to follow from the change of the active sub-window.
    makeAction(QStringLiteral("ID_WINDOW_NEXT"), ru("Следующее окно"), ru("Следующее окно (F6)"),
               {key(Qt::Key_F6), key(Qt::CTRL | Qt::Key_Tab)}, [this] { mdiArea->activateNextSubWindow(); });
    makeAction(QStringLiteral("ID_WINDOW_PREV"), ru("Предыдущее окно"), ru("Предыдущее окно (Shift+F6)"),
               {key(Qt::SHIFT | Qt::Key_F6)}, [this] { mdiArea->activatePreviousSubWindow(); });
    makeAction(QStringLiteral("ID_APP_ABOUT"), ru("&О программе UmxFlux…"),
               ru("Версия и сведения о программе (Help → About)"), {}, [this] { showAbout(); });
    makeAction(QStringLiteral("ID_HELP_MANUAL"), ru("&Руководство пользователя"), ru("Открыть руководство пользователя"),
               {key(Qt::Key_F1)}, [this] { openManual(); });
}

}  // namespace umxflux
