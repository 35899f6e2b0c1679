// A job of a test kind in a private world: the common data folder and the registry replacement
// live in a temporary folder, and MakeDataNode does whatever the test asks.
#pragma once

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "data/app_context.h"
#include "export/com_data_export.h"
#include "platform/registry.h"
#include "support/scoped_env.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace karuneo::exporting::testing {

class TTestKindExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;
    std::function<void(TXmlSaveDoc&)> body;
    int bodyCalls = 0;

    void MakeDataNode(TXmlSaveDoc& doc) override {
        ++bodyCalls;
        if (body) body(doc);
    }
};

class ExportWorld {
public:
    ExportWorld() {
        // Two sub-keys contain "qxacc08"; the one enumerated last ("QXACC08 Pro") is the product.
        std::ofstream out(registryFile(), std::ios::binary);
        out << "[SOFTWARE\\Moorvane\\QxAcc08]\r\nProduct=QUILLEX 8\r\nVersion=8.1.0\r\n"
               "[SOFTWARE\\Moorvane\\QxAcc07]\r\nProduct=QUILLEX 7\r\nVersion=7.0.0\r\n"
               "[SOFTWARE\\Moorvane\\QXACC08 Pro]\r\nProduct=QUILLEX 8 Pro\r\nVersion=8.2.1\r\n";
    }

    std::filesystem::path root() const { return dir_.path(); }
    std::filesystem::path dataRoot() const { return dir_.path() / "common"; }
    std::filesystem::path registryFile() const { return dir_.path() / "registry.ini"; }
    std::filesystem::path programPath() const { return dir_.path() / "bin" / "karuneo-link"; }
    platform::Registry registry() const { return platform::Registry(registryFile()); }

    // The application context of the world's jobs (the built-in identity).
    data::TAppContext& context() { return context_; }

    std::unique_ptr<TTestKindExport> makeJob(int functionValue, std::string outputPath) {
        return std::make_unique<TTestKindExport>(programPath(), functionValue, std::move(outputPath),
                                                 context_, registry());
    }

private:
    data::TAppContext context_;
    test::TempDir dir_;
    test::ScopedEnv env_{"KARUNEO_DATA_ROOT", (dir_.path() / "common").string()};
};

}  // namespace karuneo::exporting::testing
