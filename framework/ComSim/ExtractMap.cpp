/*
 * Reads Extract_map.txt into a map from element name to extraction levels. Read splits the input
 * into white-space tokens. Each entry is a key followed by an extractor class name, an integer
 * level and a finite frequency limit. A token starting with ! or * where an entry would begin
 * skips the rest of its line. The first incomplete or unparsable entry shows a warning and stops
 * reading, but entries already read are kept. FillLevels then copies each level forward into the
 * gaps up to the largest, so Find can look up a level directly.
 */
#include "ComSim/ExtractMap.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "ComSim/ExtractorsHolder.h"
#include "platform/message_box.h"
#include "utility/ModulePath.h"

namespace {

constexpr char kFileName[] = "Extract_map.txt";

// White-space separated tokens with the line each one starts on.
class TokenReader {
public:
    explicit TokenReader(std::istream& in) : m_in(in) {}

    // False at the end of the input.
    bool Next(std::string& token) {
        token.clear();
        int c = m_in.get();
        while (c != EOF && std::isspace(c)) {
            if (c == '\n') ++m_line;
            c = m_in.get();
        }
        if (c == EOF) return false;
        // The token's line is taken after the leading white space, so a token preceded by blank
        // lines reports the line it actually stands on.
        m_tokenLine = m_line;
        while (c != EOF && !std::isspace(c)) {
            token.push_back(static_cast<char>(c));
            c = m_in.get();
        }
        // Puts the delimiter back so that a newline ending the token is counted by the next call
        // or by SkipLine.
        if (c != EOF) m_in.unget();
        return true;
    }

    void SkipLine() {
        int c = m_in.get();
        while (c != EOF && c != '\n') c = m_in.get();
        if (c == '\n') ++m_line;
    }

    int TokenLine() const { return m_tokenLine; }

private:
    std::istream& m_in;
    int m_line = 1;
    int m_tokenLine = 1;
};

bool ParseInt(const std::string& token, int& out) {
    const char* first = token.data();
    const char* last = first + token.size();
    // from_chars rejects a leading '+', so it is skipped here. A lone "+" still fails because
    // nothing is left to parse. Trailing text also fails: "3x" stops before the end.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last && first != last;
}

bool ParseFiniteReal(const std::string& token, double& out) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, out);
    // from_chars accepts "inf" and "nan", so isfinite is needed to reject them.
    return error == std::errc() && end == last && first != last && std::isfinite(out);
}

void ShowBadEntry(int line, const std::string& problem) {
    char text[1024];
    std::snprintf(text, sizeof text, "%s, line %d: %s. The rest of the file is ignored.", kFileName, line,
                  problem.c_str());
    MessageBoxA(nullptr, text, "ZAR Design Environment", MB_ICONWARNING);
}

}  // namespace

void ExtractMapEntry::SetLevel(const std::string& className, int level, double value) {
    IKNetExtractor* extractor = m_holder ? m_holder->GetExtractor(className.c_str()) : nullptr;
    // The largest level grows even when the class name resolves to no extractor.
    m_largestLevel = std::max(m_largestLevel, level);
    // The default is the first level whose class resolved to an extractor, together with that
    // level's limit, and later entries never replace it.
    if (extractor && !m_hasDefault) {
        m_default.extractor = extractor;
        m_default.value = value;
        m_hasDefault = true;
    }
    const char* description = ExtractorDescription(className);
    // A repeated level overwrites the earlier one. When no description is found, the class name is
    // used instead.
    m_levels[level] = ExtractLevelEntry{extractor, value, description ? description : className};
}

void ExtractMapEntry::FillLevels() {
    ExtractLevelEntry carried;
    // Example: levels 1 and 3 set → level 2 gets a copy of level 1. Levels before the first one
    // set get a default-constructed entry, except level 0, which stays absent.
    for (int level = 0; level <= m_largestLevel; ++level) {
        const auto found = m_levels.find(level);
        if (found != m_levels.end())
            carried = found->second;
        else if (level > 0)
            m_levels.emplace(level, carried);
    }
}

IKNetExtractor* ExtractMapEntry::Find(int level, double* value) const {
    // A level above the largest uses the largest. A level with no entry, such as an absent level 0
    // or a negative level, falls back to the default.
    const auto found = m_levels.find(std::min(level, m_largestLevel));
    const ExtractLevelEntry& entry = found != m_levels.end() ? found->second : m_default;
    if (value) *value = entry.value;
    return entry.extractor;
}

const ExtractLevelEntry* ExtractMapEntry::Level(int level) const {
    const auto found = m_levels.find(level);
    return found == m_levels.end() ? nullptr : &found->second;
}

std::string ExtractMap::DefaultPath() {
    char path[2048];
    GetModuleDirFile(path, sizeof path, kFileName, nullptr);
    return path;
}

ExtractMap::ExtractMap(IKAvailableNetExtractors* holder) : m_holder(holder) {
    const std::string path = DefaultPath();
    // A path cut to the buffer would name some other file.
    if (!path.ends_with(kFileName)) return;
    std::ifstream in(path);
    // A missing file leaves the map empty, so Find answers nullptr for every name.
    if (in) Read(in);
}

ExtractMap::ExtractMap(IKAvailableNetExtractors* holder, std::istream& in) : m_holder(holder) { Read(in); }

void ExtractMap::Read(std::istream& in) {
    TokenReader reader(in);
    std::string key;
    while (reader.Next(key)) {
        // Next only returns true for a non-empty token, so key[0] exists.
        if (key[0] == '!' || key[0] == '*') {
            reader.SkipLine();
            continue;
        }
        // Class name, level and limit, with the line each one stands on.
        const int keyLine = reader.TokenLine();
        std::string fields[3];
        int lines[3] = {};
        bool complete = true;
        // Stops at the first field missing at the end of the input. Its line number is still
        // recorded but is not used.
        for (int i = 0; i < 3 && complete; ++i) {
            complete = reader.Next(fields[i]);
            lines[i] = reader.TokenLine();
        }
        if (!complete) {
            ShowBadEntry(keyLine, "the entry of " + key + " is incomplete");
            break;
        }
        int level = 0;
        double value = 0.0;
        if (!ParseInt(fields[1], level)) {
            ShowBadEntry(lines[1], "the level \"" + fields[1] + "\" of " + key + " is not an integer");
            break;
        }
        if (!ParseFiniteReal(fields[2], value)) {
            ShowBadEntry(lines[2], "the frequency limit \"" + fields[2] + "\" of " + key + " is not a finite number");
            break;
        }
        auto& entry = m_entries[key];
        // Entries with the same key share one ExtractMapEntry, and each adds its level to it.
        if (!entry) entry = std::make_unique<ExtractMapEntry>(m_holder);
        entry->SetLevel(fields[0], level, value);
    }
    // Runs after an early break as well, so the entries read before a bad one are filled and
    // usable.
    for (auto& [name, entry] : m_entries) entry->FillLevels();
}

IKNetExtractor* ExtractMap::Find(const char* name, int level, double* value) const {
    // A null name finds nothing instead of being turned into a string.
    if (!name) return nullptr;
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second->Find(level, value);
}

const ExtractMapEntry* ExtractMap::Entry(const std::string& name) const {
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second.get();
}
