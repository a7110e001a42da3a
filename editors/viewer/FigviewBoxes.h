// The viewer's own message boxes that its readers show: an error box with no owner window and an
// empty title, and the plain information box. The form layer shows them (tests record them).
#pragma once

#include "vcl/SysUtils.h"

// An error box (error icon, no owner, empty title) with the text.
void FigviewErrorBox(const AnsiString& sText);
// A box with the text alone (no icon, no owner, empty title), as the sprite reader's messages.
void FigviewMessageBox(const AnsiString& sText);
