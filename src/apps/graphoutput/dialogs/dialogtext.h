// Texts of the graph viewers' dialogs: owned heap members exchanged with
// their controls, and the check that keeps a too long text from being cut.
#pragma once

#include "mfctypes.h"

struct CDataExchange;
class CDialog;

// Exchanges an owned heap text (CP1251) with its control; on saving, the
// copy the member held is freed.
void ExchangeOwnedText(CDataExchange *pDX, int nIDC, char *&value);
// The same, a longer text cut to its first limit characters.
void ExchangeOwnedText(CDataExchange *pDX, int nIDC, char *&value, int limit);
// Replaces an owned heap text by a copy of text (null gives "").
void SetOwnedText(char *&member, const char *text);
void FreeOwnedText(char *&member);

// True when every listed control holds at most the dialogs' text limit;
// otherwise says so, puts the focus on the first long one and returns false,
// so that nothing is stored and the dialog stays open.
bool DialogTextsFit(CDialog *dialog, const UINT *ids, int count);
