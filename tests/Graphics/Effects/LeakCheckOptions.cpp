// Leak-check settings of the effects test program, which draws particles, beams and shapes on Mesa.
//
// The leak check of this toolchain keeps the address ranges of dynamic thread-local blocks it saw
// handed out, and at exit scans them as roots. Mesa's driver and the EGL loader give out such
// blocks and free them when they are unloaded, so with some library layouts the scan at exit
// reads an unmapped range and the check dies instead of reporting ("Tracer caught signal 11").
// Thread-local storage is therefore not scanned for roots in this program; leaks are still
// checked. A variable set in LSAN_OPTIONS overrides this default.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}
#endif
