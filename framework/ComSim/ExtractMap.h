#pragma once
// "Extract_map.txt": which extractor, up to which frequency, writes an
// element at each extraction level. The file lies in the folder of the
// simulator's executable and is a sequence of white-space separated tokens
// (line ends included); an entry is four of them:
//   element-name extractor-class level frequency-limit
// A key token beginning with "!" or "*" makes the rest of its line a
// comment. Several entries may name one element (one per level; a later one
// for the same level replaces the earlier). An entry whose level is not an
// integer or whose limit is not a finite number, or that the file cuts
// short, is not stored: it is shown in a box and ends the reading.
#include <istream>
#include <map>
#include <memory>
#include <string>

struct IKAvailableNetExtractors;
struct IKNetExtractor;

struct ExtractLevelEntry {
    IKNetExtractor* extractor = nullptr;  // none: the element is written as itself
    double value = 0.0;                   // frequency limit
    std::string description = "No Description";
};

// The levels of one element.
class ExtractMapEntry {
public:
    explicit ExtractMapEntry(IKAvailableNetExtractors* holder) : m_holder(holder) {}

    // Stores the level (replacing an earlier one); the first entry whose
    // class resolves to an extractor becomes the default.
    void SetLevel(const std::string& className, int level, double value);
    // Gives each missing level from 1 up to the largest one a copy of the
    // level below it (an entry without extractor below the first level read).
    void FillLevels();
    // The extractor for level (lowered to the largest level), or the
    // default's when the level is missing; *value gets its limit.
    IKNetExtractor* Find(int level, double* value) const;

    // The stored level, or null.
    const ExtractLevelEntry* Level(int level) const;
    int LargestLevel() const { return m_largestLevel; }

private:
    IKAvailableNetExtractors* m_holder;
    std::map<int, ExtractLevelEntry> m_levels;
    ExtractLevelEntry m_default;
    bool m_hasDefault = false;
    int m_largestLevel = -1;
};

class ExtractMap {
public:
    // Reads "Extract_map.txt" beside the simulator's executable; a missing
    // file gives an empty map.
    explicit ExtractMap(IKAvailableNetExtractors* holder);
    ExtractMap(IKAvailableNetExtractors* holder, std::istream& in);

    // Full path of the map file.
    static std::string DefaultPath();

    // None for an element that is not a key; otherwise as ExtractMapEntry::Find.
    IKNetExtractor* Find(const char* name, int level, double* value) const;
    // The entry of an element, or null.
    const ExtractMapEntry* Entry(const std::string& name) const;

private:
    void Read(std::istream& in);

    IKAvailableNetExtractors* m_holder;
    std::map<std::string, std::unique_ptr<ExtractMapEntry>> m_entries;
};
