#pragma once
// The one shape in which a failure travels between layers: a value, or an Error saying what kind
// of failure it was and "PATH: why". Boxes, standard error and exit codes are for the edges (the
// windows, the hosts, the programs), which show the message; soft asserts stay for broken
// contracts. Nothing here throws.
//
//   Result<LineList> lines = ReadSourceLines(path);
//   if (!lines) return lines.error();
//   Use(*lines);

#include <concepts>
#include <optional>
#include <string>
#include <utility>

#include "platform/SoftAssert.h"

namespace veltrane {

// Only what some caller tells apart.
enum class ErrorKind {
  NotFound,     // no such file, key or editor buffer: a caller may fall back or say "not found"
  Unreadable,   // it is there but cannot be read: denied, no regular file, too large, the host
                // refused
  NotWritable,  // it cannot be written or created: read-only, denied, the disk refused
  Corrupt,      // read, but not what it must hold: a store that does not parse, no add-in package
};

struct Error {
  ErrorKind kind = ErrorKind::Unreadable;
  std::string message;  // "PATH: why", as the user is shown it
  bool operator==(const Error&) const = default;
};

namespace result_detail {

// What error() gives on a success, after its soft assert.
inline const Error& NoError() {
  static const Error none;
  return none;
}

}  // namespace result_detail

// A value, or an error. Reading the value of an error, or the error of a value, is a broken
// contract: it is logged as a soft assert and reads as T{} or an empty Error, so that a bug
// never takes down the host.
template <typename T>
class [[nodiscard]] Result final {
  static_assert(std::default_initializable<T>, "a Result holds T{} in place of a value");

 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    VELTRANE_ASSERT(ok(), );
    return value_;
  }
  const T& value() const& {
    VELTRANE_ASSERT(ok(), );
    return value_;
  }
  T&& value() && {
    VELTRANE_ASSERT(ok(), );
    return std::move(value_);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // For callers that need only the value: the error is dropped.
  T value_or(T fallback) const& { return ok() ? value_ : std::move(fallback); }
  T value_or(T fallback) && { return ok() ? std::move(value_) : std::move(fallback); }

  const Error& error() const {
    VELTRANE_ASSERT(!ok(), return result_detail::NoError());
    return *error_;
  }

 private:
  T value_{};
  std::optional<Error> error_;
};

// An operation without a value: success, or an error.
template <>
class [[nodiscard]] Result<void> final {
 public:
  Result() = default;  // success
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }

  const Error& error() const {
    VELTRANE_ASSERT(!ok(), return result_detail::NoError());
    return *error_;
  }

 private:
  std::optional<Error> error_;
};

using Status = Result<void>;

}  // namespace veltrane
