// The forms of the graph-styles dialog (16 samples with "Change" buttons)
// and of the curve-style dialog (line type, width, colour).
#pragma once

#include "viewerform.h"

#include <vector>

class QWidget;

// A form as rows a viewer may rename before building it.
struct StyleForm
{
    const char *name;
    const char *title;
    int width, height;
    std::vector<FormControl> rows;
    std::vector<const char *> tabOrder;

    // The row and the tab-order entry of that name take the new name.
    void Rename(const char *from, const char *to);
    void Build(QWidget *dialog) const;
};

StyleForm StyleListForm();
StyleForm CurveStyleForm();

void SetupLayout_IDD_DIALOGBARCOLORH(QWidget *dialog);
void SetupLayout_IDD_DIALOGGRPARALL(QWidget *dialog);
