/*
 * Looks up the RectTransform beside this graphic on its object.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine::ui
