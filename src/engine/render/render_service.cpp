#include "engine/render/render_service.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"

namespace engine {
namespace {

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RenderService::RenderService(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()),
      qualityLevel_(QualitySettings::kDefaultLevel),
      antiAliasing_(QualitySettings::levels()[QualitySettings::kDefaultLevel].antiAliasing) {}

RenderService* RenderService::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetService<RenderService>() : nullptr;
}

RenderService& RenderService::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    static RenderService detached;
    Log::Error("The renderer was used with no engine running; a detached renderer answers");
    return detached;
  }
  if (auto* service = engine->GetService<RenderService>()) return *service;
  auto service = std::make_unique<RenderService>();
  RenderService* raw = service.get();
  engine->AddService(std::move(service));
  return *raw;
}

void RenderService::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderService::Remove(Camera* c) { Erase(cameras_, c); }
void RenderService::Remove(Light* l) { Erase(lights_, l); }
void RenderService::Remove(MeshRenderer* r) { Erase(renderers_, r); }

int RenderService::AddDrawPass(int order, std::function<void(Draw2D&)> pass) {
  const int id = nextPass_++;
  if (!pass) return id;
  // After the passes of the same order already there.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order, [](int o, const Pass& p) { return o < p.order; });
  passes_.insert(at, {id, order, std::move(pass)});
  return id;
}

void RenderService::RemoveDrawPass(int id) {
  std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void RenderService::RequestScreenshot(const std::filesystem::path& file) { screenshots_.push_back(file); }

void RenderService::SetQualityLevel(int level, bool applyExpensiveChanges) {
  const int clamped = std::clamp(level, 0, QualitySettings::kLevelCount - 1);
  if (clamped != level) {
    Log::Error("Quality level " + std::to_string(level) + " does not exist; level " + std::to_string(clamped) +
               " was used");
  }
  qualityLevel_ = clamped;
  if (applyExpensiveChanges) antiAliasing_ = QualitySettings::levels()[static_cast<size_t>(clamped)].antiAliasing;
}

void RenderService::Render() {
  if (!buildsFramesWithoutDrawing_ && !backend_->draws()) return;
  std::vector<Camera*> ordered = cameras_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  builder_.Build(ordered, lights_, renderers_, QualitySettings::levels()[static_cast<size_t>(qualityLevel_)], settings,
                 frame_, stats_);
  frame_.width = Screen::width();
  frame_.height = Screen::height();
  frame_.antiAliasing = std::min(antiAliasing_, backend_->maxAntiAliasing());

  // A pass may add or remove passes while it runs; this frame runs the ones there at its start.
  const std::vector<Pass> passes = passes_;
  for (const Pass& p : passes) p.draw(draw2D_);
  frame_.overlay = &draw2D_;

  stats_.drawCalls = backend_->Draw(frame_);
  if (captureNext_ || !screenshots_.empty()) ReadBack();
  if (captureWindowNext_) {
    captureWindowNext_ = false;
    FrameImage image;
    if (backend_->ReadWindowPixels(image)) windowCapture_ = std::move(image);
  }
  backend_->Present();
  draw2D_.Clear();
}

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
