// The record entries of the objects-and-areas benchmark program.
#include "BenchRatios.h"
