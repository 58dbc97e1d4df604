#pragma once

// Where the user had scrolled a page to, so that the same page built anew in
// the other language opens at the same place.

#include <QList>
#include <QPoint>

class QWidget;

// The horizontal and vertical positions of the page's scrolled views, in
// the order the page made them. Item views and the canvas are left out:
// they keep their current item or their own view in sight themselves.
using ScrollPlaces = QList<QPoint>;

ScrollPlaces scrollPlaces(QWidget *page);

// Puts the page's scrolled views back where the places say, each as far as
// its range now reaches. The page must be on show: one built a moment ago
// gets its size and its scroll ranges from layout passes still pending,
// which are run here first.
void restoreScrollPlaces(QWidget *page, const ScrollPlaces &places);
