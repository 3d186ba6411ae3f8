#include "Base/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool HeapTrim::hold()
{
#if defined(__GLIBC__)
    // Also fixes the size from which blocks are mapped apart from the heap at its default.
    return mallopt(M_TRIM_THRESHOLD, int(threshold)) == 1;
#else
    return false;
#endif
}
