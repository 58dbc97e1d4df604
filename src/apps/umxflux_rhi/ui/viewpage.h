// One printed page of a pane: a caption line with the file and the frame
// shown, and the view picture fitted below it.
#pragma once

class QPaintDevice;

namespace umxflux {

class FieldPane;

// False, with nothing drawn, when the view gives no picture.
bool paintViewPage(QPaintDevice *device, FieldPane *pane);

}  // namespace umxflux
