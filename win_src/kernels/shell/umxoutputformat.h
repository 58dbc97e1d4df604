// The user's printf formats for numbers in the result files: five port-signal
// columns and the field values. Every setter validates its text, so a format
// that could misread its argument never reaches printf. Getters never return
// null and may be called while the GUI thread sets a new format.
#pragma once

// Time-step number and block number: one integer conversion.
const char *GetFormatnT();
const char *GetFormatnB();
// Time, incident and scattered wave: one real conversion.
const char *GetFormatdT();
const char *GetFormatdInp();
const char *GetFormatdOut();
// Field values: one real conversion, or empty for raw 8-byte doubles.
const char *GetFormatdOutField();

// An invalid text (null included) stores the default of its format.
void SetFormatnT(const char *format);
void SetFormatnB(const char *format);
void SetFormatdT(const char *format);
void SetFormatdInp(const char *format);
void SetFormatdOut(const char *format);
void SetFormatdOutField(const char *format);
void ResetOutputFormats();

// Exactly one conversion of d, i, u, x, X, o (integer) or e, E, f, F, g, G
// with an optional 'l' (real); flags " #+-0", width and precision of at most
// two digits; "%%" allowed; shorter than 100 characters.
bool IsValidIntegerFormat(const char *format);
bool IsValidRealFormat(const char *format);
