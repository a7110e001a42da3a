// The window layer's part of EnumDisplaySettings (internal to the user area).
#pragma once

// Makes the window layer's list the one EnumDisplaySettings answers from (unless the program
// has the tools' form library). The event pump calls it when the program starts.
void PlRegisterWindowLayerDisplayModes();
