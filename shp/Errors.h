#pragma once
// The failures the editor raises. Each carries a message a user can read in a message box; the
// window's application-level handler shows it and the editor goes on.
#include <stdexcept>
#include <string>

// A file could not be opened, sized, read, written, positioned or closed. The message names the
// file and gives the system's reason.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A size or count that cannot be used to make an array (negative sizes and counts).
class ERangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose content is not an SHP (TS) sprite at all (shorter than its header).
class EFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose frames would need more memory than the machine has.
class EOutOfMemoryGuard : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
