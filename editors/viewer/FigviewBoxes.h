// The viewer's own message boxes that its readers show: an error box with no owner window and an
// empty title, and the plain box of the sprite reader. Tests and fuzzers can take them over.
#pragma once

#include <functional>

#include "vcl/SysUtils.h"

// An error box (error icon, no owner, empty title) with the text.
void FigviewErrorBox(const AnsiString& sText);
// A box with the text alone (no icon, no owner, empty title), as the sprite reader's messages.
void FigviewMessageBox(const AnsiString& sText);

// Replaces both boxes: the hook receives the text and whether it is the error box. An empty
// function restores the boxes.
void SetFigviewBoxHook(std::function<void(const AnsiString& sText, bool bError)> hook);
