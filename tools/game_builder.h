#pragma once

#include <filesystem>
#include <string>

namespace vornu {

// Builds a playable game directory from a source folder (docs/tools.md):
//   system.ini.txt, system.dat.txt   the two configuration records, as text
//   scenario/ graphic/ sound/ voice/ bgm/   one archive each, one entry per file
//   files/   copied as they are (data files, movies, ripped CD tracks)
bool BuildGame(const std::filesystem::path& source, const std::filesystem::path& destination,
               std::string& error);

}  // namespace vornu
