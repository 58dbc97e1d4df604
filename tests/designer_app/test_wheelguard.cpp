// The wheel over the designer's scrolling pages, turned as the window system
// delivers it: it changes a field only after the user clicked into it; a
// field reached by Tab, given the focus by the program or not focused at all
// lets the page scroll on, and so does a clicked one that a scroll in
// progress brings under the pointer.
#include "designerwindowfixture.h"
#include "geometryview.h"
#include "shapebuilders.h"
#include "wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

namespace {

enum class Surface { SampleCard, Calculation, Properties };
enum class Focus { None, Program, Tab, Click };

const char *focusName(Focus focus)
{
    switch (focus) {
    case Focus::None: return "unfocused";
    case Focus::Program: return "focused by the program";
    case Focus::Tab: return "focused by Tab";
    case Focus::Click: return "clicked into";
    }
    return "";
}

struct WheelCase
{
    const char *what;
    Surface surface;
    const char *field;     // object name
    const char *previous;  // the field whose Tab leads to it
    const char *typed;     // typed into that field before the Tab, if anything
};

// What the field shows.
QString shown(const QWidget *field)
{
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(field))
        return spin->text();
    return static_cast<const QComboBox *>(field)->currentText();
}

QAbstractScrollArea *pageOf(QWidget *field)
{
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area;
    }
    return nullptr;
}

class WheelOverPages : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        installWheelGuard();
        // Low enough that every page scrolls.
        window.resize(1280, 560);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget *open(const WheelCase &c)
    {
        switch (c.surface) {
        case Surface::SampleCard: {
            stack->setCurrentIndex(SamplesPageIndex);
            const QList<SamplesPage::Entry> &entries = pages.samplesPage->entryList();
            for (int i = 0; i < entries.size(); ++i) {
                if (entries.at(i).key == QLatin1String("b:ms_bsf"))
                    pages.samplesPage->selectEntry(i);
            }
            break;
        }
        case Surface::Calculation:
            stack->setCurrentIndex(WizardPageIndex);
            pages.wizard->newTask();
            showSection(MainWindow::Calculation);
            break;
        case Surface::Properties: {
            stack->setCurrentIndex(WizardPageIndex);
            pages.wizard->newTask();
            tpl::Project p = pages.wizard->currentProject();
            p.shapes = {rectShape(1, QStringLiteral("Rectangle 1"), 20, 10, 80, 60)};
            pages.wizard->setProject(p);
            showSection(MainWindow::Geometry);
            pages.wizard->canvas()->setSelection({SelectionKind::Shape, 1, -1});
            break;
        }
        }
        QCoreApplication::processEvents();
        return window.findChild<QWidget *>(QLatin1String(c.field));
    }

    // Brings the field to the middle of its page, the page short of its end.
    static void showInTheMiddle(QWidget *field, QAbstractScrollArea *page)
    {
        QScrollBar *bar = page->verticalScrollBar();
        const int y = field->mapTo(page->viewport(), QPoint(0, field->height() / 2)).y() + bar->value();
        bar->setValue(std::clamp(y - page->viewport()->height() / 2, 0, bar->maximum() - 1));
        QCoreApplication::processEvents();
    }

    // One notch down at the middle of the widget, at a time of the events'
    // own clock (milliseconds).
    void turnOver(QWidget *widget, quint64 time)
    {
        const QPoint local(widget->width() / 2, widget->height() / 2);
        QWindowSystemInterface::handleWheelEvent(window.windowHandle(), ulong(time),
                                                 QPointF(widget->mapTo(&window, local)),
                                                 QPointF(widget->mapToGlobal(local)), QPoint(), QPoint(0, -120));
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
    }

    void focus(QWidget *field, QWidget *previous, Focus how, const char *typed = nullptr)
    {
        switch (how) {
        case Focus::None:
            QTest::mouseClick(previous, Qt::LeftButton);
            break;
        case Focus::Program:
            field->setFocus();
            break;
        case Focus::Tab:
            QTest::mouseClick(previous, Qt::LeftButton);
            if (typed) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QLatin1String(typed));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Focus::Click:
            QTest::mouseClick(field, Qt::LeftButton);
            // A combo box opens its list on the click; Escape closes it and
            // leaves the box focused.
            if (QWidget *popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup, Qt::Key_Escape);
                // The window takes the focus back once it is active again.
                EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
                window.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            }
            break;
        }
        QCoreApplication::processEvents();
    }

    // Each gesture at its own time, far from the last one.
    quint64 clock = 1000000;
};

const WheelCase kCases[] = {
    {"card: stub impedance after the stub count", Surface::SampleCard, "param_zs", "param_stubs", "4"},
    {"Calculation: grid step", Surface::Calculation, "delta", "boxYMax", "60"},
    {"Calculation: kernel", Surface::Calculation, "kernel", "taskName", nullptr},
    {"Geometry: rectangle's upper edge", Surface::Properties, "shapeYMax", "shapeYMin", nullptr},
    {"card: calculation method", Surface::SampleCard, "param_mode", "param_zs", nullptr},
};

TEST_F(WheelOverPages, OnlyAFieldClickedIntoTakesTheWheelElseThePageScrolls)
{
    for (const WheelCase &c : kCases) {
        for (const Focus how : {Focus::None, Focus::Program, Focus::Tab, Focus::Click}) {
            SCOPED_TRACE(std::string(c.what) + ", " + focusName(how));
            QPointer<QWidget> field = open(c);
            ASSERT_TRUE(field);
            QWidget *previous = window.findChild<QWidget *>(QLatin1String(c.previous));
            ASSERT_NE(previous, nullptr);
            QAbstractScrollArea *page = pageOf(field);
            ASSERT_NE(page, nullptr);
            ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page does not scroll";
            focus(field, previous, how, c.typed);
            if (how == Focus::Tab && c.typed) {
                EXPECT_TRUE(shown(previous).startsWith(QLatin1String(c.typed))) << shown(previous).toStdString();
            }
            if (how != Focus::None) {
                ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
            } else {
                ASSERT_FALSE(field->hasFocus());
            }
            showInTheMiddle(field, page);
            const QString before = shown(field);
            const int scrolled = page->verticalScrollBar()->value();
            turnOver(field, clock += 10000);
            ASSERT_TRUE(field);
            if (how == Focus::Click) {
                EXPECT_NE(shown(field), before);
                EXPECT_EQ(page->verticalScrollBar()->value(), scrolled);
            } else {
                EXPECT_EQ(shown(field), before);
                EXPECT_GT(page->verticalScrollBar()->value(), scrolled);
            }
        }
    }
}

// Clicked into, the field still lets a scroll that is under way pass over
// it; a turn after a pause is the field's again.
TEST_F(WheelOverPages, AScrollUnderWayPassesOverAClickedField)
{
    for (const WheelCase &c : kCases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> field = open(c);
        ASSERT_TRUE(field);
        QAbstractScrollArea *page = pageOf(field);
        ASSERT_NE(page, nullptr);
        focus(field, nullptr, Focus::Click);
        showInTheMiddle(field, page);
        const QString before = shown(field);
        QScrollBar *bar = page->verticalScrollBar();
        const int start = bar->value();
        // The scroll starts on the page's ground, left of every field...
        QWidget *ground = page->viewport();
        const QPoint spot(4, field->mapTo(ground, QPoint(0, field->height() / 2)).y());
        const quint64 t = clock += 10000;
        QWindowSystemInterface::handleWheelEvent(window.windowHandle(), ulong(t),
                                                 QPointF(ground->mapTo(&window, spot)),
                                                 QPointF(ground->mapToGlobal(spot)), QPoint(), QPoint(0, -120));
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        ASSERT_GT(bar->value(), start) << "the page did not scroll";
        ASSERT_EQ(shown(field), before);
        // ...and goes on over the field.
        showInTheMiddle(field, page);
        const int middle = bar->value();
        turnOver(field, t + 60);
        EXPECT_EQ(shown(field), before);
        EXPECT_GT(bar->value(), middle);
        showInTheMiddle(field, page);
        const int later = bar->value();
        turnOver(field, t + 60 + WheelGuard::kScrollPause / 2);
        EXPECT_EQ(shown(field), before);
        EXPECT_GT(bar->value(), later);
        // A pause, and the turn changes the field.
        showInTheMiddle(field, page);
        const int still = bar->value();
        turnOver(field, t + 60 + 2 * WheelGuard::kScrollPause);
        EXPECT_NE(shown(field), before);
        EXPECT_EQ(bar->value(), still);
    }
}

} // namespace
