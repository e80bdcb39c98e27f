// Keeps the allocations of Mesa, X11 and the EGL loader out of the leak report.
#pragma once

// Mesa, X11 and the EGL loader keep a few kilobytes for the life of the process (and lose track of
// them when their modules are unloaded); allocations made while one of these lives are not counted
// as leaks. Everything else stays leak-checked.
class ScopedMesaAllocations
{
  public:
    ScopedMesaAllocations();
    ~ScopedMesaAllocations();
    ScopedMesaAllocations(const ScopedMesaAllocations&) = delete;
    ScopedMesaAllocations& operator=(const ScopedMesaAllocations&) = delete;
};
