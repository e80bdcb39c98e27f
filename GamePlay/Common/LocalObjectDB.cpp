// The local object database's least form (not built yet).
#include "GamePlay/Common/LocalObjectDB.h"

CLocalObjectDB& CLocalObjectDB::AudioInstance()
{
    static CLocalObjectDB instance;
    return instance;
}
