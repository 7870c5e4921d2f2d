#pragma once
// Errors as GoogleTest prints them when a comparison fails: the kind by name, then the message.

#include <ostream>

#include "platform/Result.h"

namespace veltrane {

inline const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NotFound:
      return "NotFound";
    case ErrorKind::Unreadable:
      return "Unreadable";
    case ErrorKind::NotWritable:
      return "NotWritable";
    case ErrorKind::Corrupt:
      return "Corrupt";
  }
  return "?";
}

inline void PrintTo(ErrorKind kind, std::ostream* out) {
  *out << ErrorKindName(kind);
}

inline void PrintTo(const Error& error, std::ostream* out) {
  *out << ErrorKindName(error.kind) << " \"" << error.message << "\"";
}

}  // namespace veltrane
