#pragma once
// The element factory's exports for the item transformers' records, as the
// simulator itself calls them: to find the transformer a netlist is written
// through, and to supply one before the plug-ins load.
#include "platform/api.h"
#include "sdk/IKFactoryRecord.h"
#include "sdk/IKItemTransformer.h"

extern "C" {
ZAR_API HRESULT ZAR_GetFactory_IKItemTransformer(IKFactory<IKItemTransformer>** factory);
ZAR_API HRESULT ZAR_AttachRecord_IKItemTransformer(IKFactoryRecord<IKItemTransformer>* record);
ZAR_API HRESULT ZAR_RemoveRecord_IKItemTransformer(IKFactoryRecord<IKItemTransformer>* record);
}
