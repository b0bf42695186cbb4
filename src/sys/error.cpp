/*
 * Turns a failed system call into the platform layer's error value, and that value into text.
 * from_errno folds errno into a Windows code, last_error pairs the code with the caller's context,
 * and message and io_error_text word it, falling back on system_message's table when the error has
 * no text of its own. Nothing here keeps state; the one outside input is errno, read by
 * last_error. The two switches belong together: each code from_errno returns has a sentence in
 * system_message, so a new mapping needs its text there too.
 */
#include "sys/error.h"

#include <cerrno>

namespace orv::sys {

// The plain numbers are ErrorCode values, so a label must agree with the enum: 5 is
// ERROR_ACCESS_DENIED. Their order has no effect (1155 stands after 1236), but a repeated label
// doesn't compile.
std::string system_message(uint32_t code) {
  switch (code) {
    case 0: return "The operation completed successfully.";
    case 1: return "Incorrect function.";
    case 2: return "The system cannot find the file specified.";
    case 3: return "The system cannot find the path specified.";
    case 4: return "The system cannot open the file.";
    case 5: return "Access is denied.";
    case 6: return "The handle is invalid.";
    case 8: return "Not enough memory resources are available to process this command.";
    case 13: return "The data is invalid.";
    case 14: return "Not enough memory resources are available to complete this operation.";
    case 15: return "The system cannot find the drive specified.";
    case 16: return "The directory cannot be removed.";
    case 17: return "The system cannot move the file to a different disk drive.";
    case 18: return "There are no more files.";
    case 19: return "The media is write protected.";
    case 21: return "The device is not ready.";
    case 23: return "Data error (cyclic redundancy check).";
    case 25: return "The drive cannot locate a specific area or track on the disk.";
    case 29: return "The system cannot write to the specified device.";
    case 30: return "The system cannot read from the specified device.";
    case 31: return "A device attached to the system is not functioning.";
    case 32: return "The process cannot access the file because it is being used by another process.";
    case 33: return "The process cannot access the file because another process has locked a portion of the file.";
    case 38: return "Reached the end of the file.";
    case 39: return "The disk is full.";
    case 50: return "The request is not supported.";
    case 53: return "The network path was not found.";
    case 54: return "The network is busy.";
    case 64: return "The specified network name is no longer available.";
    case 67: return "The network name cannot be found.";
    case 80: return "The file exists.";
    case 82: return "The directory or file cannot be created.";
    case 87: return "The parameter is incorrect.";
    case 109: return "The pipe has been ended.";
    case 110: return "The system cannot open the device or file specified.";
    case 111: return "The file name is too long.";
    case 112: return "There is not enough space on the disk.";
    case 120: return "This function is not supported on this system.";
    case 121: return "The semaphore timeout period has expired.";
    case 122: return "The data area passed to a system call is too small.";
    case 123: return "The filename, directory name, or volume label syntax is incorrect.";
    case 126: return "The specified module could not be found.";
    case 131: return "An attempt was made to move the file pointer before the beginning of the file.";
    case 145: return "The directory is not empty.";
    case 148: return "The path specified cannot be used at this time.";
    case 161: return "The specified path is invalid.";
    case 170: return "The requested resource is in use.";
    case 183: return "Cannot create a file when that file already exists.";
    case 206: return "The filename or extension is too long.";
    case 223: return "The file size exceeds the limit allowed and cannot be saved.";
    case 231: return "All pipe instances are busy.";
    case 232: return "The pipe is being closed.";
    case 233: return "No process is on the other end of the pipe.";
    case 234: return "More data is available.";
    case 258: return "The wait operation timed out.";
    case 267: return "The directory name is invalid.";
    case 277: return "The extended attribute table file is full.";
    case 433: return "A device which does not exist was specified.";
    case 535: return "There is a process on other end of the pipe.";
    case 681: return "The create operation stopped after reaching a symbolic link.";
    case 995: return "The I/O operation has been aborted because of either a thread exit or an application request.";
    case 997: return "Overlapped I/O operation is in progress.";
    case 998: return "Invalid access to memory location.";
    case 1004: return "Invalid flags.";
    case 1167: return "The device is not connected.";
    case 1168: return "Element not found.";
    case 1223: return "The operation was canceled by the user.";
    case 1225: return "The remote computer refused the network connection.";
    case 1236: return "The network connection was aborted by the local system.";
    case 1155: return "No application is associated with the specified file for this operation.";
    case 1295: return "The requested file operation failed because the storage quota was exceeded.";
    case 1314: return "A required privilege is not held by the client.";
    case 1326: return "The user name or password is incorrect.";
    case 1460: return "This operation returned because the timeout period expired.";
    case 1921: return "The name of the file cannot be resolved by the system.";
    case 4390: return "The file or directory is not a reparse point.";
    // With bit 29 set, these two can't collide with the numbers above; io_error_text shows this
    // one in decimal, as 536870913.
    case ERROR_SOURCE_CHANGED: return "The file changed while it was being read.";
    case ERROR_NOT_HERE: return "This can't be done in this place.";
    // An unlisted code gives an empty string, so an Error with such a code and no text has an
    // empty message().
    default: return {};
  }
}

// Several errno values share a code, so the result can't be turned back: EACCES, EPERM and EISDIR
// all become 5. Code that must tell them apart has to look at errno itself.
uint32_t from_errno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    // ENOENT also covers a missing folder on the way to the file; ERROR_PATH_NOT_FOUND comes only
    // from ENOTDIR, where a step of the path is no folder.
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // The three labels share this return: EROFS gives 19 (write protected), the other two give 5.
    case EROFS: return err == EROFS ? ERROR_WRITE_PROTECT : ERROR_ACCESS_DENIED;
    // Callers testing for an existing item must compare with 183, as ERROR_FILE_EXISTS (80) is
    // never returned here.
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOSPC: return ERROR_DISK_FULL;
    case EDQUOT: return ERROR_DISK_QUOTA_EXCEEDED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY: return ERROR_BUSY;
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EIO: return ERROR_GEN_FAILURE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EPIPE: return ERROR_BROKEN_PIPE;
    // On Linux EOPNOTSUPP has the same value as ENOTSUP, so it lands here too, and a label of its
    // own would be a duplicate.
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case ENOSYS: return ERROR_CALL_NOT_IMPLEMENTED;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ECONNREFUSED: return ERROR_CONNECTION_REFUSED;
    case ECONNABORTED:
    case ECONNRESET: return ERROR_NETNAME_DELETED;
    case EHOSTUNREACH:
    case ENETUNREACH: return ERROR_BAD_NETPATH;
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    // Linux reports a missing extended attribute as ENODATA, which thus reads as "Element not
    // found."
    case ENODATA: return ERROR_NOT_FOUND;
    case ESTALE: return ERROR_NETNAME_DELETED;
    // EWOULDBLOCK equals EAGAIN on Linux, so a non-blocking call that would have to wait also
    // gives ERROR_BUSY, the same code as EBUSY.
    case EAGAIN: return ERROR_BUSY;
    // An errno value without a case looks the same as EIO, and never like success.
    default: return ERROR_GEN_FAILURE;
  }
}

// Call it directly after the failing call, since any library call in between may overwrite errno.
// With errno 0 the result carries ERROR_SUCCESS.
Error last_error(std::string context) { return Error{from_errno(errno), std::move(context)}; }

std::string Error::message() const { return text.empty() ? system_message(code) : text; }

// The number is the Windows code, not errno: EACCES is 13 on Linux, but gives "Access is denied.
// (os error 5)". The context is left out, so a caller that wants the path shown adds it.
std::string io_error_text(const Error& e) {
  return e.message() + " (os error " + std::to_string(e.code) + ")";
}


}  // namespace orv::sys
