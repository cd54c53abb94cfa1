// `capeline author`: the authoring tools for the game's data files.
//
//   author parse FILE          shows how a plain-text course parses; writes nothing
//   author levels FILE...      parses the level text of level data files into their platforms
//   author speeds [FILE]       gives every speed table one entry per platform kind, in order
//   author prices [FILE]       sets the default skin prices in the shop data
//   author number FILE         numbers the levels of a level list from 1
//
// Bad input (a missing file, malformed JSON, a field of the wrong kind, a file that is not
// text) is reported with the file and a non-zero exit, and no file is changed.
#pragma once

namespace CLI {
class App;
}

// Adds the `author` subcommand and its tools to the program's command line.
void AddAuthorCommand(CLI::App& app);
