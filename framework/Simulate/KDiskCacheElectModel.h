#pragma once
// Caching linear models whose derived class only names its disk-cache
// version: with KDiskCacheElectModelYPars the admittance matrices are kept
// in the simulator's data cache, with KDiskCacheElectModelCustom they are
// not (the derived class chooses whether to keep them in memory).
#include "Simulate/KCacheElectModel.h"

class KDiskCacheElectModelBase : public KCacheElectModel {
public:
    KDiskCacheElectModelBase(int numbTerminals, bool bCache, bool bDiskCache)
        : KCacheElectModel(numbTerminals, bCache, bDiskCache) {}

    int GetCacheVersion() override { return GetDiskCacheVersion(); }
    // The version that goes into the cache key (1 or more).
    virtual int GetDiskCacheVersion() = 0;
};

class KDiskCacheElectModelYPars : public KDiskCacheElectModelBase {
public:
    explicit KDiskCacheElectModelYPars(int numbTerminals) : KDiskCacheElectModelBase(numbTerminals, true, true) {}
};

class KDiskCacheElectModelCustom : public KDiskCacheElectModelBase {
public:
    KDiskCacheElectModelCustom(int numbTerminals, bool bCache)
        : KDiskCacheElectModelBase(numbTerminals, bCache, false) {}
};
