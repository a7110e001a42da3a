// CWeatherStorm: what rain and snow share: a fixed set of PARTICLES drops or flakes falling
// through the part of the visible area shown on screen, of which the first density are drawn.
// The weather builds a storm when rain or snow starts, sets its density (0 to PARTICLES) as the
// storm grows and fades, updates it each tick and destroys it when the weather stops.
//
// Threads: building, updating and destroying run on the game loop, drawing on the main thread.
// The lock guards the array and the particles in it: building, destroying, each update pass (one
// lock a tick) and each draw take it, so a frame never sees a freed array or a half-moved
// particle. The density is a relaxed atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "CParticle.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CRect.h"
#include "afx/CSingleLock.h"

class CGameArea;
class CVidMode;

// The helpers both kinds of particle and storm use (CWeather.cpp).
namespace WeatherParticles {
// A particle the view has left wraps to the opposite side of the new view (rOld and rNew in area
// pixels; a view that did not move changes nothing). Computed in 64 bits.
void WrapIntoView(CParticle& particle, const CRect& rOld, const CRect& rNew);
// The world clock runs and no game-wide freeze holds the world: particles may move.
BOOL WorldMoves();
// The visible area, when its type allows weather; NULL otherwise.
CGameArea* WeatherArea();
// The visible area's view now: (left, top, left + width, top + height) in area pixels.
CRect CurrentView(CGameArea* pArea);
// Particle coordinates of area pixels: v * 1024, saturated to 32 bits.
INT ToFixed(int64_t v);
// BKLock of rLock, then the draw, then BKUnlock; FALSE when the lock fails.
BOOL LockBack(CVidMode* pMode, const CRect& rLock);
void UnlockBack(CVidMode* pMode);
} // namespace WeatherParticles

template <class TParticle> class CWeatherStorm {
public:
    static constexpr INT PARTICLES = 250;
    static constexpr WORD MAX_DENSITY = 250;

    CWeatherStorm() = default;
    CWeatherStorm(const CWeatherStorm&) = delete;
    CWeatherStorm& operator=(const CWeatherStorm&) = delete;
    virtual ~CWeatherStorm() { Destroy(); }

    BOOL IsBuilt()
    {
        CSingleLock lock(&m_cLock, TRUE);
        return m_pParticles != nullptr;
    }
    WORD GetDensity() const { return m_nDensity.load(std::memory_order_relaxed); }
    // Clamped to 0 to MAX_DENSITY: a larger density would draw past the array.
    void SetDensity(int64_t nDensity)
    {
        m_nDensity.store(static_cast<WORD>(nDensity < 0 ? 0 : (nDensity > MAX_DENSITY ? MAX_DENSITY : nDensity)),
            std::memory_order_relaxed);
    }
    CRect GetLastView() const { return m_rLastView; }

    // Under the lock: the array goes, the density becomes 0 and the last view (-1, -1, -1, -1).
    void Destroy()
    {
        CSingleLock lock(&m_cLock, TRUE);
        m_pParticles.reset();
        m_nDensity.store(0, std::memory_order_relaxed);
        m_rLastView = CRect(-1, -1, -1, -1);
    }

    // Builds the particles over the view at (x, y) of the size of rViewPort: each particle draws
    // a, b, c in this order and starts at x + c mod w, y * 4 / 3 + a mod 100 + b mod (h * 4 / 3)
    // (the foreshortened space), height a mod 100. A view of width or height 0 builds nothing.
    // A storm built before is replaced. An allocation failure leaves the storm unbuilt.
    void Create(INT x, INT y, const CRect& rViewPort)
    {
        const int64_t w = rViewPort.Width();
        const int64_t h = rViewPort.Height();
        if (w <= 0 || h <= 0) {
            return;
        }
        std::unique_ptr<TParticle[]> pNew(new (std::nothrow) TParticle[PARTICLES]);
        CSingleLock lock(&m_cLock, TRUE);
        m_pParticles = std::move(pNew);
        if (m_pParticles == nullptr) {
            return;
        }
        m_rLastView = CRect(x, y, static_cast<INT>(x + w), static_cast<INT>(y + h));
        const int64_t hScaled = h * 4 / 3;
        for (INT n = 0; n < PARTICLES; n++) {
            const int64_t a = rand();
            const int64_t b = rand();
            const int64_t c = rand();
            TParticle& p = m_pParticles[n];
            p.m_nX = WeatherParticles::ToFixed(x + c % w);
            p.m_nY = WeatherParticles::ToFixed(static_cast<int64_t>(y) * 4 / 3 + a % 100 + b % hScaled);
            p.m_nZ = WeatherParticles::ToFixed(a % 100);
        }
    }

    // One step of every particle while the visible area allows weather; a finished particle is
    // reseeded above the view. Whether the world moves is asked once for the tick, so that every
    // particle of a tick gets the same answer.
    void AIUpdate()
    {
        CGameArea* pArea = WeatherParticles::WeatherArea();
        if (pArea == nullptr) {
            return;
        }
        const CRect rNow = WeatherParticles::CurrentView(pArea);
        CSingleLock lock(&m_cLock, TRUE);
        if (m_pParticles == nullptr) {
            return;
        }
        const CRect rSeed(rNow.left, static_cast<INT>(static_cast<int64_t>(rNow.top) * 4 / 3), rNow.right,
            static_cast<INT>(static_cast<int64_t>(rNow.bottom) * 4 / 3));
        const BOOL bWorldMoves = WeatherParticles::WorldMoves();
        for (INT n = 0; n < PARTICLES; n++) {
            if (m_pParticles[n].AIUpdate(m_rLastView, rNow, bWorldMoves) == CPARTICLE_STATE_DEAD) {
                ReseedLocked(m_pParticles[n], rSeed);
            }
        }
        m_rLastView = rNow;
    }

    // Puts one particle of the array back above the view: p then q are drawn; y = t + 100 +
    // p mod (b - t), x = l + q mod (r - l), height 100. An empty rectangle leaves it where it is.
    void Reseed(TParticle& particle, const CRect& rRect)
    {
        CSingleLock lock(&m_cLock, TRUE);
        ReseedLocked(particle, rRect);
    }

    // Draws the first density particles into the back surface locked at rLock, each clipped to
    // rClip, in rgbColor.
    void Render(CVidMode* pMode, const CRect& rLock, const CRect& rClip, COLORREF rgbColor)
    {
        CSingleLock lock(&m_cLock, TRUE);
        if (m_pParticles == nullptr || pMode == nullptr || !WeatherParticles::LockBack(pMode, rLock)) {
            return;
        }
        const INT nDensity = GetDensity();
        for (INT n = 0; n < nDensity; n++) {
            m_pParticles[n].Render(pMode, rClip, rgbColor);
        }
        WeatherParticles::UnlockBack(pMode);
    }

    // Runs f on each particle under the lock (tests and probes).
    template <class F> void ForEach(F f)
    {
        CSingleLock lock(&m_cLock, TRUE);
        if (m_pParticles != nullptr) {
            for (INT n = 0; n < PARTICLES; n++) {
                f(m_pParticles[n]);
            }
        }
    }

protected:
    void ReseedLocked(TParticle& particle, const CRect& rRect)
    {
        OnReseedWithoutArray(m_pParticles != nullptr);
        const int64_t nHeight = static_cast<int64_t>(rRect.bottom) - rRect.top;
        const int64_t nWidth = static_cast<int64_t>(rRect.right) - rRect.left;
        if (m_pParticles == nullptr || nHeight <= 0 || nWidth <= 0) {
            return;
        }
        const int64_t p = rand();
        const int64_t q = rand();
        particle.Restart(WeatherParticles::ToFixed(rRect.left + q % nWidth),
            WeatherParticles::ToFixed(rRect.top + 100 + p % nHeight), RESEED_HEIGHT);
    }
    // The storm's assertion that its array exists.
    virtual void OnReseedWithoutArray(BOOL bBuilt) = 0;

    static constexpr INT RESEED_HEIGHT = 100 * 1024;

    std::unique_ptr<TParticle[]> m_pParticles;
    std::atomic<WORD> m_nDensity { 0 };
    CRect m_rLastView { -1, -1, -1, -1 };
    CCriticalSection m_cLock;
};
