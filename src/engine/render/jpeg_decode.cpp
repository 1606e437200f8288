#include "engine/render/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace engine {

namespace {

// A picture with more scans than this is built to burn the decoder's time, not to be looked at.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr base;  // first, so the library's pointer to it is a pointer to this
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailWith(j_common_ptr info, const char* text) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "%s", text);
  std::longjmp(errors->jump, 1);
}

[[noreturn]] void Fail(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  char text[JMSG_LENGTH_MAX];
  errors->base.format_message(info, text);
  FailWith(info, text);
}

// Warnings about damaged data are let pass (cameras leave stray bytes between segments), except a
// picture that ends early: the library would fill the rest with grey.
void Warn(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) Fail(info);
}

void WatchScans(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    FailWith(info, "too many scans");
  }
}

// Everything the library may jump out of happens here, with no object of ours in between.
void Run(std::span<const uint8_t> bytes, int maxSide, jpeg_decompress_struct& info, ErrorManager& errors,
         jpeg_progress_mgr& progress, JpegDecode& result) {
  if (setjmp(errors.jump)) {
    result.error = errors.message;
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  result.width = static_cast<int>(info.image_width);
  result.height = static_cast<int>(info.image_height);
  if (result.width > maxSide || result.height > maxSide) {
    result.outcome = JpegDecode::Outcome::TooLarge;
    return;
  }
  result.outcome = JpegDecode::Outcome::Undecodable;
  info.out_color_space = JCS_EXT_RGBA;
  progress.progress_monitor = WatchScans;
  info.progress = &progress;
  jpeg_start_decompress(&info);
  const size_t stride = static_cast<size_t>(info.output_width) * 4;
  result.rgba.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = result.rgba.data() + info.output_scanline * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  result.outcome = JpegDecode::Outcome::Decoded;
}

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8; }

JpegDecode DecodeJpeg(std::span<const uint8_t> bytes, int maxSide) {
  JpegDecode result;
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = Fail;
  errors.base.emit_message = Warn;
  Run(bytes, maxSide, info, errors, progress, result);
  jpeg_destroy_decompress(&info);
  if (result.outcome != JpegDecode::Outcome::Decoded) result.rgba.clear();
  return result;
}

}  // namespace engine
