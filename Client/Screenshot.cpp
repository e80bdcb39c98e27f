// Screenshots and panoramas: the front buffer read back, flipped into an RGB image and written as JPEG.
#include "Client/Screenshot.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Client/GameCamera.h"
#include "Client/ShellWorldServices.h"
#include "Common/FilePath.h"
#include "Common/FileStream.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Input/StrToBool.h"
#include "Math/Quaternion.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Platform/ResourceManagerPath.h"
#include "Script/Console/ConsoleFunctionDecl.h"

#include <sys/stat.h>

namespace
{
constexpr RHXu32 kPanoramaNameSize = 1024;

// Reads the front buffer's w x h pixels as RGB rows from the bottom up. Rows are packed tightly
// (3 x w bytes need not be a multiple of 4); the pack alignment and the read buffer are given back.
void ReadFrontBuffer(RHXi32 width, RHXi32 height, std::vector<RHXu8>& pixels)
{
    GLFunctionTable& gl = GLActiveTable;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u, 0);
    GLint alignment = 4;
    GLint readBuffer = GL_BACK;
    gl.glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    gl.glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    gl.glReadBuffer(GL_FRONT);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    gl.glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    gl.glReadBuffer(static_cast<GLenum>(readBuffer));
}

// GL's bottom row first becomes the image's last row.
void CopyRowsFlipped(const std::vector<RHXu8>& pixels, RHXi32 width, RHXi32 height, CGraphicImage& image)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3u;
    for (RHXi32 y = 0; y < height; ++y)
        std::memcpy(image.getAddress(0, static_cast<RHXu32>(height - 1 - y)),
                    pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
}

// True when the folder part of path exists (letter case ignored); a path without one is in the
// working directory.
bool PathFolderExists(const char* path)
{
    const std::string normal = NormalizeSlashes(path);
    const std::size_t slash = normal.rfind('/');
    if (slash == std::string::npos)
        return true;
    const std::string folder = ResolveFilePath(normal.substr(0, slash));
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes what a failed write left of the file at path.
void RemovePartialFile(const char* path)
{
    std::string canonical;
    if (!CanonicalizeWritePath(path, canonical))
        return;
    DeleteDiskFile(ResolveFilePath(canonical).c_str());
    if (gResourceManager)
        gResourceManager->RemoveEntry(gResourceManager->Find(canonical.c_str()));
}

enum class WriteResult
{
    Written,
    OpenFailed,
    WriteFailed,
};

// The image as JPEG into path, opened through the resource manager's writes.
WriteResult WriteImageFile(const char* path, const CGraphicImage& image)
{
    CFileStream stream;
    if (!gResourceManager || !gResourceManager->OpenFileForWrite(stream, path, CFileStream::ModeWrite))
        return WriteResult::OpenFailed;
    const bool written = image.writeJPEG(stream) && stream.Flush();
    stream.Close();
    if (written)
        return WriteResult::Written;
    RemovePartialFile(path);
    return WriteResult::WriteFailed;
}

bool CaptureToFile(const char* path)
{
    CShellWorldServices& services = ShellWorldServices();
    RHXi32 width = 0;
    RHXi32 height = 0;
    if (!path || !PathFolderExists(path) || !services.GetCanvasExtent(width, height) || width <= 0 || height <= 0)
        return false;
    std::vector<RHXu8> pixels;
    ReadFrontBuffer(width, height, pixels);
    CGraphicImage image;
    if (!image.allocate(static_cast<RHXu32>(width), static_cast<RHXu32>(height), false, RGB))
        return false;
    CopyRowsFlipped(pixels, width, height, image);
    return WriteImageFile(path, image) == WriteResult::Written;
}

void MakeScreenshotFunction(CObjectBase*, RHXi32, const char** argv)
{
    MakeScreenshot(argv[1]);
}

CConsoleFunctionDecl gMakeScreenshotDecl(
    nullptr, "MakeScreenshot", MakeScreenshotFunction,
    "MakeScreenshot(key_pressed)\n    Make the screenshot of current scene.\nParameters:\n    key_pressed - if the "
    "shortcut key is pressed. Please note that\n                  this function would be bound to a action map.",
    2, 2);
} // namespace

void FormatScreenshotName(const CLocalTime& time, char* buffer, RHXu32 size)
{
    std::snprintf(buffer, size, "Screenshot/ZEV_%.4d-%.2d-%.2d_%.2d-%.2d-%.2d.jpg", time.year + 1900, time.month + 1,
                  time.monthday, time.hour, time.min, time.sec);
}

bool TakeScreenshot(const char* path)
{
    const bool taken = CaptureToFile(path);
    ShellWorldServices().PostMiddleScreenMessage(taken ? kScreenshotDone : kScreenshotFailed, 2, 0);
    return taken;
}

void MakeScreenshot(const char* keyPressed)
{
    if (!StrToBool(keyPressed))
        return;
    CLocalTime now{};
    ShellWorldServices().GetLocalTime(now);
    char name[kScreenshotNameSize];
    FormatScreenshotName(now, name, sizeof name);
    TakeScreenshot(name);
}

void PanoramaScreenShot(const char* file)
{
    CShellWorldServices& services = ShellWorldServices();
    CameraQuery query;
    if (!GetCameraQuery(query))
        return;
    auto* camera = dynamic_cast<CRenderableObject*>(query.cameraObject.Get());
    RHXi32 width = 0;
    RHXi32 height = 0;
    if (!camera || !services.GetCanvasExtent(width, height) || width <= 0 || height <= 0)
        return;
    const RHXf32 step = query.fov * kPanoramaStep;
    const RHXi32 first = -(kPanoramaShots / 2);
    CGraphicImage image;
    if (!image.allocate(static_cast<RHXu32>(width), static_cast<RHXu32>(height), false, RGB))
        return;
    std::vector<RHXu8> pixels;
    for (RHXi32 shot = 0; shot < kPanoramaShots; ++shot)
    {
        CEulerF turn;
        turn.Set(0.0f, 0.0f, static_cast<RHXf32>(first + shot) * step);
        CMatrixF rotation;
        turn.ToMatrix(&rotation);
        CMatrixF transform;
        transform.SetProduct(query.cameraTransform, rotation);
        camera->ApplyTransform(transform);
        services.RenderCanvasFrame();
        char name[kPanoramaNameSize];
        const int length = std::snprintf(name, sizeof name, "%s-%d.jpg", file ? file : "", shot);
        ReadFrontBuffer(width, height, pixels);
        // A name cut short by the buffer would be another file: refused like a bad path.
        if (length < 0 || static_cast<RHXu32>(length) >= sizeof name)
        {
            Con::printf("Failed to Open file '%s'.", name);
            return;
        }
        CopyRowsFlipped(pixels, width, height, image);
        const WriteResult result = WriteImageFile(name, image);
        if (result == WriteResult::OpenFailed)
        {
            Con::printf("Failed to Open file '%s'.", name);
            return;
        }
        if (result == WriteResult::WriteFailed)
        {
            Con::printf("Failed to write file '%s'.", name);
            return;
        }
        // The camera object may have been deleted by the frame's scripts.
        camera = dynamic_cast<CRenderableObject*>(query.cameraObject.Get());
        if (!camera)
            return;
    }
}
