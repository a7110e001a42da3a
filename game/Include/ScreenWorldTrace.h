// Test hook of the world screen's services: when g_pfnScreenWorldTrace is set, the services that
// other code calls (DisplayText, DisplayTextColored, CopyChatEdit, PlayMovie, StopConsoleInput,
// HideInterface, UnhideInterface, SetPendingViewport, SetRestParameters, StartStore, StopStore)
// pass it one line on entry naming the call and its arguments
// ("CScreenWorld::DisplayText <name>|<text>|<marker>|<scroll>"), so that the callers' tests can
// see what they asked of the screen. Production code never sets it; it is set before any thread
// runs and called on the caller's thread.
#pragma once

extern void (*g_pfnScreenWorldTrace)(const char* szLine);

// Formats one line (as printf) and passes it to the hook when it is set.
void ScreenWorldTrace(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
