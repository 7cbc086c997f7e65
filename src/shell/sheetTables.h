#pragma once
// The game's sheet data built into the program: every sheet of sheets/athlete and sheets/scenery as constant
// frame records, written from those files at build time by tools/sheettables.

#include <cstddef>
#include <span>

#include "platform/types.h"

namespace shell {

// One frame record of a sheet, as its data file holds it.
struct SheetFrameRecord {
    const char* name;
    pf::IntRect spriteColorRect;
    pf::IntRect textureRect;
    pf::IntSize spriteSourceSize;
    bool spriteTrimmed;
    bool textureRotated;
};

// A sheet by name: its frame records in sheet order.
struct SheetTable {
    const char* name;
    const SheetFrameRecord* frames;
    std::size_t count;
};

// Every sheet of the game, ordered by name.
std::span<const SheetTable> sheetTables();

}  // namespace shell
