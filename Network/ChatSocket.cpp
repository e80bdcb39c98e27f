// The chat connection's least form (not built yet): it never has an address.
#include "Network/ChatSocket.h"

CChatSocket ChatSocketInstance;

bool CChatSocket::CheckConnection()
{
    return false;
}
