// The effects' view of the server game connection.
#include "Graphics/Effects/EffectConnection.h"

#include "Graphics/Scene/RenderableObject.h"
#include "Network/GameConn.h"

namespace
{
class ServerGameConnection : public IEffectConnection
{
  public:
    CGroupBase* GetObjectGroup() override { return GetServerGameConn(); }
    bool GetControlObjectPosition(CPoint3F& out) override
    {
        CGameConn* connection = GetServerGameConn();
        auto* object = connection ? dynamic_cast<CRenderableObject*>(connection->GetControlObject()) : nullptr;
        if (!object)
            return false;
        out = object->GetTransform().GetColumn(3);
        return true;
    }
};

ServerGameConnection gServerConnection;
IEffectConnection* gConnection = &gServerConnection;
} // namespace

IEffectConnection& EffectConnection()
{
    return *gConnection;
}

void SetEffectConnection(IEffectConnection* connection)
{
    gConnection = connection ? connection : &gServerConnection;
}
