// CCityMgr: the city records by city id. One instance lives from start-up to exit; nothing in the
// client fills or reads its records yet.
#pragma once

#include <map>
#include <memory>

#include "Common/Types.h"

class CCityMgr
{
  public:
    // A city's record; the client keeps none of its fields.
    struct CityRecord
    {
    };

    CCityMgr();
    virtual ~CCityMgr();
    CCityMgr(const CCityMgr&) = delete;
    CCityMgr& operator=(const CCityMgr&) = delete;

    // The instance while it exists, else null.
    static CCityMgr* Instance() { return sInstance; }
    std::size_t Size() const { return m_cities.size(); }

  private:
    static CCityMgr* sInstance;
    std::map<RHXi32, std::unique_ptr<CityRecord>> m_cities;
};
