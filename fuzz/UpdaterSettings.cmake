# The updater's rewrite of Config\ZEV.ini.
zev_fuzz(fuzz_UpdaterSettings UpdaterSettingsFuzz.cpp LIBS Common)
