// The polygon collector's least form: it holds no polygon.
#include "Graphics/Scene/AbstractPolygonList.h"

bool CAbstractPolygonList::IsEmpty() const
{
    return true;
}
