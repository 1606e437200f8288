#pragma once
// "Showcase": a lit, moving road scene with a title and a button, shown by the window until the
// game's own first scene takes build index 0.

namespace content {

void RegisterShowcaseScene(int buildIndex);

}  // namespace content
