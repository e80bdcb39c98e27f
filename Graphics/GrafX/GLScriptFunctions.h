// Script side of the GL binding: the PN-triangle functions, the GL settings and the published capabilities.
#pragma once

#include "Common/Types.h"

// Binds the global script variable name to native storage of a console type, keeping a value the
// scripts gave the variable before it was bound: the saved configuration runs before the graphics
// device starts, so its values are carried into the native field instead of being dropped.
// Nothing happens without a running console.
void bindConfigVariable(const char* name, RHXi32 consoleType, void* address);

// Binds the $Config::OpenGL:: settings of the GL layer (the PN-triangle settings, the texture
// force switches, the extension switches and the driver workarounds) to gGLConfig. The extension
// probe runs it, so it may run many times. Nothing without a running console.
void bindGLConsoleVariables();

// Publishes $FogCoordSupported, $TextureCompressionSupported, $AnisotropySupported,
// $PalettedTextureSupported and $SwapIntervalSupported from gGLExtensionFlags as "1" or "0".
// The extension probe calls it after every run. Nothing without a running console.
void publishGLExtensionVariables();
