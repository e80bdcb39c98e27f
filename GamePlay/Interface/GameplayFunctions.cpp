// The registration of the gameplay script functions.
#include "GamePlay/Interface/GameplayFunctions.h"

#include "GamePlay/Interface/AudioFunctions.h"
#include "GamePlay/Interface/ConversationFunctions.h"
#include "GamePlay/Interface/HotKeyFunctions.h"
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/OptionFunctions.h"
#include "GamePlay/Interface/PlayerInfoFunctions.h"

void RegisterGameplayFunctions()
{
    RegisterConversationFunctions();
    RegisterItemWindowFunctions();
    RegisterOptionFunctions();
    RegisterHotKeyFunctions();
    RegisterAudioFunctions();
    RegisterPlayerInfoFunctions();
}
