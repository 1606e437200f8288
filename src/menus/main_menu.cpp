#include "menus/main_menu.h"

#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "menus/pref_keys.h"
#include "platform/store_launcher.h"

namespace menus {

namespace {

// The garage is laid out for this resolution.
constexpr int kGarageWidth = 1280;
constexpr int kGarageHeight = 720;

void SeedFirstRunDefaults(int startingScore) {
  keys::FirstRun.Set(true);
  keys::Aspect.Set(0);
  keys::Music.Set(true);
  keys::Level(0).Set(true);
  keys::DriveType(0).Set(true);
  keys::ThrottleMode.Set(1);
  keys::Vibrate.Set(true);
  keys::MusicVolume.Set(0.7f);
  keys::FXVolume.Set(0.7f);
  keys::SteerSpeed.Set(14.0f);
  keys::Bike(0).Set(true);
  keys::Coins.Set(engine::SaturatingAdd(keys::Coins.Get(), startingScore));
  engine::PlayerPrefs::Save();
}

}  // namespace

void MainMenu::Start() {
  // The ride's music must not play on in the garage.
  if (engine::GameObject* music = engine::GameObject::Find("LevelMusic(Clone)")) engine::Destroy(music);

  // The device's own screen size, captured once before the resolution changes.
  if (keys::NativeWidth.Get() == 0.0f || keys::NativeHeight.Get() == 0.0f) {
    keys::NativeWidth.Set(static_cast<float>(engine::Screen::width()));
    keys::NativeHeight.Set(static_cast<float>(engine::Screen::height()));
  }
  // The window mode stays the player's: on the desktop the render resolution is asked for, not the display.
  engine::Screen::SetResolution(kGarageWidth, kGarageHeight, engine::Screen::fullScreen());
  // The camera takes the shape of the picture it draws (the garage resolution, letterboxed in the
  // window), not the stored device size: a window that was not 16:9 at the first visit would
  // otherwise stretch the showroom for good.
  const engine::Resolution picture = engine::Screen::renderResolution().value_or(engine::Screen::currentResolution());
  if (engine::Camera* camera = engine::Camera::main(); camera && picture.width > 0 && picture.height > 0) {
    camera->SetAspect(static_cast<float>(picture.width) / static_cast<float>(picture.height));
  }

  if (!keys::FirstRun.IsOn()) SeedFirstRunDefaults(startingScore);
  if (totalCoins) totalCoins->text = std::to_string(keys::Coins.Get());
}

void MainMenu::SetTrue(engine::GameObject* target) {
  if (target) target->SetActive(true);
}

void MainMenu::SetFalse(engine::GameObject* target) {
  if (target) target->SetActive(false);
}

void MainMenu::ToggleObject(engine::GameObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

void MainMenu::LoadLevel(const std::string& name) { engine::SceneManager::LoadScene(name); }

void MainMenu::Exit() { engine::SceneManager::LoadSceneAsync("Menu"); }

void MainMenu::OpenAPP(const std::string& packageName) {
  platform::StoreLauncher::Open("market://details?id=" + packageName);
}

void MainMenu::OpenDeveloper(const std::string& packageName) {
  platform::StoreLauncher::Open("market://developer?id=" + packageName);
}

}  // namespace menus
