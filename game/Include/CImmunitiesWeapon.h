// CImmunitiesWeapon: the weapons a creature cannot be hurt by, each entry a weapon description
// used as a pattern (CWeaponIdentification::Matches). Filled by effects; asked with OnList when
// a weapon hits; carried whole in the message that replaces a creature's immunities.
//
// The list owns its entries (CWeaponIdentification*): ClearAll and the destructor delete them;
// assignment clears this list and appends copies.
//
// Wire form (Marshal / Unmarshal): the entries in list order, 14 bytes each
// (CWeaponIdentification's wire form), nothing else.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CWeaponIdentification;

class CImmunitiesWeapon : public CPtrList {
public:
    CImmunitiesWeapon();
    ~CImmunitiesWeapon() override;
    CImmunitiesWeapon& operator=(const CImmunitiesWeapon& other);

    // Appends a copy of the pattern.
    void AddWeapon(const CWeaponIdentification& weapon);
    void ClearAll();

    // TRUE when some entry matches the weapon.
    BOOL OnList(const CWeaponIdentification& weapon) const;

    // A new block of GetCount() x 14 bytes with the entries in order, in *ppData (the caller frees
    // it with delete[]); the result is its size. An empty list gives 0 and a null pointer.
    DWORD Marshal(BYTE** ppData) const;
    // Appends nSize / 14 entries read from pData after those already listed. A size that is not a
    // multiple of 14 (bytes from a peer) appends nothing, logs one line and returns FALSE.
    BOOL Unmarshal(const BYTE* pData, DWORD nSize);
};
