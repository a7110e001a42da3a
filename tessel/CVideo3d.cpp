// CVideo: the OpenGL display set-up and the OpenGL error check.
//
// TEMPORARY (replaced by issue 26): the error check answers TRUE without asking.
#include "Video3d.h"

BOOL CheckGLError(BOOL)
{
    return TRUE;
}
