/*
 * Enlarges a dialog laid out by fixed geometry until its texts fit, once, when it is first shown.
 * An event filter on the dialog triggers fit, which stretches the direct children of the content
 * widget by common factors, tidies small text boxes and empty icon labels, and lets single labels
 * and buttons grow into free space. The content, scroll area and dialog are sized last, from the
 * resulting geometry. The screen limits the stretch and the dialog's size, and larger content is
 * left to the scroll area.
 */
#include "umxdialogfitter.h"

#include "umxi18n.h"
#include "umxtheme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// What a control needs to show its text; 0 where it is not measured.
QSize neededSize(QWidget *widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return {metrics.horizontalAdvance(group->title()) + 24, 0};
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return {metrics.horizontalAdvance(edit->text()) + 16, edit->sizeHint().height()};
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return {metrics.horizontalAdvance(combo->currentText()) + 34, combo->sizeHint().height()};
    if (auto *push = qobject_cast<QPushButton *>(widget)) {
        const QSize hint = push->sizeHint();
        return {hint.width(), std::max(hint.height(), 28)};
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->wordWrap() || !label->pixmap().isNull())
            return {0, 0};
        return label->sizeHint();
    }
    if (qobject_cast<QAbstractButton *>(widget))
        return widget->sizeHint();
    return {0, 0};
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int roundAway(double value)
{
    return static_cast<int>(std::lround(value));
}

// A one-line text box shows its line without margins, scroll bars or wrap.
template <typename Edit>
void tidySmallTextBoxesOf(QWidget *dialog)
{
    for (Edit *edit : dialog->findChildren<Edit *>()) {
        if (edit->height() > 40)
            continue;
        edit->document()->setDocumentMargin(0);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(Edit::NoWrap);
    }
}

void tidySmallTextBoxes(QWidget *dialog)
{
    tidySmallTextBoxesOf<QPlainTextEdit>(dialog);
    tidySmallTextBoxesOf<QTextEdit>(dialog);
}

// No program carries a PNG icon bundle; the kit's drawn application icon
// stands in for it.
QPixmap placeholderIcon(const QSize &size)
{
    const QPixmap bundled(QStringLiteral(":/icons/appicon.png"));
    if (!bundled.isNull())
        return bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QIcon icon = theme::appIcon();
    if (icon.isNull())
        return QPixmap();
    // An icon may return a pixmap smaller than requested, so the result is scaled again to fill
    // the label.
    return icon.pixmap(size).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void fillIconPlaceholders(QWidget *dialog)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        const int w = label->width();
        const int h = label->height();
        // Only a label with neither text nor picture, and with both sides from 16 to 64 pixels, is
        // taken for an icon's place.
        if (!label->text().isEmpty() || !label->pixmap().isNull() || w < 16 || w > 64 || h < 16 ||
            h > 64)
            continue;
        const QPixmap icon = placeholderIcon(label->size());
        if (!icon.isNull())
            label->setPixmap(icon);
    }
}

// A label or button wider than its room grows up to its hint, stopping two
// pixels before the nearest sibling on its right.
void widenIntoFreeSpace(QWidget *content)
{
    for (QWidget *widget : content->findChildren<QWidget *>()) {
        if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget))
            continue;
        const int wanted = widget->sizeHint().width();
        QWidget *parent = widget->parentWidget();
        if (wanted <= widget->width() || !parent)
            continue;
        const QRect own = widget->geometry();
        // Example: a label at x 10, 50 wide and wanting 90, has a neighbour starting at 80. The
        // limit is 78, the room 68, so it becomes 68 wide. With no neighbour it gets all it wants.
        int limit = INT_MAX;
        for (QWidget *other : DirectChildWidgets(parent)) {
            if (other == widget)
                continue;
            const QRect g = other->geometry();
            // Only siblings that share some height with the widget and start at or beyond its
            // right edge count, so a group box around it does not hold it back.
            const bool overlapsVertically = own.top() < g.bottom() && g.top() < own.bottom();
            if (overlapsVertically && g.left() >= own.right())
                limit = std::min(limit, g.left() - 2);
        }
        // Computed in 64 bits because INT_MAX minus a negative x would overflow an int.
        const long long room = static_cast<long long>(limit) - own.x();
        if (room > widget->width())
            widget->resize(static_cast<int>(std::min<long long>(room, wanted)), widget->height());
    }
}

}  // namespace

// Returns a separate list, so callers can restack the widgets while looping; lower() reorders the
// parent's own child list. The parent must not be null.
QList<QWidget *> DirectChildWidgets(QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *object : parent->children()) {
        if (auto *widget = qobject_cast<QWidget *>(object))
            children.append(widget);
    }
    return children;
}

// The dialog becomes the parent of the fitter and so deletes it.
UmxDialogFitter::UmxDialogFitter(QWidget *dialog, QWidget *content, QScrollArea *scrollArea)
    : QObject(dialog), m_pDialog(dialog), m_pContent(content), m_pScrollArea(scrollArea)
{
    if (dialog)
        dialog->installEventFilter(this);
}

bool UmxDialogFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pDialog && event->type() == QEvent::Show && !m_bFitted) {
        // Set before fitting so that a show event raised meanwhile cannot start a second pass.
        // Later shows keep the size the dialog has by then.
        m_bFitted = true;
        fit();
    }
    return QObject::eventFilter(watched, event);
}

QSize UmxDialogFitter::clampToScreen(const QSize &wanted)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QRect available = screen->availableGeometry();
    // An available area of 1920 by 1080 allows at most 1824 by 993. Smaller requests come back
    // unchanged.
    return {std::min(wanted.width(), static_cast<int>(available.width() * 0.95)),
            std::min(wanted.height(), static_cast<int>(available.height() * 0.92))};
}

void UmxDialogFitter::fit()
{
    if (!m_pDialog || !m_pContent || !m_pScrollArea)
        return;
    // A window's texts are translated by the time it shows; a property page
    // is shown as a child before its sheet, so its texts are put in here.
    if (!m_pDialog->isWindow())
        umxi18n::translateWindow(m_pDialog);
    const QList<QWidget *> children = DirectChildWidgets(m_pContent);

    // Labels go below the other controls so that they cover none of them. Group boxes are lowered
    // afterwards and so end up beneath the labels too.
    for (QWidget *child : children) {
        if (qobject_cast<QLabel *>(child))
            child->lower();
    }
    for (QWidget *child : children) {
        auto *group = qobject_cast<QGroupBox *>(child);
        // A plain box lets clicks through to what it overlaps; a checkable one needs them for its
        // own check box.
        if (group && !group->isCheckable()) {
            group->lower();
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

    // The stretch that takes the layout to the edge of the screen's room.
    QRect placed;
    for (QWidget *child : children)
        placed = placed.united(child->geometry());
    // An oversized request returns the screen limit itself. The 10 pixels taken off match the 8
    // and 2 added around the content at the end.
    const QSize room = clampToScreen(QSize(INT_MAX / 2, INT_MAX / 2)) - QSize(10, 10);
    // With 1814 pixels of room and a layout reaching to 907, the stretch may be at most 2. It
    // never falls below 1, so a layout too big for the screen is not shrunk.
    const double maxSx = placed.right() > 0 ? std::max(1.0, double(room.width()) / placed.right()) : 1.0;
    const double maxSy = placed.bottom() > 0 ? std::max(1.0, double(room.height()) / placed.bottom()) : 1.0;

    double sx = 1.0;
    double sy = 1.0;
    for (QWidget *child : children) {
        if (child->isHidden() || child->width() <= 0 || child->height() <= 0)
            continue;
        const QSize needed = neededSize(child);
        // The neediest control sets the factor for all: one 80 wide that needs 100 raises sx to
        // 1.25. Sizes reported as 0 never raise it.
        if (child->width() < needed.width())
            sx = std::max(sx, double(needed.width()) / child->width());
        if (child->height() < needed.height())
            sy = std::max(sy, double(needed.height()) / child->height());
    }
    sx = std::min(sx, maxSx);
    sy = std::min(sy, maxSy);
    if (sx > 1.0 || sy > 1.0) {
        for (QWidget *child : children) {
            const QRect g = child->geometry();
            const int left = roundAway(g.left() * sx);
            const int top = roundAway(g.top() * sy);
            // Both edges are scaled and rounded, and the width is their difference, so touching
            // controls still touch. At 1.25, left 11 and width 80 give edges 14 and 114; a
            // neighbour starting at 91 also moves to 114.
            const int width = std::max(1, roundAway((g.left() + g.width()) * sx) - left);
            const int height = std::max(1, roundAway((g.top() + g.height()) * sy) - top);
            child->setGeometry(left, top, width, height);
        }
        if (qEnvironmentVariableIsSet("UMX_DIALOG_DEBUG"))
            std::fprintf(stderr, "диалог: растяжение под текст %.2f x %.2f\n", sx, sy);
    }

    // These steps depend on the stretched sizes, so they follow the scaling. Widening can move
    // right edges, so the bounds are taken only after it.
    tidySmallTextBoxes(m_pDialog);
    fillIconPlaceholders(m_pDialog);
    widenIntoFreeSpace(m_pContent);

    QRect bounds;
    for (QWidget *child : children)
        bounds = bounds.united(child->geometry());
    // Without any children to measure, the dialog keeps its size.
    if (!bounds.isValid())
        return;
    const QSize contentSize(bounds.right() + 8, bounds.bottom() + 8);
    // The minimum keeps the content at full size even where the scroll area, limited by the
    // screen, is smaller.
    m_pContent->setMinimumSize(contentSize);
    m_pContent->resize(contentSize);
    const QSize size = clampToScreen(contentSize + QSize(2, 2));
    m_pScrollArea->setMinimumSize(size);
    m_pDialog->setMinimumSize(size);
    // The dialog is only ever enlarged here; one already big enough is left as it is.
    if (m_pDialog->width() < size.width() || m_pDialog->height() < size.height())
        m_pDialog->resize(size);
}
