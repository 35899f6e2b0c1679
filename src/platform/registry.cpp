/*
 * Reads and writes a registry of keys kept in an INI file, where each section name is a key path
 * and its entries are the values. Every query opens the file anew through IniFile, so nothing is
 * cached between calls and a write is seen by the next read. Key paths are first normalized to
 * backslash separators with no leading or trailing separator; existence and enumeration also
 * compare them lower-cased. InstalledProductValue chains keyExists, subKeyNames and readValue to
 * find one product's value.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cstdio>

#include "core/ini_file.h"
#include "platform/folders.h"

namespace karuneo::platform {

namespace fs = std::filesystem;

namespace {

// Lower-cases ASCII A to Z only; every other byte, including those of multibyte UTF-8 text, passes
// unchanged.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "SOFTWARE\\Maker\\" and "software/maker" name the same key.
std::string normalizeKey(std::string_view keyPath) {
    // Only separators change here, never case: "/SOFTWARE/Maker/" becomes "SOFTWARE\Maker".
    // Doubled inner separators are kept as they are.
    std::string out;
    for (char c : keyPath) out += (c == '/') ? '\\' : c;
    while (!out.empty() && out.back() == '\\') out.pop_back();
    while (!out.empty() && out.front() == '\\') out.erase(out.begin());
    return out;
}

}  // namespace

Registry::Registry(fs::path file) : file_(std::move(file)) {}

fs::path Registry::DefaultFile() {
    // A variable that is set but empty counts as unset.
    if (auto env = GetEnv("KARUNEO_REGISTRY"); env && !env->empty()) return *env;
    return "/etc/karuneo/registry.ini";
}

bool Registry::keyExists(std::string_view keyPath) const {
    std::string key = lower(normalizeKey(keyPath));
    for (const auto& section : IniFile(file_).readSectionNames()) {
        std::string s = lower(normalizeKey(section));
        // Appending the separator stops key "Maker" from matching section "MakerX", while a deeper
        // section such as "Maker\A\B" still proves that "Maker" exists.
        if (s == key || s.starts_with(key + "\\")) return true;
    }
    return false;
}

std::vector<std::string> Registry::subKeyNames(std::string_view keyPath) const {
    std::string prefix = lower(normalizeKey(keyPath)) + "\\";
    std::vector<std::string> names;
    for (const auto& section : IniFile(file_).readSectionNames()) {
        std::string full = normalizeKey(section);
        if (!lower(full).starts_with(prefix)) continue;
        // For key "Maker" and section "Maker\Prod08\Sub", rest is "Prod08\Sub" and child is
        // "Prod08". A doubled separator after the prefix leaves child empty, and that section is
        // skipped.
        std::string rest = full.substr(prefix.size());
        std::string child = rest.substr(0, rest.find('\\'));
        if (child.empty()) continue;
        // Duplicates are compared case-insensitively, so the spelling of the first section seen is
        // the one listed.
        bool known = std::any_of(names.begin(), names.end(),
                                 [&](const std::string& n) { return lower(n) == lower(child); });
        if (!known) names.push_back(child);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return names;
}

std::optional<std::string> Registry::readValue(std::string_view keyPath, std::string_view name) const {
    IniFile ini(file_);
    std::string key = normalizeKey(keyPath);
    // Checking existence first makes a missing value nullopt rather than empty text. The key is
    // passed normalized but keeps its own case.
    if (!ini.valueExists(key, name)) return std::nullopt;
    return ini.readString(key, name);
}

void Registry::writeValue(std::string_view keyPath, std::string_view name, std::string_view value) {
    IniFile(file_).writeString(normalizeKey(keyPath), name, value);
}

std::string InstalledProductValue(const Registry& registry, std::string_view makerKey,
                                  std::string_view productWord, int majorVersion,
                                  std::string_view valueName) {
    if (!registry.keyExists(makerKey)) return {};
    char major[16];
    // "%.2d" pads to at least two digits: 8 gives "08", and 12 stays "12".
    std::snprintf(major, sizeof major, "%.2d", majorVersion);
    std::string wanted = lower(productWord) + major;
    auto subKeys = registry.subKeyNames(makerKey);
    // Walks the sorted names backwards so the last match wins: if "Prod08" and "Prod08B" both
    // contain "prod08", "Prod08B" is read.
    for (auto it = subKeys.rbegin(); it != subKeys.rend(); ++it) {
        if (lower(*it).find(wanted) == std::string::npos) continue;
        std::string key = normalizeKey(makerKey) + "\\" + *it;
        // Returns at the first match even when its value is missing; earlier matching sub-keys are
        // not tried.
        return registry.readValue(key, valueName).value_or(std::string());
    }
    return {};
}

}  // namespace karuneo::platform
