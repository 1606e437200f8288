#pragma once
// The renderer: keeps the enabled cameras, lights and mesh renderers, and at the rendering point
// of every frame builds the frame (culling, batching, lights; see frame_builder.h), runs the 2D
// passes, has its backend draw it, saves the screenshots asked for, and has the backend present.
// Frames are drawn at Screen's size, the render resolution when the game set one; screenshots
// are frames at that size.
//
// Made on first use with the "none" backend, so headless runs need no set-up; a window installs
// the GL backend (WindowService::Install).

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/render/draw_2d.h"
#include "engine/render/frame_builder.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_settings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

class RenderService : public EngineService {
 public:
  explicit RenderService(std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>());

  // The running engine's renderer, added with the "none" backend the first time anyone asks.
  static RenderService& Get();
  // The running engine's renderer, or null.
  static RenderService* Find();

  // A renderer whose quality level was never set moves to the new backend's default level.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }

  RenderSettings settings;
  const RenderStats& stats() const { return stats_; }
  // The last frame handed to the backend.
  const RenderFrame& lastFrame() const { return frame_; }

  // This frame's 2D list; see draw_2d.h.
  Draw2D& draw2D() { return draw2D_; }
  // A pass called every frame after the 3D scene, lowest order first (interface, then overlays).
  int AddDrawPass(int order, std::function<void(Draw2D&)> pass);
  void RemoveDrawPass(int id);

  // The next drawn frame is written to `file` as a PNG (one info line, or one error line).
  void RequestScreenshot(const std::filesystem::path& file);
  // The next drawn frame is read back into lastCapture() (for tests and picture checks).
  void CaptureNextFrame() { captureNext_ = true; }
  // Null until a capture succeeded.
  const FrameImage* lastCapture() const { return capture_.width > 0 ? &capture_ : nullptr; }
  // The next drawn frame, as the window shows it (scaled to fit, bars and all), is read back into
  // lastWindowCapture().
  void CaptureNextWindow() { captureWindowNext_ = true; }
  const FrameImage* lastWindowCapture() const { return windowCapture_.width > 0 ? &windowCapture_ : nullptr; }

  int qualityLevel() const { return qualityLevel_; }
  void SetQualityLevel(int level, bool applyExpensiveChanges);
  int antiAliasing() const { return antiAliasing_; }

  // The 3D scene's size as a fraction of the frame's, kRenderScaleMin…1 (values outside are
  // clamped, with an error line); below 1 a slow machine draws fewer pixels and stretches them.
  static constexpr float kRenderScaleMin = 0.25f;
  float renderScale() const { return renderScale_; }
  void SetRenderScale(float scale);

  // Enabled cameras on active objects, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // A game running headless draws nothing, so it can skip building frames altogether; tests that
  // read the built frame without a window leave this on.
  void SetBuildsFramesWithoutDrawing(bool build) { buildsFramesWithoutDrawing_ = build; }

  void Render() override;

 private:
  friend class Camera;
  friend class Light;
  friend class MeshRenderer;
  void Add(Camera* c) { cameras_.push_back(c); }
  void Add(Light* l) { lights_.push_back(l); }
  void Add(MeshRenderer* r) { renderers_.push_back(r); }
  void Remove(Camera* c);
  void Remove(Light* l);
  void Remove(MeshRenderer* r);
  // Saves the requested screenshots and capture of the frame just drawn.
  void ReadBack();

  struct Pass {
    int id;
    int order;
    std::function<void(Draw2D&)> draw;
  };
  void ApplyLevel(int level, bool applyExpensiveChanges);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  FrameBuilder builder_;
  RenderFrame frame_;
  RenderStats stats_;
  Draw2D draw2D_;
  // Shared so a frame can run a copy of the list (a pass may add or remove passes) without
  // copying the passes themselves.
  std::vector<std::shared_ptr<const Pass>> passes_;
  std::vector<std::shared_ptr<const Pass>> running_;
  std::vector<Camera*> ordered_;
  int nextPass_ = 1;
  std::vector<std::filesystem::path> screenshots_;
  bool captureNext_ = false;
  FrameImage capture_;
  bool captureWindowNext_ = false;
  bool buildsFramesWithoutDrawing_ = true;
  FrameImage windowCapture_;
  int qualityLevel_;
  int antiAliasing_;
  bool qualityChosen_ = false;
  float renderScale_ = 1.0f;
};

}  // namespace engine
