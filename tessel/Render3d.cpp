// The OpenGL polygon helpers (see the header).
//
// TEMPORARY (replaced by issue 26): recorded, nothing drawn.
#include "Render3d.h"

std::vector<SRender3dCall>& RecordedRender3d()
{
    static std::vector<SRender3dCall> s_calls;
    return s_calls;
}

void RenderQuad3d(const CVertex3d vertices[4])
{
    RecordedRender3d().push_back(SRender3dCall { FALSE, std::vector<CVertex3d>(vertices, vertices + 4) });
}

void RenderFan3d(const CVertex3d* vertices, INT nCount)
{
    if (vertices == nullptr || nCount <= 0) {
        return;
    }
    RecordedRender3d().push_back(SRender3dCall { TRUE, std::vector<CVertex3d>(vertices, vertices + nCount) });
}
