// Windows-style error values of the platform layer: every failure below the
// program's own code is one of these codes, shown with the English text
// Windows gives for it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/expected.h"

namespace orv::sys {

enum ErrorCode : uint32_t {
  ERROR_SUCCESS = 0,
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_DATA = 13,
  ERROR_OUTOFMEMORY = 14,
  ERROR_INVALID_DRIVE = 15,
  ERROR_CURRENT_DIRECTORY = 16,
  ERROR_NOT_SAME_DEVICE = 17,
  ERROR_NO_MORE_FILES = 18,
  ERROR_WRITE_PROTECT = 19,
  ERROR_NOT_READY = 21,
  ERROR_CRC = 23,
  ERROR_SEEK = 25,
  ERROR_WRITE_FAULT = 29,
  ERROR_READ_FAULT = 30,
  ERROR_GEN_FAILURE = 31,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_LOCK_VIOLATION = 33,
  ERROR_HANDLE_EOF = 38,
  ERROR_HANDLE_DISK_FULL = 39,
  ERROR_NOT_SUPPORTED = 50,
  ERROR_BAD_NETPATH = 53,
  ERROR_NETWORK_BUSY = 54,
  ERROR_NETNAME_DELETED = 64,
  ERROR_BAD_NET_NAME = 67,
  ERROR_FILE_EXISTS = 80,
  ERROR_CANNOT_MAKE = 82,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_BROKEN_PIPE = 109,
  ERROR_OPEN_FAILED = 110,
  ERROR_BUFFER_OVERFLOW = 111,
  ERROR_DISK_FULL = 112,
  ERROR_CALL_NOT_IMPLEMENTED = 120,
  ERROR_SEM_TIMEOUT = 121,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_INVALID_NAME = 123,
  ERROR_MOD_NOT_FOUND = 126,
  ERROR_NEGATIVE_SEEK = 131,
  ERROR_DIR_NOT_EMPTY = 145,
  ERROR_PATH_BUSY = 148,
  ERROR_BAD_PATHNAME = 161,
  ERROR_BUSY = 170,
  ERROR_ALREADY_EXISTS = 183,
  ERROR_FILENAME_EXCED_RANGE = 206,
  ERROR_PIPE_BUSY = 231,
  ERROR_NO_DATA = 232,
  ERROR_PIPE_NOT_CONNECTED = 233,
  ERROR_MORE_DATA = 234,
  ERROR_WAIT_TIMEOUT = 258,
  ERROR_DIRECTORY = 267,
  ERROR_EA_TABLE_FULL = 277,
  ERROR_PIPE_CONNECTED = 535,
  ERROR_STOPPED_ON_SYMLINK = 681,
  ERROR_OPERATION_ABORTED = 995,
  ERROR_IO_PENDING = 997,
  ERROR_NOACCESS = 998,
  ERROR_CANT_RESOLVE_FILENAME = 1921,
  ERROR_INVALID_FLAGS = 1004,
  ERROR_NOT_FOUND = 1168,
  ERROR_DEVICE_NOT_CONNECTED = 1167,
  ERROR_NO_SUCH_DEVICE = 433,
  ERROR_CANCELLED = 1223,
  ERROR_CONNECTION_REFUSED = 1225,
  ERROR_CONNECTION_ABORTED = 1236,
  ERROR_PRIVILEGE_NOT_HELD = 1314,
  ERROR_LOGON_FAILURE = 1326,
  ERROR_TIMEOUT = 1460,
  ERROR_NOT_A_REPARSE_POINT = 4390,
  ERROR_FILE_TOO_LARGE = 223,
  ERROR_DISK_QUOTA_EXCEEDED = 1295,
  ERROR_NO_ASSOCIATION = 1155,
  // This program's own (bit 29 marks a code no system gives): a file read
  // whole (copied, added to an archive, sent) changed while it was read.
  ERROR_SOURCE_CHANGED = 0x20000001,
  // The place of an item doesn't do what was asked there (an archive is
  // written into, a collection watched).
  ERROR_NOT_HERE = 0x20000002,
};

// The platform layer's failure: a Windows error code. Its text is the system's
// message for the code, or `text` when the layer words it itself (what is
// missing); `context` optionally names what failed (not shown by message()).
struct Error {
  uint32_t code = ERROR_SUCCESS;
  std::string context;
  std::string text;

  std::string message() const;  // text, else system_message(code)
  bool operator==(const Error& o) const { return code == o.code; }
};

template <class T>
using Result = Expected<T, Error>;
using Status = Expected<void, Error>;

inline std::unexpected<Error> fail(uint32_t code, std::string context = {}) {
  return std::unexpected(Error{code, std::move(context)});
}

// The English text Windows keeps for an error code, without the trailing line
// break (as FormatMessage gives it with trailing white space removed); empty
// when there is no text for the code.
std::string system_message(uint32_t code);

// The code a POSIX errno value stands for.
uint32_t from_errno(int err);

// An error made from the current errno.
Error last_error(std::string context = {});

// "message (os error N)": the I/O error text of a failed file operation.
std::string io_error_text(const Error& e);

// HRESULT codes.
constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_NOTIMPL = static_cast<int32_t>(0x80004001u);
constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t E_ABORT = static_cast<int32_t>(0x80004004u);

}  // namespace orv::sys
