// The city record manager.
#include "GamePlay/Common/CityMgr.h"

CCityMgr* CCityMgr::sInstance = nullptr;

CCityMgr::CCityMgr()
{
    sInstance = this;
}

CCityMgr::~CCityMgr()
{
    if (sInstance == this)
        sInstance = nullptr;
}
