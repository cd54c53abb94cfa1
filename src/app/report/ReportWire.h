// The byte form of the report's records (ReportData.h), in which a race process hands its
// result back to the process that draws the page: every field in its Visit order, numbers in
// their machine form, texts and lists after their length. Both ends are the same program.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Report {

class WireWriter {
 public:
  template <class T>
  WireWriter& operator()(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      (*this)(static_cast<std::uint64_t>(value.size()));
      bytes_ += value;
    } else if constexpr (requires {
                           value.size();
                           value.begin();
                         }) {
      (*this)(static_cast<std::uint64_t>(value.size()));
      for (const auto& item : value) (*this)(item);
    } else if constexpr (requires {
                           value.first;
                           value.second;
                         }) {
      (*this)(value.first)(value.second);
    } else {
      const_cast<T&>(value).Visit(*this);
    }
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class WireReader {
 public:
  explicit WireReader(const std::string& bytes) : bytes_(bytes) {}

  template <class T>
  WireReader& operator()(T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      if (Take(sizeof value)) std::memcpy(&value, bytes_.data() + at_ - sizeof value, sizeof value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      std::uint64_t size = 0;
      (*this)(size);
      if (Take(size)) value.assign(bytes_, at_ - size, size);
    } else if constexpr (requires {
                           value.resize(1);
                           value.begin();
                         }) {
      std::uint64_t size = 0;
      (*this)(size);
      if (size > bytes_.size() - at_) {
        ok_ = false;
        return *this;
      }
      value.resize(size);
      for (auto& item : value) (*this)(item);
    } else if constexpr (requires {
                           value.first;
                           value.second;
                         }) {
      (*this)(value.first)(value.second);
    } else {
      value.Visit(*this);
    }
    return *this;
  }
  // Every field was there and nothing is left over.
  bool Complete() const { return ok_ && at_ == bytes_.size(); }

 private:
  bool Take(std::uint64_t size) {
    if (!ok_ || size > bytes_.size() - at_) return ok_ = false;
    at_ += size;
    return true;
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

template <class T>
std::string ToWire(const T& value) {
  WireWriter writer;
  writer(value);
  return writer.bytes();
}

template <class T>
bool FromWire(const std::string& bytes, T& value) {
  WireReader reader(bytes);
  reader(value);
  return reader.Complete();
}

}  // namespace Report
