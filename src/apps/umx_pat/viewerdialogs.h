// umx_pat's dialog forms and control-id table, registered once per process.
#pragma once

#include "viewercontrolids.h"

constexpr unsigned IDD_DIALOGMAKEDEVIAT = 138;
constexpr unsigned IDD_DIALOGCALCDEVIAT = 139;

void RegisterViewerDialogs();
// The 252 rows: the shared table with the ids of umx_pat's own forms.
ViewerControlTable PatternControlTable();
