#pragma once
// The element library's APLAC transform while the library is loaded: the
// item transformer "VIZ_TO_APLAC" found or made, and the APLAC transform
// object registered with it for the library's ten translated elements. The
// transformer has no removal operation, so at unloading the object's
// registrations are replaced by null ones (which count as none) in a
// transformer that outlives the library.
#include "translat/KItemTransformerHolder.h"
#include "translat/KTransformObjImp_Basic_APLAC.h"

class KAplacTransformRegistration {
public:
    // The elements written for the APLAC engine, in the order of registration.
    static constexpr const char* kElementNames[] = {
        "Vosk_SDD5P1", "VEZUVOR010",  "DUVUVAV602", "VA:GaN_interconnect", "VA:VADaziz",
        "VA:ldiode",   "VA:parcap",   "VA:restemp", "VA:sclimr",           "VA:self_heating_ext"};

    explicit KAplacTransformRegistration(const char* transformerName = "VIZ_TO_APLAC");
    ~KAplacTransformRegistration();
    KAplacTransformRegistration(const KAplacTransformRegistration&) = delete;
    KAplacTransformRegistration& operator=(const KAplacTransformRegistration&) = delete;

private:
    // Declared in this order so that the object goes before a transformer
    // that the holder made.
    KItemTransformerHolder m_holder;
    KTransformObjImp_Basic_APLAC m_object;
    IKItemTransformer* m_transformer = nullptr;
};
