// A sound a source can play: its length in seconds and the file a front-end plays it from.
// Clips are shared assets, authored as content/audio/<name>.json:
//   { "length": 1.25, "file": "sounds/tap.ogg" }
#pragma once

#include <string>

namespace Platform {

class FieldReader;
template <class T>
class AssetLibrary;

class AudioClip {
 public:
  explicit AudioClip(std::string name = "", float length = 0, std::string file = {})
      : name_(std::move(name)), file_(std::move(file)), length_(length) {}

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  float length() const { return length_; }

  void Reflect(FieldReader& fields);

 private:
  std::string name_;
  std::string file_;
  float length_;
};

// The game's sound clips by name (content folder "audio").
AssetLibrary<AudioClip>& AudioClipLibrary();

}  // namespace Platform
