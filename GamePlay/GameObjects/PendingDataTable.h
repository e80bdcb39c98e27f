// The one report of a data table whose owner is not built yet: start-up loads every table of the
// data folder in its order, and the tables that have no record format in this client yet open
// their file and say that they read nothing.
#pragma once

// Opens path through the resource manager and reports, as a warning, either "<owner>: cannot open
// <path>." or "<owner>: the records of <path> are not read yet; the table stays empty." Always
// false: nothing is loaded.
bool LoadPendingDataTable(const char* owner, const char* path);
