#pragma once

// True when the tests run on a display where OpenGL can render (Xvfb with
// Mesa); the offscreen platform has no OpenGL here.
bool onOpenGLDisplay();
