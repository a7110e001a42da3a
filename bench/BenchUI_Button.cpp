// The buttons' entries of the interface benchmark program (BM_UIRenderButton and its
// references), on the program's display (BenchUI.h).
#include "BenchUI.h"
