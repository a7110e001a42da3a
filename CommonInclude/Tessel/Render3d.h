// The OpenGL polygon helpers: untextured polygons blended source alpha over one minus source
// alpha, each vertex in its own colour, drawn at (x + 0.2, y + 0.2).
//
// TEMPORARY (replaced by issue 26): the OpenGL output path does not exist yet; both helpers
// record their vertices (RecordedRender3d, for tests) and draw nothing.
//
// Threads: the main (render) thread.
#pragma once

#include <vector>

#include "PlTypes.h"

struct CVertex3d {
    float x;
    float y;
    float red;
    float green;
    float blue;
    float alpha;
};

// One quad of four vertices.
void RenderQuad3d(const CVertex3d vertices[4]);
// A triangle fan of nCount vertices.
void RenderFan3d(const CVertex3d* vertices, INT nCount);

// ---- recording (TEMPORARY, issue 26) ----
struct SRender3dCall {
    BOOL bFan; // FALSE: RenderQuad3d
    std::vector<CVertex3d> vertices;
};
// The calls since the last clear, in order.
std::vector<SRender3dCall>& RecordedRender3d();
