/*
 * Writes an element for the APLAC target: each result first registers one global load line for the
 * model library, then copies the element without "ID" and with a bare marker parameter.
 */
#include "translat/KTransformObjImp_Basic_APLAC.h"

#include <algorithm>

#include "platform/loader.h"
#include "utility/ModulePath.h"

std::string AplacLoadLine(const char* folder) {
    std::string path = folder ? folder : "";
    // Example: folder "C:\models" becomes "C:/models"; a null folder gives an empty path, so the
    // line starts with "/".
    std::replace(path.begin(), path.end(), '\\', '/');
    return "#load \"" + path + "/Orlek_Ampvault_APLAC.dll\" TYPE=MODEL INITFUNCTION=init_model_c";
}

KNetlistItem* KTransformObjImp_Basic_APLAC::CreateItem(KNetlistItem& builder) {
    const std::string line = AplacLoadLine(GetModuleDirectory(GetModuleHandleA("Orlek_Ampvault.dll")));
    // Kept once per name of the current item, so repeated elements add one line.
    AddGlobalLine("#LOAD", line.c_str());
    KNetlistItem* result = NewItem(builder, KNetlistItem::CopyAll);
    result->RemoveParam("ID");
    result->AddParam("", KVarData("IGNOREBUILTINETPARAMS"));
    return result;
}
