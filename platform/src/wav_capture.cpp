#include "wav_capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vpc::detail {

namespace {
void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}
}  // namespace

bool WavCapture::open(const std::string& path, int rate, std::string* why) {
  finish();
  // Non-blocking, so that a FIFO without a reader cannot hang the start; the
  // file is emptied only once it is known to be a regular one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat st {}, null {};
  const bool known = fstat(fd, &st) == 0;
  const bool regular = known && S_ISREG(st.st_mode);
  // /dev/null stays allowed: the way to run the audio path and keep nothing.
  const bool discard = known && S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 &&
                       st.st_rdev == null.st_rdev;
  if ((!regular && !discard) || (regular && ftruncate(fd, 0) != 0) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    *why = regular || discard ? std::strerror(errno) : "not a regular file";
    ::close(fd);
    return false;
  }
  f_ = fdopen(fd, "wb");
  if (!f_) {
    *why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  failed_ = false;
  rate_ = rate;
  data_bytes_ = 0;
  write_header();
  return true;
}

void WavCapture::write_header() {
  uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  put32(h + 4, 36 + data_bytes_);
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, 1);  // mono
  put32(h + 24, uint32_t(rate_));
  put32(h + 28, uint32_t(rate_) * 2);
  put16(h + 32, 2);
  put16(h + 34, 16);
  h[36] = 'd';
  h[37] = 'a';
  h[38] = 't';
  h[39] = 'a';
  put32(h + 40, data_bytes_);
  if (std::fseek(f_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, f_) != sizeof h ||
      std::fseek(f_, 0, SEEK_END) != 0)
    failed_ = true;
}

void WavCapture::append(const int16_t* samples, size_t frames) {
  if (!f_ || frames == 0) return;
  // A WAV file cannot hold more than 4 GB; the capture stops there.
  if (uint64_t(data_bytes_) + frames * 2 > 0xFFFFFF00u) return;
  uint8_t buf[4096];
  size_t i = 0;
  while (i < frames) {
    size_t n = 0;
    for (; n < sizeof buf / 2 && i < frames; ++n, ++i) put16(buf + 2 * n, uint16_t(samples[i]));
    if (std::fwrite(buf, 1, n * 2, f_) != n * 2) failed_ = true;
  }
  data_bytes_ += uint32_t(frames * 2);
}

bool WavCapture::finish() {
  if (!f_) return true;
  write_header();
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  return !failed_;
}

}  // namespace vpc::detail
