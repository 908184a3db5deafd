#pragma once

#include <optional>
#include <string>
#include <utility>

namespace orvane::cli {

// The outcome of reading outside input: a value, or a one-line message that says what is
// wrong and where within the text. Callers that know the file and line put them in front.
template <typename T>
class Parsed {
  public:
    static Parsed Ok(T value) { return Parsed(std::move(value), {}); }
    static Parsed Fail(std::string error) { return Parsed(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const std::string& error() const { return error_; }

  private:
    Parsed(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

}  // namespace orvane::cli
