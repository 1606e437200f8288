#pragma once
// The operations framework's scenes: the two before the game, the login page and the two sample
// pages.
//
// "SampleScene" (the start scene, build index 0): the object "PluginManager" with the hub and
// every framework handler, its scene values taken from the deployment, over a plain splash with
// the game's name. The hub keeps the object for the whole run and starts the framework.
//
// "BaseScene" (build index 1): the launch-ad screen. Objects found by name: "MenuAdHandler"
// (the screen's handler), the house-ad panel "MenuAd" (inactive until shown) holding the picture
// button "MenuAdPicture" and the close button "MenuAdClose".
//
// "MenuScene" and "GameScene": the framework's sample menu and game pages, which exercise the
// framework without the game. "MenuScene" has the object "MenuPage" (Dummy_MenuPageHandler) with
// one button per call; "GameScene" has "GameManager" (Dummy_GameManagerHandler), its clock "Timer"
// and the popups "GameCompleted_UI", "GameFailed_UI" and "pausePage_UI".
//
// "Login": the login page, reached from the settings' "SIGN IN". Buttons "LoginGuest",
// "LoginFacebook" and "LoginTwitter" on the object "LoginSceneCalls"; a login that succeeds, or
// the guest, goes on to the hub's NextScene.

namespace content {

inline constexpr const char* kStartScene = "SampleScene";
inline constexpr const char* kBaseScene = "BaseScene";
inline constexpr const char* kSampleMenuScene = "MenuScene";
inline constexpr const char* kSampleGameScene = "GameScene";
inline constexpr const char* kLoginScene = "Login";

void RegisterStartScene(int buildIndex);
void RegisterBaseScene(int buildIndex);
void RegisterLoginScene(int buildIndex);
// Both sample pages, at `firstIndex` and the index after it.
void RegisterSamplePages(int firstIndex);

}  // namespace content
