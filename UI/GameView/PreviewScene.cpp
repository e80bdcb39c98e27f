// The registration of the preview scene builders.
#include "UI/GameView/PreviewScene.h"

namespace
{
IPreviewSceneBuilder gDefaultBuilder;
IPreviewSceneBuilder* gBuilder = nullptr;
} // namespace

IPreviewSceneBuilder& IPreviewSceneBuilder::Get()
{
    return gBuilder ? *gBuilder : gDefaultBuilder;
}

void IPreviewSceneBuilder::Set(IPreviewSceneBuilder* builder)
{
    gBuilder = builder;
}
