/*
 * Turns the registered cameras, lights and mesh renderers into one frame and takes it through the
 * backend. Render() orders the cameras, lets the builder fill frame_ and stats_, and collects the
 * 2D passes in draw2D_; then it draws, reads back, presents and clears the 2D list, in that order.
 * Screenshot and capture requests only leave a mark, which the next Render() that gets as far as
 * drawing picks up.
 */
#include "engine/render/render_service.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"

namespace engine {
namespace {

// Keeps the order of the remaining items, which decides the drawing order of cameras with equal
// depth. An item that is not in the list changes nothing.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// The "High" values are only a start: qualityChosen_ is still false, so SetBackend replaces them
// with the default for the backend given.
RenderService::RenderService(std::unique_ptr<RenderBackend> backend)
    : qualityLevel_(QualitySettings::kDefaultLevel),
      antiAliasing_(QualitySettings::levels()[QualitySettings::kDefaultLevel].antiAliasing) {
  SetBackend(std::move(backend));
}

RenderService* RenderService::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetService<RenderService>() : nullptr;
}

RenderService& RenderService::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // One static instance answers all such calls, so what is set on it does not carry over to an
    // engine's own renderer.
    static RenderService detached;
    Log::Error("The renderer was used with no engine running; a detached renderer answers");
    return detached;
  }
  if (auto* service = engine->GetService<RenderService>()) return *service;
  auto service = std::make_unique<RenderService>();
  // Taken before the move, which leaves `service` empty; the engine owns the renderer from then
  // on.
  RenderService* raw = service.get();
  engine->AddService(std::move(service));
  return *raw;
}

void RenderService::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // Null becomes the "none" backend, so backend_ can be used everywhere without a check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
  if (qualityChosen_) return;
  ApplyLevel(QualitySettings::DefaultLevelFor(backend_->softwareRasterizer()), true);
  if (backend_->softwareRasterizer()) {
    Log::Info(std::string("The ") + std::string(backend_->name()) + " renderer rasterises in software: quality level " +
              QualitySettings::levels()[static_cast<size_t>(qualityLevel_)].name + ", without multisampling");
  }
}

void RenderService::Remove(Camera* c) { Erase(cameras_, c); }
void RenderService::Remove(Light* l) { Erase(lights_, l); }
void RenderService::Remove(MeshRenderer* r) { Erase(renderers_, r); }

int RenderService::AddDrawPass(int order, std::function<void(Draw2D&)> pass) {
  // An empty function still uses up an id, so the caller gets one that RemoveDrawPass can take
  // without effect.
  const int id = nextPass_++;
  if (!pass) return id;
  // After the passes of the same order already there.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const std::shared_ptr<const Pass>& p) { return o < p->order; });
  // With orders 0, 10, 10, 20 in the list, a new 10 lands just before the 20; the list stays
  // sorted, as the search above requires.
  passes_.insert(at, std::make_shared<const Pass>(Pass{id, order, std::move(pass)}));
  return id;
}

void RenderService::RemoveDrawPass(int id) {
  std::erase_if(passes_, [id](const std::shared_ptr<const Pass>& p) { return p->id == id; });
}

void RenderService::RequestScreenshot(const std::filesystem::path& file) { screenshots_.push_back(file); }

void RenderService::SetQualityLevel(int level, bool applyExpensiveChanges) {
  const int clamped = std::clamp(level, 0, QualitySettings::kLevelCount - 1);
  if (clamped != level) {
    Log::Error("Quality level " + std::to_string(level) + " does not exist; level " + std::to_string(clamped) +
               " was used");
  }
  qualityChosen_ = true;
  ApplyLevel(clamped, applyExpensiveChanges);
}

void RenderService::ApplyLevel(int level, bool applyExpensiveChanges) {
  qualityLevel_ = level;
  // Going from "High" to "Ultra" without expensive changes makes the level 5 but leaves
  // antiAliasing_ at 2.
  if (applyExpensiveChanges) antiAliasing_ = QualitySettings::levels()[static_cast<size_t>(level)].antiAliasing;
}

void RenderService::SetRenderScale(float scale) {
  // std::clamp would let NaN through, so any value that is not finite becomes 1 first.
  const float clamped = std::isfinite(scale) ? std::clamp(scale, kRenderScaleMin, 1.0f) : 1.0f;
  if (clamped != scale) {
    Log::Error("Render scale " + std::to_string(scale) + " is outside " + std::to_string(kRenderScaleMin) + "…1; " +
               std::to_string(clamped) + " was used");
  }
  renderScale_ = clamped;
}

void RenderService::Render() {
  if (!buildsFramesWithoutDrawing_ && !backend_->draws()) return;
  ordered_.assign(cameras_.begin(), cameras_.end());
  // Sorts a copy, so cameras() keeps the enabling order; the stable sort lets cameras of equal
  // depth draw in that order.
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  builder_.Build(ordered_, lights_, renderers_, QualitySettings::levels()[static_cast<size_t>(qualityLevel_)], settings,
                 frame_, stats_);
  frame_.width = Screen::width();
  frame_.height = Screen::height();
  // Limited for this frame only: 8 samples on a device offering 4 draw with 4, while
  // antiAliasing() still reports 8.
  frame_.antiAliasing = std::min(antiAliasing_, backend_->maxAntiAliasing());
  frame_.renderScale = renderScale_;

  // A pass may add or remove passes while it runs; this frame runs the ones there at its start.
  running_.assign(passes_.begin(), passes_.end());
  for (const auto& p : running_) p->draw(draw2D_);
  running_.clear();
  frame_.overlay = &draw2D_;

  stats_.drawCalls = backend_->Draw(frame_);
  if (captureNext_ || !screenshots_.empty()) ReadBack();
  if (captureWindowNext_) {
    // Dropped before the attempt, so a failed read is not retried and the previous window capture
    // stays.
    captureWindowNext_ = false;
    FrameImage image;
    if (backend_->ReadWindowPixels(image)) windowCapture_ = std::move(image);
  }
  backend_->Present();
  // Must follow Draw, because frame_.overlay points at this list rather than at a copy.
  draw2D_.Clear();
}

// One read serves all queued files and the capture. The requests are dropped first, so a failed
// read loses them and leaves the old capture_ in place.
void RenderService::ReadBack() {
  captureNext_ = false;
  const std::vector<std::filesystem::path> files = std::move(screenshots_);
  screenshots_.clear();
  FrameImage image;
  if (!backend_->ReadPixels(image)) return;
  for (const auto& file : files) {
    if (WritePng(file, image.width, image.height, image.rgba)) Log::Info("Saved a screenshot to " + file.string());
  }
  capture_ = std::move(image);
}

}  // namespace engine
