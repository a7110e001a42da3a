// The attack schedules of the demo set (see the header).
#include "CAttackScheduleGenerator.h"

#include "CBitmapWriter.h"
#include "stream/CWriteStream.h"

BOOL CAttackScheduleGenerator::Schedule(DWORD nAttacks, std::vector<BYTE>& aPhases, std::string& sError)
{
    if (nAttacks < 1 || nAttacks > MAX_ATTACKS) {
        sError = "attack schedule: 1 to 5 attacks";
        return FALSE;
    }
    aPhases.assign(static_cast<size_t>(COLUMNS) * ROWS, PHASE_READY);
    for (DWORD nDelay = 0; nDelay < ROWS; nDelay++) {
        BYTE* pRow = &aPhases[static_cast<size_t>(nDelay) * COLUMNS];
        // Integer division gives the length of a slot: 5 attacks at delay 10 get (90 - 10) / 5 =
        // 16 passes and start at 10, 26, 42, 58 and 74. That is the shortest slot, and an attack
        // covers 9 passes, so attacks do not overlap.
        const DWORD nSlot = (SLOTS_END - nDelay) / nAttacks;
        for (DWORD n = 0; n < nAttacks; n++) {
            const DWORD nStart = nDelay + n * nSlot;
            // The stretch is filled with hold first; the phases written below then replace it at
            // their own passes.
            for (DWORD t = nStart + 1; t < nStart + SWING_OVER_AFTER; t++) {
                pRow[t] = PHASE_HOLD;
            }
            pRow[nStart] = static_cast<BYTE>(PHASE_FIRST_DECISION + n);
            pRow[nStart + WIND_UP_AFTER] = PHASE_WIND_UP;
            pRow[nStart + SWING_AFTER] = PHASE_SWING;
            pRow[nStart + STRIKE_AFTER] = PHASE_STRIKE;
            pRow[nStart + SWING_OVER_AFTER] = PHASE_SWING_OVER;
        }
        // The column after this one, 100, keeps PHASE_READY.
        pRow[ROUND_OVER_AT] = PHASE_ROUND_OVER;
    }
    return TRUE;
}

BOOL CAttackScheduleGenerator::Make(DWORD nAttacks, std::vector<BYTE>& aOut, std::string& sError)
{
    std::vector<BYTE> aPhases;
    if (!Schedule(nAttacks, aPhases, sError)) {
        return FALSE;
    }
    // Grey for the quiet phases, warm colours for the swing, blue for the decisions, white for
    // the round's end.
    std::vector<BYTE> aPalette(256 * 3, 0);
    for (DWORD i = 0; i < 256; i++) {
        BYTE* p = &aPalette[3 * i];
        if (i <= PHASE_HOLD) {
            p[0] = p[1] = p[2] = static_cast<BYTE>(64 + 64 * i);
        } else if (i >= PHASE_WIND_UP && i <= PHASE_STRIKE) {
            // Green falls as the phase number rises, from 192 for the wind-up to 0 for the strike,
            // which is pure red.
            p[0] = 255;
            p[1] = static_cast<BYTE>(64 * (PHASE_STRIKE - i));
        } else if (i >= PHASE_FIRST_DECISION && i < PHASE_ROUND_OVER) {
            // Green is 40 times the attack's index, 0 to 160, which tells the decisions apart.
            p[1] = static_cast<BYTE>(40 * (i - PHASE_FIRST_DECISION));
            p[2] = 255;
        } else if (i == PHASE_ROUND_OVER) {
            p[0] = p[1] = p[2] = 255;
        }
    }
    CWriteStream out;
    if (!CBitmapWriter::Write8(COLUMNS, ROWS, aPalette.data(), aPhases.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}
