#pragma once

#include <filesystem>
#include <map>

#include "shell/textfile.h"

namespace telk::bench {

// The public decks beside the project, one after another; a small made-up deck when
// they are absent.
TextLines BaseDeck(const std::filesystem::path& sharedDir);

// The base deck repeated, each copy with its components and heat structures renumbered
// so that copies stay apart as they would in a larger plant.
TextLines RepeatDeck(const TextLines& base, int copies);

}  // namespace telk::bench
