#pragma once

// The checkout the tests were built from, where they find the bundled content and fixtures.
// ZEV_SOURCE_DIR names it in every test program. The path is kept in one generated file of the
// build tree, so that no other compile carries it and a clone in another folder can reuse them
// from the compiler cache.
const char* ZevSourceDir();
