/*
 * Collects particles in the box's own coordinates and draws them in three steps: prepare the FX
 * image from the back surface, plot the particles, copy the box back. The constructor fixes the
 * box size, screen position and clip once, and the steps share these with the flags and display
 * format. Particles are drawn in the order they were added. SparkEffect builds a filled box from
 * an engine effect, ready to be drawn.
 */
#include "ParticleBoxReference.h"

#include "COmnara.h"
#include "CVidMode.h"

// The destination is the area point less the view's scroll plus the viewport's corner: area x 500,
// scroll 300 and viewport left 60 give 260.
ParticleBoxReference::ParticleBoxReference(
    const COmnara& view, const CRect& rBounds, LONG nAreaX, LONG nAreaY, EVidFormat eFormat)
    : d(eFormat)
    , rFx { 0, 0, rBounds.Width(), rBounds.Height() }
    , ptDest { nAreaX - view.nCurrentX + view.rViewPort.left, nAreaY - view.nCurrentY + view.rViewPort.top }
    , rClip { view.rViewPort.left, view.rViewPort.top, view.rViewPort.right, view.rViewPort.bottom }
    , nBoundsLeft(rBounds.left)
    , nBoundsTop(rBounds.top)
{
}

void ParticleBoxReference::Add(const CParticle& p, uint32_t rgbColor, int nDrawType, int nSize)
{
    Spark s;
    s.particle.nAge = static_cast<uint16_t>(p.m_nAge);
    s.particle.nTrailLength = static_cast<uint16_t>(p.m_nTrailLength);
    s.particle.rgbColor = rgbColor;
    // The particle's place within the box: x from the box's left, the height raised by its top.
    s.particle.x = p.m_nX - (nBoundsLeft << 10);
    s.particle.y = p.m_nY;
    // Particle positions carry 10 fraction bits, so the whole-pixel bound is shifted to match: a
    // top of 20 adds 20480.
    s.particle.z = p.m_nZ + (nBoundsTop << 10);
    s.particle.vx = p.m_nVX;
    s.particle.vy = p.m_nVY;
    s.particle.vz = p.m_nVZ;
    s.nDrawType = nDrawType;
    s.nSize = nSize;
    aSparks.push_back(s);
}

void ParticleBoxReference::DrawInto(VidRef::Image& back, VidRef::Image& fx) const
{
    VidRef::FxPrep(fx, back, rFx, dwFlags, ptDest, VidRef::Point {}, rClip, d);
    for (const Spark& s : aSparks) {
        VidRef::RenderParticle(fx, d, s.particle, rFx, s.nDrawType, s.nSize);
    }
    VidRef::FxBltToBack(back, fx, rFx, ptDest.x, ptDest.y, 0, 0, rClip, dwFlags, d);
}

VidRef::Image ParticleBoxReference::Draw(const VidRef::Image& back) const
{
    // Working on a copy leaves the caller's back image as it was, so one image can serve several
    // drawings.
    VidRef::Image out = back;
    VidRef::Image fx = NewFx();
    DrawInto(out, fx);
    return out;
}

ParticleBoxReference ParticleBoxReference::SparkEffect(
    const CParticleEffect& effect, const COmnara& view, CVidMode* pMode, EVidFormat eFormat)
{
    // The box hangs above the effect's point: by its height, and further for the continuous (8)
    // and explosion (50) kinds.
    const LONG k = effect.m_wType == CParticleEffect::TYPE_CONTINUOUS ? 8
        : effect.m_wType == CParticleEffect::TYPE_EXPLOSION           ? 50
                                                                      : 0;
    const CRect& rBounds = effect.m_rBounds;
    // The box is centred across the effect's x: a width of 100 at x 400 starts at 350.
    ParticleBoxReference ref(
        view, rBounds, effect.m_pos.x - rBounds.Width() / 2, effect.m_pos.y - effect.m_posZ - k, eFormat);
    for (POSITION pos = effect.m_particleList.GetHeadPosition(); pos != nullptr;) {
        const auto* p = static_cast<const CParticle*>(effect.m_particleList.GetNext(pos));
        // Fading is applied to the colour first, then brightness and contrast to the faded result.
        ref.Add(*p, pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(p->m_rgbColor)),
            VidRef::PARTICLE_DOTS, 5);
    }
    return ref;
}
