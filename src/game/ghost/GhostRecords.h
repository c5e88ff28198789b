#pragma once
// GhostRecords: the recorded runs of one race level, an asset of its own kind loaded from
// "ghosts/Race_<n>.ghost". The file is binary and versioned (GhostRecordsFile.h); a damaged
// or cut-off file loads what it could read and reports the rest, so the race goes on with
// fewer ghosts instead of failing the level.
#include <vector>

#include "engine/assets/Asset.h"
#include "game/ghost/GhostRecord.h"

namespace com::quivo::game {

class GhostRecords : public engine::Asset {
public:
    std::vector<GhostRecord> ghostRecords;
};

}  // namespace com::quivo::game
