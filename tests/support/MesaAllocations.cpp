// Keeps the allocations of Mesa, X11 and the EGL loader out of the leak report.
#include "MesaAllocations.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
ScopedMesaAllocations::ScopedMesaAllocations()
{
    __lsan_disable();
}
ScopedMesaAllocations::~ScopedMesaAllocations()
{
    __lsan_enable();
}
#else
ScopedMesaAllocations::ScopedMesaAllocations() {}
ScopedMesaAllocations::~ScopedMesaAllocations() {}
#endif
