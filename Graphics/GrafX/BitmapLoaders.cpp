// Resource loaders of the bitmap file formats.
#include "Graphics/GrafX/BitmapLoaders.h"

#include "Graphics/GrafX/GraphicImage.h"

namespace
{
template <bool (CGraphicImage::*Reader)(CStream&)> CVFileBase* CreateWith(CStream& stream)
{
    auto* image = new CGraphicImage();
    if ((image->*Reader)(stream))
        return image;
    delete image;
    return nullptr;
}
} // namespace

CVFileBase* CreateBitmapJPEG(CStream& stream)
{
    return CreateWith<&CGraphicImage::readJPEG>(stream);
}

CVFileBase* CreateBitmapPNG(CStream& stream)
{
    return CreateWith<&CGraphicImage::readPNG>(stream);
}

CVFileBase* CreateBitmapGIF(CStream& stream)
{
    return CreateWith<&CGraphicImage::readGIF>(stream);
}

CVFileBase* CreateBitmapDBM(CStream& stream)
{
    return CreateWith<&CGraphicImage::readDBM>(stream);
}

CVFileBase* CreateBitmapBMP(CStream& stream)
{
    return CreateWith<&CGraphicImage::readBMP>(stream);
}

CVFileBase* CreateBitmapBM8(CStream& stream)
{
    return CreateWith<&CGraphicImage::readBM8>(stream);
}

void RegisterBitmapLoaders(CResourceManager& manager)
{
    manager.RegisterExtension(".jpg", CreateBitmapJPEG);
    manager.RegisterExtension(".png", CreateBitmapPNG);
    manager.RegisterExtension(".gif", CreateBitmapGIF);
    manager.RegisterExtension(".dbm", CreateBitmapDBM);
    manager.RegisterExtension(".bmp", CreateBitmapBMP);
    manager.RegisterExtension(".bm8", CreateBitmapBM8);
}
