#include "ProcessMemory.h"

#include <cstdlib>  // (defines __GLIBC__ with glibc)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {
void keepLargeBlocks()
{
#if defined(__GLIBC__)
    // Fixed thresholds (setting them turns the adaptive ones off).
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}
}
