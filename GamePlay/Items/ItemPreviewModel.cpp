// The preview data of items: not available until the item templates carry it.
#include "GamePlay/Items/ItemPreviewModel.h"

#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemDataRecord.h"

bool FindItemPreviewModel(const ItemDataRecord&, ItemPreviewModel&)
{
    return false;
}

bool FindItemPreviewModel(const CItem&, ItemPreviewModel&)
{
    return false;
}
