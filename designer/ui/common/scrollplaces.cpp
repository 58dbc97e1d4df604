#include "scrollplaces.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QScrollBar>
#include <QWidget>

namespace {

// A page rebuilt from the same code has the same views in the same order;
// popups and dialogs made on demand are windows of their own and left out.
QList<QAbstractScrollArea *> scrolledViews(QWidget *page)
{
    QList<QAbstractScrollArea *> views;
    QList<QAbstractScrollArea *> all = page->findChildren<QAbstractScrollArea *>();
    if (auto *own = qobject_cast<QAbstractScrollArea *>(page))
        all.prepend(own);
    for (QAbstractScrollArea *view : all) {
        if (view->window() != page->window() || qobject_cast<QAbstractItemView *>(view)
            || qobject_cast<QGraphicsView *>(view))
            continue;
        views << view;
    }
    return views;
}

} // namespace

ScrollPlaces scrollPlaces(QWidget *page)
{
    ScrollPlaces places;
    for (QAbstractScrollArea *view : scrolledViews(page))
        places << QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    return places;
}

void restoreScrollPlaces(QWidget *page, const ScrollPlaces &places)
{
    // Each pass may post the next one (a word-wrapped text that got its
    // width asks for its height); a few settle every page of the designer.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<QAbstractScrollArea *> views = scrolledViews(page);
    for (int i = 0; i < views.size() && i < places.size(); ++i) {
        views[i]->horizontalScrollBar()->setValue(places[i].x());
        views[i]->verticalScrollBar()->setValue(places[i].y());
    }
}
