#pragma once
// The APLAC rule: an element is written as itself, without its "ID"
// parameter and with the bare parameter "IGNOREBUILTINETPARAMS" last, under
// a global "#load" line that names the APLAC model library in the element
// library's folder.
#include <string>

#include "translat/KTransformObjImp.h"

class KTransformObjImp_Basic_APLAC final : public KTransformObjImp {
public:
    KNetlistItem* CreateItem(KNetlistItem& builder) override;
};

// The "#load" line for the APLAC model library in folder (its "\" written as "/").
std::string AplacLoadLine(const char* folder);
