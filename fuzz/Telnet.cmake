# Fuzz targets of the telnet services: bytes typed into the remote console and debugger commands.
zev_fuzz(fuzz_TelnetConsole TelnetConsoleFuzz.cpp LIBS Script)
zev_fuzz(fuzz_TelnetDebugger TelnetDebuggerFuzz.cpp LIBS Script)
