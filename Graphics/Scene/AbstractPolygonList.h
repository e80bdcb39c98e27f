// CAbstractPolygonList: the polygon collector that collision queries fill (only what the object
// database asks of it until the polygon lists are built).
#pragma once

class CAbstractPolygonList
{
  public:
    virtual ~CAbstractPolygonList() = default;
    // True while no polygon was collected. The least form collects nothing: always true.
    virtual bool IsEmpty() const;
};
