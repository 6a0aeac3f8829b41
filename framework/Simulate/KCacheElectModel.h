#pragma once
// A linear model that computes its admittance matrix for every sweep point
// once, when the sweep is set up, and serves requests from the stored
// matrices (bCache); without bCache it computes each request into one matrix.
// Every linear aggregate derives from it.
#include <memory>
#include <vector>

#include "Simulate/KElectModel.h"

class KCacheKey;

class KCacheElectModel : public KElectModel {
public:
    KCacheElectModel(int numbTerminals, bool bCache, bool bDiskCacheYParams);

    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override;
    void InitSweep(int) override;

    virtual void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) = 0;
    virtual void SetNumbTerminals(int n);
    virtual bool ReadCache(KCacheKey& key);
    virtual bool WriteCache(KCacheKey& key);

    int GetNumbTerminals() const { return m_numbTerminals; }

protected:
    bool m_bCache;
    bool m_bDiskCacheYParams;

private:
    // Reads or writes every cell of every stored matrix through the key's
    // open entry: points row outer, col inner; each matrix column by column.
    template <class Transfer>
    bool TransferCells(KCacheKey& key, Transfer&& transfer);

    int m_numbTerminals;
    std::vector<std::unique_ptr<KCmplxMatrix>> m_matrices;
};
