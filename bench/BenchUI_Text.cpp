// The text display's entries of the interface benchmark program (BM_UIRenderTextDisplay and its
// reference), on the program's display (BenchUI.h).
#include "BenchUI.h"
