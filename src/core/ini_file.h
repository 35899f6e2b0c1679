// INI files with Windows profile semantics, stored in CP932.
//
// Section and key names compare case-insensitively (ASCII letters only) and without their
// surrounding blanks; a value reads without surrounding blanks and, when it is wrapped in a pair of
// matching single or double quotes, without them. A missing file, section or key reads as empty
// (or as the given default). Lines that are neither a section header, a "key=value" line nor a
// ";" comment are kept but otherwise ignored; lines before the first section belong to none.
// When a section or key occurs twice, the first occurrence is the one read and written.
//
// Writes are immediate: every call that changes the file reads it afresh, changes the lines it
// concerns, and replaces the whole file with ReplaceFileAtomically (core/atomic_file.h), so a
// crash or kill leaves either the old or the new file and no temporary; a link at the path is
// followed and the file keeps its permissions. A call that leaves every byte as it was (values
// written again unchanged) does not replace the file. Other lines, comments and their order are kept;
// every line is written with CRLF. Every read also goes to the file, so two objects on the same
// path never see stale data.
//
// A file that starts with a UTF-8 byte-order mark is taken as UTF-8 and written back the same way;
// any other file is CP932. Strings passed in and returned are UTF-8.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"

namespace karuneo {

// Reading or writing an INI file failed; the message names the path.
class EIniFileError : public ECoreError {
public:
    EIniFileError(const std::filesystem::path& path, const std::string& what);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct IniEntry {
    std::string key;
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

// A whole file read once, for a caller that reads many keys: the same answers as IniFile's
// readString/readInteger gave at the moment it was taken, without opening the file again.
class IniSnapshot {
public:
    IniSnapshot() = default;
    explicit IniSnapshot(std::vector<IniSection> sections) : sections_(std::move(sections)) {}

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback = {}) const;
    int readInteger(std::string_view section, std::string_view key, int fallback) const;

private:
    // The first section of each name, as the file's readers see it.
    std::vector<IniSection> sections_;
};

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // The value of the key; `fallback` when the file, section or key is missing (an empty value
    // that is present reads as empty, not as the fallback).
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback = {}) const;
    // The value as a decimal integer (optional sign); `fallback` when missing, not a number or out
    // of range.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // The key/value lines of the section in file order (values as readString gives them).
    std::vector<IniEntry> readSection(std::string_view section) const;
    // Every line of the section other than blank lines and comments, without surrounding blanks.
    std::vector<std::string> readSectionLines(std::string_view section) const;
    // Names of the sections in file order, each once (in its first spelling).
    std::vector<std::string> readSectionNames() const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Everything the read functions above could answer, from one read of the file.
    IniSnapshot snapshot() const;

    // Sets the key, creating the file, the section and the key as needed; an existing key keeps
    // its place and spelling. The value is written as given.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    // Sets several keys of one section with a single rewrite of the file.
    void writeStrings(std::string_view section, const std::vector<IniEntry>& entries);
    // Sets the keys `entries` and removes the keys `removed` of one section, in a single rewrite.
    void writeStrings(std::string_view section, const std::vector<IniEntry>& entries,
                      const std::vector<std::string>& removed);
    // Replaces every section of that name by one holding exactly `entries`, in a single rewrite.
    void replaceSection(std::string_view section, const std::vector<IniEntry>& entries);
    // replaceSection for each of `sections` in turn, all in a single rewrite of the file.
    void replaceSections(const std::vector<IniSection>& sections);
    // Removes every section of that name with all its lines. No file is created.
    void eraseSection(std::string_view section);
    // Removes the key from the section. No file is created.
    void deleteKey(std::string_view section, std::string_view key);

private:
    std::filesystem::path path_;
};

}  // namespace karuneo
