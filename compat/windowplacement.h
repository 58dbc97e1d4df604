// Helpers that the MFC-style programs' main windows install when built.
#pragma once

#include <QString>

class QWidget;

// Restores the window's stored geometry on its first show (not when
// UMX_NO_PLACEMENT is set) and stores it on every close on a real screen
// (umxdisplay::storesScreenSettings). Null does nothing.
void installPlacementKeeper(QWidget *window, const QString &key);

// Every 500 ms: a mouse grab still held while no button is pressed is
// released. Null does nothing.
void installMouseGrabWatchdog(QWidget *window);
