#pragma once
// A linear model that computes its admittance matrix for every sweep point
// once, when the sweep is set up, and serves requests from the stored
// matrices (bCache); without bCache it computes each request into one matrix.
// Every linear aggregate derives from it.
//
// At 0 Hz a sub-circuit may have no admittance at all (an ideal short, a
// node between capacitors), and a simulator that analyses DC by assembling
// the circuit itself never asks for it. So a point at 0 Hz whose matrix
// cannot be computed does not fail the sweep set-up: the messages reported
// while it was computed, its error last, are kept and given again to the
// host element, as a failure, whenever that matrix (or the noise computed
// with it) is asked for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Simulate/KElectModel.h"

class KCacheKey;

class KCacheElectModel : public KElectModel {
public:
    KCacheElectModel(int numbTerminals, bool bCache, bool bDiskCacheYParams);

    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override;
    void InitSweep(int) override;
    // Held while a point at 0 Hz is computed, passed on otherwise.
    void ReportWarning(const char16_t* text) override;
    void ReportError(const char16_t* text) override;

    virtual void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) = 0;
    virtual void SetNumbTerminals(int n);
    virtual bool ReadCache(KCacheKey& key);
    virtual bool WriteCache(KCacheKey& key);

    int GetNumbTerminals() const { return m_numbTerminals; }

protected:
    // True for a point at 0 Hz whose matrix could not be computed, after
    // its messages have been given to the host element again; the request
    // then answers E_FAIL. False for every other point.
    bool ReplayPointFailure(const KIndex& point);

    bool m_bCache;
    bool m_bDiskCacheYParams;

private:
    struct HeldMessage {
        bool error;
        std::u16string text;
    };
    // Computes matrix[index]; at 0 Hz a failure is kept instead of thrown.
    void ComputePoint(const KIndex& point, std::size_t index);
    // Reports held messages as they would have been reported at once.
    void PassOn(const std::vector<HeldMessage>& held);

    // Reads or writes every cell of every stored matrix through the key's
    // open entry: points row outer, col inner; each matrix column by column.
    template <class Transfer>
    bool TransferCells(KCacheKey& key, Transfer&& transfer);

    int m_numbTerminals;
    std::vector<std::unique_ptr<KCmplxMatrix>> m_matrices;
    // Per stored matrix: the messages of a point at 0 Hz that failed.
    std::vector<std::optional<std::vector<HeldMessage>>> m_failures;
    // The messages of the 0 Hz point being computed; none otherwise.
    std::vector<HeldMessage>* m_held = nullptr;
};
