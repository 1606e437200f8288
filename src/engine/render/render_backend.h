#pragma once
// What draws a RenderFrame: the GL backend on a window, or none in headless runs, where every
// component keeps working and nothing is drawn.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_frame.h"

namespace engine {

// A drawn frame read back: RGBA8, rows bottom to top.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string_view name() const = 0;
  // False for a backend that puts nothing on a screen.
  virtual bool draws() const { return true; }
  // The most anti-aliasing samples the device offers (0: none).
  virtual int maxAntiAliasing() const = 0;
  // True when the frames are rasterised by the CPU (Mesa's llvmpipe and the like), where every
  // sample and every light costs processor time the game needs.
  virtual bool softwareRasterizer() const { return false; }
  // Draws the frame and puts it into the back buffer; returns the draw calls issued.
  virtual int Draw(const RenderFrame& frame) = 0;
  // Reads back what the last Draw produced, at the frame's size. False, with one error line, if
  // there is nothing to read.
  virtual bool ReadPixels(FrameImage& image) = 0;
  // Reads back what the window is about to show: the frame scaled to fit, bars and all. Where
  // frames are not scaled, that is the frame itself.
  virtual bool ReadWindowPixels(FrameImage& image) { return ReadPixels(image); }
  // Shows the drawn frame.
  virtual void Present() = 0;
};

class NullRenderBackend : public RenderBackend {
 public:
  std::string_view name() const override { return "none"; }
  bool draws() const override { return false; }
  int maxAntiAliasing() const override { return 0; }
  int Draw(const RenderFrame&) override { return 0; }
  bool ReadPixels(FrameImage&) override {
    Log::Error("No frame can be read back: nothing is drawn without a window");
    return false;
  }
  void Present() override {}
};

}  // namespace engine
