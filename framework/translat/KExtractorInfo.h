#pragma once
// Extraction information of the netlist code: how an element is to be
// written (kind 8 by default; 1: as itself under the information's name).
#include <string>
#include <vector>

#include "sdk/IKExtractorInfo.h"

class KExtractorInfo final : public IKExtractorInfo {
public:
    KExtractorInfo() = default;
    KExtractorInfo(const KExtractorInfo&) = delete;
    KExtractorInfo& operator=(const KExtractorInfo&) = delete;
    virtual ~KExtractorInfo() = default;

    HRESULT GetKind(int* kind) override;
    HRESULT GetIndex(int* index) override;
    HRESULT GetName(const char** name) override;
    // Sets the value to 0, S_FALSE.
    HRESULT Reserved3(int* value) override;
    HRESULT GetOption(int* option) override;
    // The value count, the first and the last value, the flags.
    HRESULT GetRange(int* count, double* first, double* last, int* flags) override;
    HRESULT GetValues(int* count, const double** values) override;

    void SetKind(int kind) { m_kind = kind; }

private:
    int m_kind = 8;
    int m_option = 0x100000;
    std::string m_name;
    std::vector<double> m_values{0.0, 0.0};
    int m_flags = 0x4000000;
    int m_index = -1;
    int m_count = 2;
};
