// CVVCHash: the visual-effect level table (see the header).
#include "CVVCHash.h"

#include <cstring>

namespace {

// Keeps a level and two flag words for each effect name in an open-addressing table with linear
// probing. The constructor allocates the table and enters the default rows through Add, which
// upper-cases the name and doubles the table when no slot is left. Add and Find start from the
// same Hash, which depends on the current size, so a resize has to enter every row again.
struct SDefaultRow {
    const char* szName;
    WORD nLevel;
    DWORD dwFlags1;
    DWORD dwFlags2;
};

const SDefaultRow DEFAULT_ROWS[] = {
    { "SPFIRESR", 15, 0, 1 },
    { "SPFIRESB", 14, 1, 0 },
    { "SPFIREST", 15, 0, 2 },
    { "SPFIRESA", 14, 2, 0 },
    { "SPPOWATK", 10, 1, 0 },
    { "SPAURAFT", 10, 1, 0 },
    { "SPTURNI2", 15, 1, 0 },
    { "SPMAGGLO", 15, 0, 8 },
    { "DEATHWRD", 15, 0, 8 },
    { "MINORGLB", 15, 8, 0 },
    { "SPARM2", 5, 8, 0 },
    { "SPARMOUR", 5, 8, 0 },
    { "SPBLDBTM", 15, 16, 0 },
    { "SPBLDTOP", 15, 16, 0 },
    { "SPGLBBLD", 15, 0, 16 },
    { "SPMINDAT", 10, 0, 4 },
    { "SPFLAYER", 10, 0, 4 },
    { "SPELEMND", 10, 0, 4 },
    { "SPCONFUS", 5, 4, 0 },
};

// The multipliers of the first eight character positions.
const DWORD HASH_PRIMES[CResRef::SIZE] = { 2, 3, 5, 7, 11, 13, 17, 19 };

// All CResRef::SIZE bytes count, including those after a terminating zero.
BOOL SameName(const CResRef& a, const CResRef& b)
{
    return memcmp(a.GetBuffer(), b.GetBuffer(), CResRef::SIZE) == 0;
}

} // namespace

CVVCHash::CVVCHash()
    : m_pEntries(new CVVCHashEntry[INITIAL_SIZE])
    , m_nSize(INITIAL_SIZE)
{
    AddDefaults();
}

CVVCHash::~CVVCHash()
{
    delete[] m_pEntries;
}

void CVVCHash::AddDefaults()
{
    for (const SDefaultRow& row : DEFAULT_ROWS) {
        CVVCHashEntry entry;
        entry.m_name = CResRef(row.szName);
        entry.m_nLevel = row.nLevel;
        entry.m_dwFlags1 = row.dwFlags1;
        entry.m_dwFlags2 = row.dwFlags2;
        Add(entry);
    }
}

// Example with size 10 and the name "AB": 65 % 47 = 18, times 2 is 36; 66 % 47 = 19, times 3 is
// 57. The sum is 93, the product 6 * 7 = 42, and 135 % 10 gives slot 5.
LONG CVVCHash::Hash(const CResRef& name) const
{
    const BYTE* p = name.GetBuffer();
    const DWORD nSize = static_cast<DWORD>(m_nSize);
    DWORD nSum = 0;
    DWORD nProduct = 1;
    for (int i = 0; i < CResRef::SIZE && p[i] != 0; i++) {
        // The character as a signed byte, widened, taken as unsigned.
        const DWORD nChar = static_cast<DWORD>(static_cast<LONG>(static_cast<signed char>(p[i])));
        const DWORD nValue = (nChar % 47) * HASH_PRIMES[i];
        nSum += nValue;
        nProduct *= nValue % nSize;
    }
    return static_cast<LONG>((nSum + nProduct) % nSize);
}

// Returns the name's own slot or the first free one after its hash; -1 means a full round found
// neither.
LONG CVVCHash::Probe(const CResRef& name) const
{
    const LONG nStart = Hash(name);
    LONG n = nStart;
    do {
        const CVVCHashEntry& entry = m_pEntries[n];
        if (entry.m_name.IsEmpty() || SameName(entry.m_name, name)) {
            return n;
        }
        n = (n + 1) % m_nSize;
    } while (n != nStart);
    return -1;
}

// An existing row of the same name is replaced. FALSE has two meanings: an empty name was refused,
// or the row was stored after growth.
BOOL CVVCHash::Add(const CVVCHashEntry& entry)
{
    CVVCHashEntry row = entry;
    row.m_name.MakeUpper();
    if (row.m_name.IsEmpty()) {
        return FALSE;
    }
    const LONG n = Probe(row.m_name);
    if (n >= 0) {
        m_pEntries[n] = row;
        return TRUE;
    }
    // Full: the row goes into a table of twice the size, and the caller learns of the growth.
    Resize(m_nSize * 2);
    Add(row);
    return FALSE;
}

// The name is compared as given, without the upper-casing Add does.
const CVVCHashEntry* CVVCHash::Find(const CResRef& name) const
{
    if (name.IsEmpty()) {
        return nullptr; // free entries carry the empty name
    }
    const LONG nStart = Hash(name);
    LONG n = nStart;
    do {
        const CVVCHashEntry& entry = m_pEntries[n];
        if (SameName(entry.m_name, name)) {
            return &entry;
        }
        // Add would have used this free slot, so the name cannot lie beyond it. Emptying a single
        // entry would break this rule for the names after it.
        if (entry.m_name.IsEmpty()) {
            return nullptr;
        }
        n = (n + 1) % m_nSize;
    } while (n != nStart);
    return nullptr;
}

void CVVCHash::Resize(LONG nNewSize)
{
    if (nNewSize < 1) {
        return;
    }
    CVVCHashEntry* pOld = m_pEntries;
    const LONG nOldSize = m_nSize;
    // The new table must be in place before the loop, since Add works on the members. If it is too
    // small for the rows, Add enlarges it again.
    m_pEntries = new CVVCHashEntry[nNewSize];
    m_nSize = nNewSize;
    for (LONG n = 0; n < nOldSize; n++) {
        if (!pOld[n].m_name.IsEmpty()) {
            Add(pOld[n]);
        }
    }
    delete[] pOld;
}
