#pragma once
// The extractor objects available to the netlist export, by class name.
struct IKNetExtractor;

struct IKAvailableNetExtractors {
    // The extractor of that class, or null; no reference is added.
    virtual IKNetExtractor* GetExtractor(const char* className) = 0;

protected:
    ~IKAvailableNetExtractors() = default;
};
