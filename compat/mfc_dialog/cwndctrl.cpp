/*
 * Gives a Qt widget the drawing, font, focus and text calls of a window. The widget sits behind a
 * guarded pointer that becomes null when it is destroyed; GetDC then returns null, and SetFont,
 * SetFocus and EnableWindow do nothing. Drawing happens off screen: GetDC files a pixmap and its
 * painter in a table under the new context, and ReleaseDC finds them there, so each successful
 * GetDC needs a matching ReleaseDC.
 */
#include "cwndctrl.h"

#include "cdc.h"
#include "cfont.h"
#include "controltext.h"
#include "mfccp1251.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>

namespace {

// A drawing into a control, from GetDC until ReleaseDC.
struct ControlDrawing
{
    // Declared before the painter so that it is destroyed after it: a painter must not outlive the
    // pixmap it paints on.
    std::unique_ptr<QPixmap> pixmap;
    std::unique_ptr<QPainter> painter;
    QPointer<QObject> widget;
};

// GUI thread only.
std::map<CDC *, ControlDrawing> &drawings()
{
    static std::map<CDC *, ControlDrawing> table;
    return table;
}

}  // namespace

CWndCtrl::CWndCtrl(QObject *widget) : m_pWidget(widget)
{
}

CDC *CWndCtrl::GetDC()
{
    auto *widget = qobject_cast<QWidget *>(m_pWidget.data());
    if (!widget)
        return nullptr;
    // A widget without an extent still gets a 1 by 1 pixmap, since a painter cannot begin on an
    // empty one.
    const int width = widget->width() > 0 ? widget->width() : 1;
    const int height = widget->height() > 0 ? widget->height() : 1;
    ControlDrawing drawing;
    drawing.pixmap = std::make_unique<QPixmap>(width, height);
    drawing.pixmap->fill(widget->palette().color(QPalette::Window));
    drawing.painter = std::make_unique<QPainter>(drawing.pixmap.get());
    drawing.widget = widget;
    auto *pDC = new CDC;
    pDC->AttachPainter(drawing.painter.get(), drawing.pixmap.get());
    // Moving the entry moves only the owning pointers; the pixmap and painter stay where they are
    // on the heap, so the addresses given to the context remain valid.
    drawings()[pDC] = std::move(drawing);
    return pDC;
}

void CWndCtrl::ReleaseDC(CDC *pDC)
{
    const auto it = drawings().find(pDC);
    if (it != drawings().end()) {
        // Painting has to end before the pixmap is handed to the label. The target is the widget
        // recorded by GetDC, even if m_pWidget was attached elsewhere since, and it is null if
        // that widget is gone.
        it->second.painter->end();
        if (auto *label = qobject_cast<QLabel *>(it->second.widget.data()))
            label->setPixmap(*it->second.pixmap);
        drawings().erase(it);
    }
    delete pDC;
}

void CWndCtrl::SetFont(CFont *pFont, BOOL)
{
    auto *widget = qobject_cast<QWidget *>(m_pWidget.data());
    if (!widget || !pFont)
        return;
    const LOGFONT &lf = pFont->m_logFont;
    QFont font = widget->font();
    const QString face = QString::fromLocal8Bit(lf.lfFaceName, qstrnlen(lf.lfFaceName, LF_FACESIZE));
    if (face.contains(QLatin1String("Courier"), Qt::CaseInsensitive)) {
        font.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Consolas"), face});
        font.setStyleHint(QFont::Monospace);
    } else if (!face.isEmpty()) {
        font.setFamily(face);
    }
    // Either sign is taken as a pixel size, so -13 and 13 both give 13 pixels; 0 keeps the
    // widget's own size.
    if (lf.lfHeight != 0)
        font.setPixelSize(static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight));
    if (lf.lfWeight >= FW_BOLD)
        font.setWeight(QFont::Bold);
    widget->setFont(font);

    // A style sheet's font rule for the control's kind would win over the
    // font set on it; one of the control's own wins over that rule.
    QStringList families;
    for (const QString &family : font.families().isEmpty() ? QStringList{font.family()} : font.families())
        families << QLatin1Char('\'') + family + QLatin1Char('\'');
    QString sheet = QStringLiteral("font-family: %1;").arg(families.join(QStringLiteral(", ")));
    if (lf.lfHeight != 0)
        sheet += QStringLiteral(" font-size: %1px;").arg(font.pixelSize());
    if (lf.lfWeight >= FW_BOLD)
        sheet += QStringLiteral(" font-weight: bold;");
    widget->setStyleSheet(sheet);
}

void CWndCtrl::SetFocus()
{
    if (auto *widget = qobject_cast<QWidget *>(m_pWidget.data()))
        widget->setFocus(Qt::OtherFocusReason);
}

void CWndCtrl::EnableWindow(BOOL bEnable)
{
    if (auto *widget = qobject_cast<QWidget *>(m_pWidget.data()))
        widget->setEnabled(bEnable != 0);
}

int CWndCtrl::GetWindowText(LPTSTR lpszString, int nMaxCount) const
{
    return CopyControlText(m_pWidget.data(), lpszString, nMaxCount);
}

void CWndCtrl::SetWindowText(LPCTSTR lpszString)
{
    SetWidgetText(m_pWidget.data(), Cp1251ToQString(lpszString));
}
