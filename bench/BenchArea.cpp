// The objects-and-areas benchmark program: each entry beside its reference in the same run, the
// ratios printed at the end. The entries live in BenchArea_<aspect>.cpp.
#include "BenchRatios.h"

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
