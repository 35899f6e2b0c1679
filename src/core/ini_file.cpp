/*
 * Backs IniFile and IniSnapshot with an in-memory Document. Each public call loads the whole file
 * as a list of parsed lines, answers from it or edits it, and a write saves the whole list back.
 * Each line keeps its raw bytes beside a trimmed UTF-8 copy, so an untouched line is written back
 * byte for byte while names and values are compared as UTF-8. A section is found by scanning for
 * its header, and its range runs to the next header of any name. Nothing is cached between calls;
 * path_ is the only state an IniFile holds.
 */
#include "core/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "core/atomic_file.h"
#include "core/cp932.h"
#include "core/unique_fd.h"

namespace karuneo {

namespace {

// The UTF-8 byte-order mark. When it starts the file, Document switches to UTF-8 for decoding and
// encoding and writes the mark back on save.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII A to Z are folded, so names that differ in any other letter never match.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names are compared on UTF-8 text: in CP932 a trail byte can look like an ASCII letter.
bool sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    // Folding keeps the byte length, so trimmed names of different sizes can never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// Strips one pair of matching quotes only. For example, 'a b' gives a b, a value with unlike
// quotes at its ends stays as it is, and a lone quote stays because it is shorter than two.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string errnoText(int err) { return std::strerror(err); }

// Other marks lines that are kept but not interpreted, such as a "[" with no "]" or text with no
// key before "=". Readers skip Blank and Comment lines.
enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    std::string raw;  // bytes as in the file (its encoding), without the line end
    LineKind kind = LineKind::Blank;
    std::string text;   // UTF-8, trimmed
    std::string name;   // section or key name, UTF-8, trimmed
    std::string value;  // key value, UTF-8, trimmed, quotes kept
};

// The kind comes from the first non-blank character of the UTF-8 text. raw keeps the file's bytes
// so that save can write an untouched line back exactly.
Line parseLine(std::string raw, std::string utf8) {
    Line line;
    line.raw = std::move(raw);
    std::string_view t = trim(utf8);
    line.text = std::string(t);
    if (t.empty()) {
        line.kind = LineKind::Blank;
    } else if (t.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (t.front() == '[') {
        // Only the text up to the first "]" is the name, and anything after it is ignored, so "[a]
        // x" is section a.
        std::size_t close = t.find(']');
        if (close == std::string_view::npos) {
            line.kind = LineKind::Other;
        } else {
            line.kind = LineKind::Section;
            line.name = std::string(trim(t.substr(1, close - 1)));
        }
    } else {
        std::size_t eq = t.find('=');
        // For example, "key = v" gives key "key" and value "v". "=v" has an empty key and becomes
        // Other, as does a line with no "=". The value is everything after the first "=", so
        // "a=b=c" has the value "b=c".
        std::string_view key = eq == std::string_view::npos ? std::string_view{} : trim(t.substr(0, eq));
        if (key.empty()) {
            line.kind = LineKind::Other;
        } else {
            line.kind = LineKind::Key;
            line.name = std::string(key);
            line.value = std::string(trim(t.substr(eq + 1)));
        }
    }
    return line;
}

// The file as lines. Sections are ranges [header, next header).
class Document {
public:
    explicit Document(const std::filesystem::path& path) : path_(path) {}

    // A missing file leaves no lines and original_ as nullopt, so a later save always writes. The
    // BOM is removed before splitting and remembered in utf8_.
    void load() {
        std::optional<std::string> bytes = readAll();
        lines_.clear();
        original_ = bytes;
        if (!bytes) return;
        std::string_view data = *bytes;
        if (data.starts_with(kBom)) {
            utf8_ = true;
            data.remove_prefix(kBom.size());
        }
        std::size_t start = 0;
        while (start < data.size()) {
            // Splits on LF and drops one trailing CR, so LF and CRLF files both load. Text after
            // the last LF becomes a final line, and a file that ends in LF adds no empty line.
            std::size_t nl = data.find('\n', start);
            std::size_t end = nl == std::string_view::npos ? data.size() : nl;
            std::string_view raw = data.substr(start, end - start);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            lines_.push_back(parseLine(std::string(raw), decode(raw)));
            start = end + 1;
        }
    }

    // Index of the first header of the section and the end of its range.
    std::optional<std::pair<std::size_t, std::size_t>> findSection(std::string_view section) const {
        // Only the first header with a matching name counts. Later duplicates are ignored by
        // readers but are removed by removeSections.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].kind == LineKind::Section && sameName(lines_[i].name, section)) {
                return std::make_pair(i, sectionEnd(i));
            }
        }
        return std::nullopt;
    }

    const Line* findKey(std::string_view section, std::string_view key) const {
        auto range = findSection(section);
        if (!range) return nullptr;
        for (std::size_t i = range->first + 1; i < range->second; ++i) {
            if (lines_[i].kind == LineKind::Key && sameName(lines_[i].name, key)) return &lines_[i];
        }
        return nullptr;
    }

    // The range ends at the next header of any name or at the end of the lines. An unclosed "["
    // line is Other and does not end it.
    std::size_t sectionEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
        return i;
    }

    std::vector<Line>& lines() { return lines_; }
    const std::vector<Line>& lines() const { return lines_; }

    // The text is encoded first, so text that CP932 cannot hold throws EIniFileError. Callers save
    // only after all their edits, so the file then stays as it was. The new line is parsed from
    // the UTF-8 text exactly as load would parse it.
    Line makeLine(const std::string& utf8) const { return parseLine(encode(utf8), utf8); }

    void save() const {
        std::string out;
        if (utf8_) out.append(kBom);
        for (const Line& line : lines_) {
            // Every line gets CRLF, the last one included, so a file loaded without a final line
            // end, or with LF ends, gives different bytes and is replaced.
            out += line.raw;
            out += "\r\n";
        }
        // Values written again as they were change nothing: the file is not replaced (and not
        // flushed to disk) for them.
        if (original_ && *original_ == out) return;
        writeAtomically(out);
    }

private:
    std::optional<std::string> readAll() const {
        // ENOENT and ENOTDIR mean there is no file, which reads as empty. Any other failure to
        // open or read throws, and a read interrupted by EINTR is retried.
        const UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd) {
            if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
            throw EIniFileError(path_, "cannot open for reading: " + errnoText(errno));
        }
        std::string data;
        char buf[8192];
        for (;;) {
            ssize_t n = ::read(fd.get(), buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw EIniFileError(path_, "cannot read: " + errnoText(errno));
            }
            if (n == 0) break;
            data.append(buf, static_cast<std::size_t>(n));
        }
        return data;
    }

    // Lines of a CP932 file are converted to UTF-8 only for parsing; raw stays in the file's
    // encoding.
    std::string decode(std::string_view raw) const { return utf8_ ? std::string(raw) : Cp932ToUtf8(raw); }

    std::string encode(const std::string& utf8) const {
        if (utf8_) return utf8;
        try {
            return Utf8ToCp932(utf8);
        } catch (const EEncodingError& e) {
            throw EIniFileError(path_, std::string("cannot store the text: ") + e.what());
        }
    }

    void writeAtomically(const std::string& content) const {
        try {
            // Turns EAtomicFileError into EIniFileError, so callers get one error type that
            // carries the path.
            ReplaceFileAtomically(path_, content);
        } catch (const EAtomicFileError& e) {
            throw EIniFileError(path_, e.reason());
        }
    }

    std::filesystem::path path_;
    std::vector<Line> lines_;
    std::optional<std::string> original_;  // the bytes read; nullopt when there was no file
    bool utf8_ = false;
};

// Every public method starts from a fresh Document read from disk, so no state carries over from
// one call to the next.
Document loaded(const std::filesystem::path& path) {
    Document doc(path);
    doc.load();
    return doc;
}

// Names of the sections in file order, each once (in its first spelling).
std::vector<std::string> readNamesOf(const Document& doc) {
    std::vector<std::string> names;
    for (const Line& line : doc.lines()) {
        if (line.kind != LineKind::Section) continue;
        bool seen = false;
        // The first spelling wins because later duplicates only set seen. For example, [Main]
        // followed by [main] gives just Main.
        for (const std::string& n : names) seen = seen || sameName(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A "]" would end the header early, a line break would split the header line, and a blank name
// could not be found again, so all three are refused.
void checkSectionName(const std::filesystem::path& path, std::string_view section) {
    if (trim(section).empty() || hasLineBreak(section) || section.find(']') != std::string_view::npos) {
        throw EIniFileError(path, "invalid section name \"" + std::string(section) + "\"");
    }
}

// A key holding "=" would split at the wrong place when read back, and a key starting with ";" or
// "[" would read back as a comment or a header, so these are refused before anything is written.
void checkKeyName(const std::filesystem::path& path, std::string_view key) {
    std::string_view k = trim(key);
    if (k.empty() || hasLineBreak(key) || key.find('=') != std::string_view::npos || k.front() == ';' ||
        k.front() == '[') {
        throw EIniFileError(path, "invalid key name \"" + std::string(key) + "\"");
    }
}

}  // namespace

EIniFileError::EIniFileError(const std::filesystem::path& path, const std::string& what)
    : ECoreError(path.string() + ": " + what), path_(path) {}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    Document doc = loaded(path_);
    const Line* line = doc.findKey(section, key);
    // Quotes are stripped after the trim done at parse time, so blanks inside the quotes are kept:
    // ' a ' reads as " a " with its inner blanks.
    return line ? std::string(unquote(line->value)) : std::string(fallback);
}

namespace {

// A leading "+" is removed by hand because from_chars accepts only "-". The whole trimmed text
// must convert, so "12abc", empty text and values beyond the range of int give the fallback.
int integerOr(std::string_view text, int fallback) {
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return fallback;
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return fallback;
    return value;
}

}  // namespace

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    return integerOr(readString(section, key), fallback);
}

// Walks the distinct names and takes each one's first section through findSection, so the keys of
// a later section with the same name are left out, as IniFile::readString would ignore them.
IniSnapshot IniFile::snapshot() const {
    Document doc = loaded(path_);
    std::vector<IniSection> sections;
    for (const std::string& name : readNamesOf(doc)) {
        IniSection section{name, {}};
        if (auto range = doc.findSection(name)) {
            for (std::size_t i = range->first + 1; i < range->second; ++i) {
                const Line& line = doc.lines()[i];
                // Every key line is kept, duplicates included; IniSnapshot::readString returns the
                // first one.
                if (line.kind == LineKind::Key)
                    section.entries.push_back({line.name, std::string(unquote(line.value))});
            }
        }
        sections.push_back(std::move(section));
    }
    return IniSnapshot(std::move(sections));
}

std::string IniSnapshot::readString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    for (const IniSection& s : sections_) {
        if (!sameName(s.name, section)) continue;
        // The first key of that name, as a reader of the file finds it.
        for (const IniEntry& e : s.entries)
            if (sameName(e.key, key)) return e.value;
        // Only the first section of the name is searched, even when it lacks the key, as the
        // file's own readers do.
        break;
    }
    return std::string(fallback);
}

int IniSnapshot::readInteger(std::string_view section, std::string_view key, int fallback) const {
    return integerOr(readString(section, key), fallback);
}

// A key that appears twice is listed twice, in file order.
std::vector<IniEntry> IniFile::readSection(std::string_view section) const {
    Document doc = loaded(path_);
    std::vector<IniEntry> entries;
    if (auto range = doc.findSection(section)) {
        for (std::size_t i = range->first + 1; i < range->second; ++i) {
            const Line& line = doc.lines()[i];
            if (line.kind == LineKind::Key) entries.push_back({line.name, std::string(unquote(line.value))});
        }
    }
    return entries;
}

std::vector<std::string> IniFile::readSectionLines(std::string_view section) const {
    Document doc = loaded(path_);
    std::vector<std::string> result;
    if (auto range = doc.findSection(section)) {
        for (std::size_t i = range->first + 1; i < range->second; ++i) {
            const Line& line = doc.lines()[i];
            // Other lines are included as well, so malformed text comes back as its trimmed line.
            // Key lines also come back whole, for example "a = 1", not split into key and value.
            if (line.kind == LineKind::Key || line.kind == LineKind::Other) result.push_back(line.text);
        }
    }
    return result;
}

std::vector<std::string> IniFile::readSectionNames() const { return readNamesOf(loaded(path_)); }

// Each of these opens and parses the whole file again; a caller with many questions can use
// snapshot instead.
bool IniFile::sectionExists(std::string_view section) const {
    return loaded(path_).findSection(section).has_value();
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    return loaded(path_).findKey(section, key) != nullptr;
}

namespace {

// Sets one key in a loaded document without saving it.
void setKey(Document& doc, const std::filesystem::path& path, std::string_view section, std::string_view key,
            std::string_view value) {
    // All checks run before any change, so a refused name or value leaves the document untouched.
    // The value is written untrimmed, but reading trims it.
    checkSectionName(path, section);
    checkKeyName(path, key);
    if (hasLineBreak(value))
        throw EIniFileError(path, "the value of \"" + std::string(key) + "\" has a line break");

    std::vector<Line>& lines = doc.lines();
    auto range = doc.findSection(section);
    if (!range) {
        // A blank line separates the new section from a last line that is not blank. The header
        // and its key go at the end of the file.
        if (!lines.empty() && lines.back().kind != LineKind::Blank) lines.push_back(doc.makeLine(""));
        lines.push_back(doc.makeLine("[" + std::string(trim(section)) + "]"));
        lines.push_back(doc.makeLine(std::string(trim(key)) + "=" + std::string(value)));
        return;
    }
    // A new key goes after the last key of the section, so blank lines and comments that lead
    // into the next section stay with it.
    std::size_t insertAt = range->first + 1;
    for (std::size_t i = range->first + 1; i < range->second; ++i) {
        if (lines[i].kind != LineKind::Key) continue;
        if (sameName(lines[i].name, key)) {
            // Only the first matching key is changed. The line is rebuilt from the stored spelling
            // of its name, so blanks around "=" and the old value are lost.
            lines[i] = doc.makeLine(lines[i].name + "=" + std::string(value));
            return;
        }
        insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                 doc.makeLine(std::string(trim(key)) + "=" + std::string(value)));
}

// Removes every section of that name; true when something was removed.
bool removeSections(Document& doc, std::string_view section) {
    std::vector<Line>& lines = doc.lines();
    bool changed = false;
    // i does not advance after an erase because the next line now sits at i, so a following
    // section with the same name is removed in turn.
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].kind == LineKind::Section && sameName(lines[i].name, section)) {
            std::size_t end = doc.sectionEnd(i);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(end));
            changed = true;
        } else {
            ++i;
        }
    }
    return changed;
}

// Removes every line of the key from the first section of that name; true when one was removed.
bool removeKey(Document& doc, std::string_view section, std::string_view key) {
    auto range = doc.findSection(section);
    if (!range) return false;
    std::vector<Line>& lines = doc.lines();
    bool changed = false;
    // Walks backward through the range, so erasing line i moves only lines already visited and
    // range->second stays valid for the rest of the loop.
    for (std::size_t i = range->second; i-- > range->first + 1;) {
        if (lines[i].kind == LineKind::Key && sameName(lines[i].name, key)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    return changed;
}

}  // namespace

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    Document doc = loaded(path_);
    setKey(doc, path_, section, key, value);
    doc.save();
}

void IniFile::writeStrings(std::string_view section, const std::vector<IniEntry>& entries) {
    Document doc = loaded(path_);
    // All entries edit one document that is saved once. If any setKey throws, nothing has been
    // saved and the file is unchanged.
    for (const auto& e : entries) setKey(doc, path_, section, e.key, e.value);
    doc.save();
}

void IniFile::writeStrings(std::string_view section, const std::vector<IniEntry>& entries,
                           const std::vector<std::string>& removed) {
    Document doc = loaded(path_);
    for (const auto& e : entries) setKey(doc, path_, section, e.key, e.value);
    // Removals run after the sets, so a key that is both in entries and in removed ends up
    // removed.
    for (const auto& key : removed) removeKey(doc, section, key);
    doc.save();
}

void IniFile::replaceSection(std::string_view section, const std::vector<IniEntry>& entries) {
    replaceSections({{std::string(section), entries}});
}

void IniFile::replaceSections(const std::vector<IniSection>& sections) {
    // Every name is checked before loading, so a single bad name refuses the whole call with no
    // rewrite.
    for (const auto& s : sections) checkSectionName(path_, s.name);
    Document doc = loaded(path_);
    for (const auto& s : sections) {
        // The old sections go first, so setKey finds none and appends a fresh section at the end
        // of the file; the replaced section therefore moves to the end.
        removeSections(doc, s.name);
        for (const auto& e : s.entries) setKey(doc, path_, s.name, e.key, e.value);
        // With no entries setKey never runs, so the empty header is appended here and the section
        // still exists afterward.
        if (s.entries.empty()) {
            std::vector<Line>& lines = doc.lines();
            if (!lines.empty() && lines.back().kind != LineKind::Blank) lines.push_back(doc.makeLine(""));
            lines.push_back(doc.makeLine("[" + std::string(trim(s.name)) + "]"));
        }
    }
    doc.save();
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    // Writes decimal text, with "-" for negatives, which readInteger parses back.
    writeString(section, key, std::to_string(value));
}

void IniFile::eraseSection(std::string_view section) {
    Document doc = loaded(path_);
    // Saves only when a section was removed, so erasing from a missing file creates no file;
    // deleteKey below works the same way.
    if (removeSections(doc, section)) doc.save();
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    Document doc = loaded(path_);
    if (removeKey(doc, section, key)) doc.save();
}

}  // namespace karuneo
