// The naive drawing of a box of particles as the spark effects and particle clouds draw theirs:
// the FX box filled from the back surface one pixel at a time (the colour key where the box is
// cleared), each particle plotted by the per-pixel particle drawing, the box copied back pixel by
// pixel with the colour key. Shared by the drawing tests and the projectile benchmark.
#pragma once

#include <vector>

#include "CParticle.h"
#include "CParticleEffect.h"
#include "VidRef.h"

class COmnara;
class CVidMode;

struct ParticleBoxReference {
    struct Spark {
        VidRef::Particle particle; // relative to the box's top-left corner
        int nDrawType = VidRef::PARTICLE_DOTS;
        int nSize = 5;
    };

    // The box of rBounds (area coordinates) copied to the area point ptArea, on the viewport of view.
    ParticleBoxReference(
        const COmnara& view, const CRect& rBounds, LONG nAreaX, LONG nAreaY, EVidFormat eFormat);

    // A particle of the engine as the box draws it, with the colour it is drawn in.
    void Add(const CParticle& p, uint32_t rgbColor, int nDrawType, int nSize);

    // A copy of back with the box drawn onto it.
    VidRef::Image Draw(const VidRef::Image& back) const;
    // The same into images the caller keeps (the benchmark's loop).
    void DrawInto(VidRef::Image& back, VidRef::Image& fx) const;
    VidRef::Image NewFx() const { return VidRef::Image(rFx.Width(), rFx.Height(), 2); }

    // A spark effect's box: its place by the effect's kind, every spark in the mode's brightness
    // and fading, drawn as dots of size 5.
    static ParticleBoxReference SparkEffect(
        const CParticleEffect& effect, const COmnara& view, CVidMode* pMode, EVidFormat eFormat);

    VidRef::Display d;
    VidRef::Rect rFx;
    VidRef::Point ptDest;
    VidRef::Rect rClip;
    LONG nBoundsLeft = 0;
    LONG nBoundsTop = 0;
    uint32_t dwFlags = 0x101;
    std::vector<Spark> aSparks;
};
