// Base of the pens, brushes and fonts that a CDC selects. The objects only
// describe; the CDC turns them into Qt state when it applies them.
#pragma once

class CGdiObject
{
public:
    enum Kind : int {
        KindPen = 1,
        KindBrush = 2,
        KindFont = 3,
    };

    virtual ~CGdiObject();
    virtual int GetObjectKind() const = 0;
};
