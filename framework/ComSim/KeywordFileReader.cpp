/*
 * Reads a keyword file line by line into named entries. A line's first plain token names the
 * current entry, reusing an earlier entry of that name. A token after a comma sets the numbers
 * attached to later commands. "$command" adds a command whose text is the rest of the line, and
 * "$contain" adds a word to the last command of the current entry. The current entry and the
 * numbers carry over from line to line, so lines must be parsed in order. Afterwards descriptions
 * are looked up by entry name, and commands by a word they contain.
 */
#include "ComSim/KeywordFileReader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

std::string Convert(std::string text, KeywordFileReader::Case mode) {
    for (char& c : text) {
        // Any other mode leaves the text unchanged.
        if (mode == KeywordFileReader::Lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (mode == KeywordFileReader::Upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

KeywordFileReader::~KeywordFileReader() {
    if (m_file) std::fclose(m_file);
}

bool KeywordFileReader::Open(const char* path) {
    if (m_file) std::fclose(m_file);
    // A null path opens nothing and answers false. The line count restarts either way.
    m_file = path ? std::fopen(path, "r") : nullptr;
    m_lineNumber = 0;
    return m_file != nullptr;
}

bool KeywordFileReader::ReadLine() {
    // The count rises on every call, including the final one that finds no line.
    ++m_lineNumber;
    m_commaFollows = m_commaPrecedes = false;
    char buffer[kLineSize];
    // fgets stops after kLineSize - 1 characters, so a longer line is read by the next call as a
    // separate line. The line keeps its newline, which IsBlank treats as blank.
    if (!m_file || !std::fgets(buffer, sizeof buffer, m_file)) return false;
    m_line = buffer;
    m_position = 0;
    return true;
}

void KeywordFileReader::SetLine(const std::string& line) {
    m_line = line.substr(0, kLineSize - 1);
    m_position = 0;
    m_commaFollows = m_commaPrecedes = false;
}

bool KeywordFileReader::NextToken(Case mode, std::string& token) {
    token.clear();
    // A comma that ended the last token stands before this one.
    m_commaPrecedes = m_commaFollows;
    m_commaFollows = false;
    for (;;) {
        while (m_position < m_line.size() && IsBlank(m_line[m_position])) ++m_position;
        if (m_position >= m_line.size()) return false;
        if (m_line[m_position] != ',') break;
        m_commaPrecedes = true;
        ++m_position;
    }
    // "!" makes the rest of the line a comment and ends the line's tokens.
    if (m_line[m_position] == '!') {
        m_position = m_line.size();
        return false;
    }
    if (m_line[m_position] == '"') {
        ++m_position;
        while (m_position < m_line.size()) {
            if (m_line[m_position] == '"') {
                // Two quotes in a row are skipped; one closes the token.
                if (m_position + 1 < m_line.size() && m_line[m_position + 1] == '"') {
                    m_position += 2;
                    continue;
                }
                ++m_position;
                break;
            }
            token += m_line[m_position++];
        }
    } else {
        while (m_position < m_line.size() && !IsBlank(m_line[m_position]) && m_line[m_position] != ',')
            token += m_line[m_position++];
    }
    while (m_position < m_line.size() && IsBlank(m_line[m_position])) ++m_position;
    // A comma after the token is consumed here, so the next call sees it as standing before its
    // token.
    if (m_position < m_line.size() && m_line[m_position] == ',') {
        m_commaFollows = true;
        ++m_position;
    }
    token = Convert(token, mode);
    return true;
}

std::string KeywordFileReader::NextWord(Case mode) {
    while (m_position < m_line.size() && IsBlank(m_line[m_position])) ++m_position;
    // The rest of the line loses its trailing blanks, the newline included, and the line is used
    // up.
    std::string rest = m_line.substr(m_position);
    while (!rest.empty() && IsBlank(rest.back())) rest.pop_back();
    m_position = m_line.size();
    return Convert(rest, mode);
}

void KeywordFileReader::ParseLine() {
    std::string token;
    bool first = true;
    while (NextToken(AsIs, token)) {
        // The keyword is compared in lower case, so "$Command" also works. Any other $ word is
        // ignored but still uses up the line's first position.
        if (!token.empty() && token[0] == '$') {
            const std::string word = Convert(token.substr(1), Lower);
            if (word == "command") {
                // A command before any entry name goes into a new entry with an empty name.
                if (m_current < 0) {
                    m_entries.push_back({});
                    m_current = static_cast<int>(m_entries.size()) - 1;
                }
                m_entries[static_cast<std::size_t>(m_current)].commands.push_back(
                    {NextWord(Lower), m_first, m_second, m_numbered, {}});
                return;
            }
            if (word == "contain") {
                const std::string contained = NextWord(Lower);
                // A "$contain" with no command before it in the current entry is dropped.
                if (m_current >= 0 && !m_entries[static_cast<std::size_t>(m_current)].commands.empty())
                    m_entries[static_cast<std::size_t>(m_current)].commands.back().contains.push_back(contained);
                return;
            }
        } else if (m_commaPrecedes) {
            const std::size_t hash = token.find('#');
            // "3#2" gives 3 and 2, and "5" gives 5 and 0. Text that is not a number reads as 0
            // through atoi.
            m_first = std::atoi(token.substr(0, hash).c_str());
            m_second = hash == std::string::npos ? 0 : std::atoi(token.substr(hash + 1).c_str());
            m_numbered = true;
        } else if (first) {
            // The lookup stops only at the end of the list. Because a name seen before is reused,
            // at most one entry matches.
            m_current = -1;
            for (std::size_t i = 0; i < m_entries.size(); ++i)
                if (m_entries[i].name == token) m_current = static_cast<int>(i);
            if (m_current < 0) {
                m_entries.push_back({token, {}});
                m_current = static_cast<int>(m_entries.size()) - 1;
            }
        }
        first = false;
    }
}

bool KeywordFileReader::ReadFile(const char* path) {
    if (!Open(path)) return false;
    while (ReadLine()) ParseLine();
    // An empty file still answers true.
    std::fclose(m_file);
    m_file = nullptr;
    return true;
}

void KeywordFileReader::ReadText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Line numbers continue from earlier reads. A final newline adds no empty line, and a "\r"
        // left at a line end counts as blank.
        ++m_lineNumber;
        SetLine(text.substr(start, end - start));
        ParseLine();
        start = end + 1;
    }
}

// Appends one text per command of each entry with this name, without clearing out, and gives "No
// Description" for an empty text.
bool KeywordFileReader::GetDescriptions(const std::string& name, std::vector<std::string>& out) const {
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            for (const Command& command : entry.commands)
                out.push_back(command.text.empty() ? "No Description" : command.text);
    return false;
}

// The word is lowered as the stored words are, and the break lists each command at most once.
std::vector<const KeywordFileReader::Command*> KeywordFileReader::FindCommandsContaining(const std::string& word) const {
    const std::string wanted = Convert(word, Lower);
    std::vector<const Command*> found;
    for (const Entry& entry : m_entries)
        for (const Command& command : entry.commands)
            for (const std::string& contained : command.contains)
                if (contained == wanted) {
                    found.push_back(&command);
                    break;
                }
    return found;
}
