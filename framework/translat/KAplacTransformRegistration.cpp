/*
 * Registers the APLAC transform object under each element name with the transformer the holder
 * supplies. At destruction it nulls only the registrations that still point at this object.
 */
#include "translat/KAplacTransformRegistration.h"

KAplacTransformRegistration::KAplacTransformRegistration(const char* transformerName) {
    m_holder.Init(transformerName, &m_transformer);
    // Without a transformer nothing is registered, and the destructor then does nothing.
    if (!m_transformer) return;
    m_object.SetOwner(m_transformer);
    for (const char* name : kElementNames) m_transformer->RegisterTransformObject(name, &m_object);
}

KAplacTransformRegistration::~KAplacTransformRegistration() {
    if (!m_transformer) return;
    for (const char* name : kElementNames) {
        IKTransFormObject* registered = nullptr;
        if (m_transformer->FindTransformObject(name, &registered) == S_OK && registered == &m_object)
            m_transformer->RegisterTransformObject(name, nullptr);
    }
}
