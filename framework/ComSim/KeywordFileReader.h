#pragma once
// A reader of keyword files: lines of blank- or comma-separated tokens,
// "!" starting a comment, double quotes around tokens that hold blanks or
// commas. A plain first token names an entry; ",A#B" gives the numbers of
// the commands after it; "$command TEXT" adds a command to the entry and
// "$contain WORD" records a word that the last command contains.
#include <cstdio>
#include <string>
#include <vector>

class KeywordFileReader {
public:
    enum Case { AsIs = 0, Lower = 1, Upper = 2 };

    struct Command {
        std::string text;  // lower case
        int first = 0;
        int second = 0;
        bool numbered = false;
        std::vector<std::string> contains;  // lower case
    };
    struct Entry {
        std::string name;
        std::vector<Command> commands;
    };

    KeywordFileReader() = default;
    ~KeywordFileReader();
    KeywordFileReader(const KeywordFileReader&) = delete;
    KeywordFileReader& operator=(const KeywordFileReader&) = delete;

    // Reads the whole file at path into entries; false when it cannot be opened.
    bool ReadFile(const char* path);
    // Reads every line of text (lines end with LF).
    void ReadText(const std::string& text);

    // Line reading over an open file; false at its end.
    bool Open(const char* path);
    bool ReadLine();
    // Starts on a line given as text (for tokens of text already read).
    void SetLine(const std::string& line);
    // The next token in case mode, or false when the line has none left.
    bool NextToken(Case mode, std::string& token);
    // The rest of the line from its first non-blank character.
    std::string NextWord(Case mode);
    bool CommaFollows() const { return m_commaFollows; }
    bool CommaPrecedes() const { return m_commaPrecedes; }
    int LineNumber() const { return m_lineNumber; }

    // The texts of the commands of the entries named name, "No Description"
    // for an empty one, appended to out. Answers false in every case: the
    // caller reads the list.
    bool GetDescriptions(const std::string& name, std::vector<std::string>& out) const;
    // The commands that contain word (compared in lower case).
    std::vector<const Command*> FindCommandsContaining(const std::string& word) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    static constexpr std::size_t kLineSize = 2048;
    void ParseLine();

    std::FILE* m_file = nullptr;
    std::string m_line;
    std::size_t m_position = 0;
    int m_lineNumber = 0;
    bool m_commaFollows = false;
    bool m_commaPrecedes = false;
    std::vector<Entry> m_entries;
    int m_current = -1;  // the entry that commands go to
    int m_first = 0;
    int m_second = 0;
    bool m_numbered = false;
};
