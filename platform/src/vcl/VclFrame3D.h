// Inside the form library: the original's three-dimensional edges, for panels and bevels.
#pragma once

#include <QPainter>
#include <QRect>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"
constexpr TColor DARK_SHADOW = 0x404040; // the inner dark edge of a sunken border

// Draws the edges of rect: the top and left in nTopLeft, the bottom and right in nBottomRight;
// rect shrinks by one pixel.
inline void Frame3D(QPainter& painter, QRect& rect, TColor nTopLeft, TColor nBottomRight)
{
    painter.setPen(VclQColor(nTopLeft));
    painter.drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.setPen(VclQColor(nBottomRight));
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.bottom(), rect.left(), rect.bottom());
    rect.adjust(1, 1, -1, -1);
}

inline void BevelColors(TPanelBevel nBevel, TColor nFace, TColor* pTopLeft, TColor* pBottomRight)
{
    switch (nBevel) {
    case bvLowered:
        *pTopLeft = clBtnShadow;
        *pBottomRight = clBtnHighlight;
        break;
    case bvRaised:
        *pTopLeft = clBtnHighlight;
        *pBottomRight = clBtnShadow;
        break;
    default:
        *pTopLeft = *pBottomRight = nFace;
        break;
    }
}
