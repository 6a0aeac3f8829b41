#pragma once
// One extractor object per extractor class that the simulator's service
// offers, created when the holder is built and released with it.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "ComSim/IKAvailableNetExtractors.h"

struct IKExtractorService;

class ExtractorsHolder final : public IKAvailableNetExtractors {
public:
    struct ExtractorClass {
        const char* name;
        int number;  // the service's class number
    };
    // Every class, in the order of creation.
    static std::span<const ExtractorClass> Classes();

    // A null service offers nothing: every class resolves to none.
    explicit ExtractorsHolder(IKExtractorService* service);
    ~ExtractorsHolder();
    ExtractorsHolder(const ExtractorsHolder&) = delete;
    ExtractorsHolder& operator=(const ExtractorsHolder&) = delete;

    IKNetExtractor* GetExtractor(const char* className) override;

private:
    std::map<std::string, IKNetExtractor*, std::less<>> m_extractors;
};

// The description of an extractor class, or null when it has none.
const char* ExtractorDescription(std::string_view className);
