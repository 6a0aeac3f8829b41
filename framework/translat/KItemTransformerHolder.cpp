/*
 * Init releases any transformer it made before, then answers the simulator's transformer of that
 * name, or makes and keeps a new one when none is found.
 */
#include "translat/KItemTransformerHolder.h"

#include <new>

#include "simframe/FactoryLookup.h"

void KItemTransformerHolder::Init(const char* name, IKItemTransformer** transformer) {
    m_owned.reset();
    IKItemTransformer* found = FindItemTransformer(name);
    if (!found) {
        m_owned.reset(new (std::nothrow) KItemTransformer(name, 0));
        if (m_owned) m_owned->GetInterface(&found);
    }
    if (transformer) *transformer = found;
}
