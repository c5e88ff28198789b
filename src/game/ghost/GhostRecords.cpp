#include "game/ghost/GhostRecords.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "game/ghost/GhostRecordsFile.h"

namespace com::quivo::game {

namespace {

// A bad file still loads: the race runs with the runs that could be read, and the log says
// which file is at fault and what was lost.
const engine::AssetKindRegistrar kGhostRecordsKind{[] {
    engine::AssetRegistry::RegisterFile<GhostRecords>(
        "GhostRecords", {".ghost"}, [](const std::string& bytes, engine::AssetLoadContext& ctx) {
            GhostRecordsRead read = GhostRecordsFile::Read(bytes);
            for (const std::string& error : read.errors)
                engine::Log::Error("Ghost runs '" + ctx.path() + "' (" + ctx.file() + "): " + error + "; " +
                                   std::to_string(read.records.size()) + " run(s) kept");
            auto records = std::make_shared<GhostRecords>();
            records->ghostRecords = std::move(read.records);
            return records;
        });
}};

}  // namespace

}  // namespace com::quivo::game
