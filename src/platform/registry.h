// The machine-wide registry of installed products, kept in an INI file: one section per key
// path ("SOFTWARE\Maker\Product08"), its values as the section's keys. Sub-keys of a key are the
// sections exactly one level below it, listed in case-insensitive name order as a registry
// enumerates them. Key paths and value names compare case-insensitively.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karuneo::platform {

class Registry {
public:
    explicit Registry(std::filesystem::path file);

    // $KARUNEO_REGISTRY when set, else /etc/karuneo/registry.ini.
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& file() const { return file_; }

    // A key exists when it has a section of its own or any key below it does.
    bool keyExists(std::string_view keyPath) const;
    std::vector<std::string> subKeyNames(std::string_view keyPath) const;
    std::optional<std::string> readValue(std::string_view keyPath, std::string_view name) const;
    void writeValue(std::string_view keyPath, std::string_view name, std::string_view value);

private:
    std::filesystem::path file_;
};

// A value of the installed accounting product: below `makerKey`, the last sub-key (in
// enumeration order) whose lower-cased name contains the lower-cased `productWord` followed by
// the two-digit major version; empty text when the key, the sub-key or the value is missing.
std::string InstalledProductValue(const Registry& registry, std::string_view makerKey,
                                  std::string_view productWord, int majorVersion, std::string_view valueName);

}  // namespace karuneo::platform
