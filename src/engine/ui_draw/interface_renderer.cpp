/*
 * Walks the live canvases each time the draw pass runs and hands their objects to a WidgetPainter.
 * Get adds the service to the engine and registers that pass; Draw sorts the root canvases and
 * starts DrawTree on each. Down the tree, a child is placed in its parent's rectangle and painted
 * with the alpha that Paint returned for the parent.
 */
#include "engine/ui_draw/interface_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui_draw/widget_painter.h"

namespace engine::ui {
namespace {

std::vector<const Canvas*> RootCanvasesBottomFirst() {
  std::vector<const Canvas*> roots;
  for (const Canvas* c : FindObjectsOfType<Canvas>()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject()->isDestroyed()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return roots;
}

}  // namespace

InterfaceRenderer& InterfaceRenderer::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Gives callers a valid reference while no engine runs; it registers no pass.
    static InterfaceRenderer idle;
    return idle;
  }
  if (auto* service = engine->GetService<InterfaceRenderer>()) return *service;
  auto service = std::make_unique<InterfaceRenderer>();
  InterfaceRenderer& added = *service;
  engine->AddService(std::move(service));
  // The pass holds a plain reference to the service, so it tests alive_, which dies with the
  // service, before using it.
  RenderService::Get().AddDrawPass(kDrawOrder, [&added, alive = std::weak_ptr<bool>(added.alive_)](Draw2D& draw) {
    if (!alive.expired()) added.Draw(draw);
  });
  return added;
}

void InterfaceRenderer::Draw(Draw2D& draw) {
  RenderService* renderer = RenderService::Find();
  if (!renderer || dynamic_cast<NullRenderBackend*>(&renderer->backend())) return;
  WidgetPainter painter(draw, pictures_, ring_);
  for (const Canvas* canvas : RootCanvasesBottomFirst()) {
    DrawTree(painter, *canvas->transform(), canvas->pixelRect(), canvas->scaleFactor(), true, 1.0f);
  }
}

void InterfaceRenderer::DrawTree(WidgetPainter& painter, const Transform& node, const Rect& parentRect, float scale,
                                 bool isRoot, float alpha) {
  const GameObject& object = *node.gameObject();
  // Returning here leaves out the whole subtree.
  if (!object.activeSelf() || object.isDestroyed()) return;
  Rect rect = parentRect;
  // The root keeps the canvas's pixel rectangle, and an object without a RectTransform passes its
  // parent's rectangle on to its children.
  if (const RectTransform* rt = object.GetComponent<RectTransform>(); rt && !isRoot)
    rect = rt->Place(parentRect, scale);
  const float inner = painter.Paint(object, rect, scale, alpha);
  for (const Transform* child : node.children()) DrawTree(painter, *child, rect, scale, false, inner);
}

}  // namespace engine::ui
