// The built-in portrait tables (see CBuiltInPortraits.h).
#include "CBuiltInPortraits.h"

namespace {

const char* const MALE_PORTRAITS[] = { "RPMAR01", "RPMAR02", "RPMAR03", "RPMAR04", "RPMAR05", "RPMAR06",
    "RPMAR07", "RPMAR08", "RPMAR09", "RPMAR10", "RPMAR11", "RPMAR12", "RPMAR13", "RPMAR14", "RPMAR15",
    "RPMAR16", "RPMAR17", "RPMAR18", "RPMAR19", "RPMAR20", "RPMAR21", "RPMAR22", "RPMAR23", "RPMAR24",
    "RPMAR25", "RPMAR26", "RPMAR27", "RPMAR28", "RPMAR29", "RPMAR30", "RPMAR31" };
const char* const FEMALE_PORTRAITS[]
    = { "RPFEM01", "RPFEM02", "RPFEM03", "RPFEM04", "RPFEM05", "RPFEM06", "RPFEM07", "RPFEM08", "RPFEM09",
          "RPFEM10", "RPFEM11", "RPFEM12", "RPFEM13", "RPFEM14", "RPFEM15", "RPFEM16", "RPFEM17" };
// Ties each table's length to the constant that GetTable reports, so adding or removing a name
// without changing the constant stops the build.
static_assert(sizeof(MALE_PORTRAITS) / sizeof(MALE_PORTRAITS[0]) == CBuiltInPortraits::NUM_MALE
        && sizeof(FEMALE_PORTRAITS) / sizeof(FEMALE_PORTRAITS[0]) == CBuiltInPortraits::NUM_FEMALE,
    "the built-in portrait tables");

} // namespace

// Hands out a pointer to the static table itself, valid for the whole run and not to be freed,
// with its length in nCount.
const char* const* CBuiltInPortraits::GetTable(BYTE nGender, INT& nCount)
{
    switch (nGender) {
    case 1:
        nCount = NUM_MALE;
        return MALE_PORTRAITS;
    case 2:
        nCount = NUM_FEMALE;
        return FEMALE_PORTRAITS;
    // Any other code gives null together with a count of 0, so a loop bounded by nCount does not
    // touch the pointer.
    default:
        nCount = 0;
        return nullptr;
    }
}
