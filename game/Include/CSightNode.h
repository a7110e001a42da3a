// CSightNode and CSightTree: the fixed sight geometry of the visibility map.
//
// A sight tree covers one quadrant (x, y >= 0) of the search cells around a viewer, for one sight
// radius r in fog tiles (R = 2r search cells). Its nodes lie in one array indexed by y * R + x
// with room for 4 * R * R nodes; node 0 is the origin and the root; any other node whose x and y
// are both 0 is empty. Each node lists up to three children (0 = none): walking the tree from
// the root follows the rays outward, so a ray stopped by an obstacle prunes all of its subtree.
// The other three quadrants are walked by mirroring the offsets.
//
// Trees are built once, by the visibility map's constructor, and never change.
#pragma once

#include <vector>

#include "PlTypes.h"

struct CSightNode {
    LONG x; // column offset from the origin, in search cells (16 pixels)
    LONG y; // row offset from the origin, in search cells (12 pixels)
    SHORT children[3]; // node indexes in the order added; 0 = no child
    SHORT parent; // node index of the parent
};

class CSightTree {
public:
    // Ray end points used per radius 1 to 14.
    static const BYTE RAY_COUNTS[14];

    CSightTree();

    // Builds the tree of radius nRadius (1 to 14).
    void Build(BYTE nRadius);

    // The end points of the radius's rays, in the order they were found (only the first
    // RAY_COUNTS[r - 1] are traced).
    static std::vector<std::pair<LONG, LONG>> RayEndPoints(BYTE nRadius);

    // Filled nodes other than the root.
    INT CountNodes() const;
    BOOL IsFilled(INT nNode) const { return nNode == 0 || m_nodes[nNode].x != 0 || m_nodes[nNode].y != 0; }

    BYTE m_nRadius; // r
    LONG m_nDiameter; // R = 2r
    std::vector<CSightNode> m_nodes; // 4 * R * R
};
