// A text file of bytes, read line by line and written in one piece.
//
// Every operation that fails records the system's error number instead of stopping; Check()
// turns a recorded error into an EInOutError. While an error is recorded the reading and
// writing operations do nothing (a read gives an empty text). Texts are bytes: nothing is
// trimmed and no character set is changed.
//
// Reading: a line ends at a CR; an LF right after that CR belongs to the line end, any other
// LF is an ordinary character. The first 0x1A byte ends the data. At the end of the data every
// read gives an empty text, which is no error.
//
// Writing never destroys the file it replaces: the bytes go to a temporary file beside the
// target, which replaces the target only at a Close that has written and flushed them all. A
// symbolic link is followed (the link stays, its target is replaced) and an existing file
// keeps its permission bits; a new one gets 0666 less the umask. Targets that are not regular
// files, such as devices, are written in place.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaq {

class TextFile {
 public:
  explicit TextFile(std::size_t buffer_size = 4096);
  // Closes a file still open, silently; an unfinished write leaves its target as it was.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Binds the file to a name; the file itself is not touched.
  void Assign(const std::string& name);
  // Opens the existing file for reading, at its start.
  void OpenForReading();
  // Opens for writing: the target will hold exactly what is written before Close.
  void OpenForWriting();

  // The text of the current line up to, not including, its line end; "" at the end of data.
  std::string ReadText();
  // Passes over the rest of the line and its line end; at the end of the data does nothing.
  void NextLine();

  // Appends the bytes unchanged.
  void WriteText(std::string_view text);
  // Appends CR LF.
  void WriteLineEnd();

  // Closes the file. After writing: writes out what is buffered, flushes it to the disk and
  // only then replaces the target. A failure, now or earlier in the write, leaves the target as
  // it was and is recorded.
  void Close();

  // The error number recorded since the last check; 0 when none.
  int ErrorCode() const { return error_code_; }
  // If an error is recorded: clears it and throws EInOutError with its code and message.
  void Check();

  bool IsOpen() const { return mode_ != Mode::kClosed; }

 private:
  enum class Mode { kClosed, kReading, kWriting };

  void Record(int error_number, bool missing_folder = false);
  // Records a failed open of `path`, telling a missing file from a missing folder.
  void RecordOpenFailure(int error_number, const std::string& path);
  // The file that writing to the name reaches: symbolic links followed to their last target,
  // which need not exist yet. Records the failure of reading a link and returns nothing.
  std::optional<std::string> ResolveLinks();
  // The ways of opening an existing or new target for writing.
  void OpenDevice(const std::string& target);
  // Whether the file may be written, asked without emptying it; records the refusal.
  bool ProbeWritable(const std::string& target);
  // Opens a temporary file beside `target` that replaces it at Close, taking the owner and
  // permission bits of `existing` when given.
  void OpenReplacement(const std::string& target, const struct stat* existing);
  // Refills the read buffer; false at the end of the data or on a failure.
  bool Fill();
  // Writes out the write buffer; false on a failure.
  bool Flush();
  // Closes the descriptor and removes an unfinished temporary file, recording nothing.
  void Discard();

  std::string name_;
  Mode mode_ = Mode::kClosed;
  int fd_ = -1;
  std::string target_path_;  // the file a write replaces
  std::string temp_path_;    // the temporary file of a write; empty when writing in place
  std::vector<char> buffer_;
  std::size_t buffer_size_;
  std::size_t position_ = 0;  // next unread byte of buffer_
  std::size_t length_ = 0;    // bytes held in buffer_
  bool data_end_ = false;     // the end of the file or a 0x1A byte was reached
  int error_code_ = 0;
  std::string error_message_;
  // The first failure of the current write: such a write never replaces its target, even after
  // the failure was checked, and a later Close reports it again.
  int write_failure_ = 0;
};

}  // namespace lumaq
