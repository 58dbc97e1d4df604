// Heap texts owned by the kernel dialogs (CP1251, malloc'd) and the small
// numeric rules their values share.
#pragma once

struct CDataExchange;

// Replaces an owned text by a copy of text (null gives an empty text).
void ReplaceOwnedText(char *&owned, const char *text);
void FreeOwnedText(char *&owned);
// The layer's text exchange; on saving the text it replaces is freed.
void ExchangeOwnedText(CDataExchange *pDX, int nIDC, char *&owned);
// Truncation towards zero into the 32-bit range; NaN gives 0.
int TruncToInt32(double value);
// Shows a message through the kernel message hook, or on standard error.
void ShowKernelMessage(const char *text);
