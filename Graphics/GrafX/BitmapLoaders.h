// Resource loaders of the bitmap file formats, registered with the resource manager by extension.
#pragma once

#include "Common/Stream.h"
#include "Platform/ResourceManager.h"

// Each builds an image from the opened stream of its file, or returns null when the reader fails.
CVFileBase* CreateBitmapJPEG(CStream& stream);
CVFileBase* CreateBitmapPNG(CStream& stream);
CVFileBase* CreateBitmapGIF(CStream& stream);
CVFileBase* CreateBitmapDBM(CStream& stream);
CVFileBase* CreateBitmapBMP(CStream& stream);
CVFileBase* CreateBitmapBM8(CStream& stream);

// Registers the six loaders in the order ".jpg", ".png", ".gif", ".dbm", ".bmp", ".bm8"; the
// application's init step calls it once the manager exists.
void RegisterBitmapLoaders(CResourceManager& manager);
