#pragma once
// Finds the simulator's item transformer of a name when the library loads,
// or creates and owns one (which registers itself) when the simulator offers
// none; a transformer it made goes when the holder goes.
#include <memory>

#include "translat/KItemTransformer.h"

class KItemTransformerHolder {
public:
    KItemTransformerHolder() = default;
    KItemTransformerHolder(const KItemTransformerHolder&) = delete;
    KItemTransformerHolder& operator=(const KItemTransformerHolder&) = delete;

    // *transformer: the transformer found or made (null when making it failed).
    void Init(const char* name, IKItemTransformer** transformer);

private:
    std::unique_ptr<KItemTransformer> m_owned;
};
