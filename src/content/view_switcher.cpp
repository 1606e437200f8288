/*
 * Switches the ride between two cameras by enabling one and disabling the other. Start finds the
 * cockpit camera on the bike, matches its background to the chase camera's and applies the stored
 * choice. Every change of view goes through Show, which keeps the cameras, the rider's visible
 * parts, view_ and the stored preference in step.
 */
#include "content/view_switcher.h"

#include "content/bike_builder.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/player_prefs.h"

namespace content {

namespace {

// Camera and listener are switched together, so sound is heard from where the picture is taken. A
// null object or a missing component is passed over.
void SetLive(engine::GameObject* cameraObject, bool live) {
  if (!cameraObject) return;
  if (auto* camera = cameraObject->GetComponent<engine::Camera>()) camera->SetEnabled(live);
  if (auto* ears = cameraObject->GetComponent<engine::AudioListener>()) ears->SetEnabled(live);
}

// Inactive children are searched too, so the camera is found even if its object is switched off.
// Gives null when there is no bike or no camera of that name.
engine::GameObject* FindCockpitCamera() {
  engine::GameObject* bike = engine::GameObject::FindWithTag("Player");
  if (!bike) return nullptr;
  for (engine::Camera* camera : bike->GetComponentsInChildren<engine::Camera>(true)) {
    if (camera->gameObject()->name == kCockpitCameraName) return camera->gameObject();
  }
  return nullptr;
}

// The rider's helmet and chest would fill the cockpit camera's view; the arms and hands stay.
void ShowRiderBody(bool shown) {
  engine::GameObject* bike = engine::GameObject::FindWithTag("Player");
  if (!bike) return;
  for (auto* renderer : bike->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const std::string& name = renderer->gameObject()->name;
    if (name == kHelmetName || name == kTorsoName) renderer->SetEnabled(shown);
  }
}

}  // namespace

void ViewSwitcher::Start() {
  // The spawn point made the bike before any component started.
  cockpitCamera_ = FindCockpitCamera();
  if (!cockpitCamera_) engine::Log::Error("The ride's bike has no \"Cockpit Camera\"; only the chase view is offered");
  // The bike's own camera sees the level's sky, as the chase camera was given it.
  auto* eye = cockpitCamera_ ? cockpitCamera_->GetComponent<engine::Camera>() : nullptr;
  auto* chase = chaseCamera ? chaseCamera->GetComponent<engine::Camera>() : nullptr;
  // The look can be copied only when both cameras exist; otherwise the cockpit camera keeps its
  // own settings.
  if (eye && chase) {
    eye->clearFlags = chase->clearFlags;
    eye->backgroundColor = chase->backgroundColor;
    eye->skyTopColor = chase->skyTopColor;
    eye->skyBottomColor = chase->skyBottomColor;
    eye->farClipPlane = chase->farClipPlane;
  }
  const int stored = engine::PlayerPrefs::GetInt(kPrefKey, Chase);
  // Any stored number other than 1 starts the chase view.
  Show(stored == Cockpit ? Cockpit : Chase);
}

void ViewSwitcher::Show(View view) {
  // The fallback comes before anything is applied or saved, so without a cockpit camera Chase is
  // also what gets stored.
  if (view == Cockpit && !cockpitCamera_) view = Chase;
  view_ = view;
  // Both cameras are set on every call, even when the view is unchanged, because Start calls this
  // before the cameras are known to agree with view_.
  SetLive(cockpitCamera_.get(), view == Cockpit);
  SetLive(chaseCamera.get(), view == Chase);
  ShowRiderBody(view == Chase);
  engine::PlayerPrefs::SetInt(kPrefKey, view);
}

void ViewSwitcher::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) Toggle();
}

}  // namespace content
