/*
 * Turns a loaded model into the bike's part tree, or refuses it before anything is built.
 * BuildModelParts first checks the required names against the model's node list, then instantiates
 * the Lift subtree under carBody and looks the parts up among the new objects. The centre of mass
 * and the eye are read from the model as plain positions.
 */
#include "content/bike_model.h"

#include <array>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/model/model_loader.h"

namespace content {

namespace {

// The parts that move with the bike's body; the markers stand on their own in the bike's space.
constexpr std::array kBodyNodes = {"Frame", "RearWheel", "FrontWheel", "Handlebar", "RightHand", "Grip",
                                   "Dash",  "Needle",    "SpeedText",  "Rider",     "Helmet"};
constexpr std::array kMarkers = {"COM", "CameraPivot"};

// Climbs the parent indices until they turn negative at a root. A node counts as being under
// itself.
bool Under(const engine::Model& model, int node, int ancestor) {
  for (int i = node; i >= 0; i = model.nodes[static_cast<size_t>(i)].parent) {
    if (i == ancestor) return true;
  }
  return false;
}

// Depth first, starting with root itself; with duplicate names the first one met wins.
engine::Transform* Named(engine::Transform* root, const std::string& name) {
  if (root->gameObject()->name == name) return root;
  for (engine::Transform* child : root->children()) {
    if (engine::Transform* found = Named(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

bool BuildModelParts(const std::filesystem::path& file, const BikeTuning& tuning, engine::Transform* carBody,
                     BikeParts& parts) {
  const std::shared_ptr<const engine::Model> model = engine::CachedModel(file);
  if (!model) return false;
  auto refuse = [&](const std::string& why) {
    engine::Log::Error("Bike \"" + tuning.name + "\": model " + file.string() + " " + why +
                       "; building the bike from primitives");
    return false;
  };
  const int lift = model->Find("Lift");
  if (lift < 0) return refuse("has no \"Lift\"");
  for (const char* name : kBodyNodes) {
    const int node = model->Find(name);
    if (node < 0) return refuse(std::string("has no \"") + name + "\"");
    // Only Lift's subtree is instantiated, so a part outside it would pass the name check and then
    // come back null from Named.
    if (!Under(*model, node, lift)) return refuse(std::string("keeps \"") + name + "\" outside \"Lift\"");
  }
  for (const char* name : kMarkers) {
    if (model->Find(name) < 0) return refuse(std::string("has no \"") + name + "\"");
  }
  engine::Transform* body = model->Instantiate(lift, carBody)->transform();
  parts.lift = body;
  parts.rearWheel = Named(body, "RearWheel");
  parts.frontWheel = Named(body, "FrontWheel");
  parts.handlebar = Named(body, "Handlebar");
  parts.rightHand = Named(body, "RightHand");
  parts.needle = Named(body, "Needle");
  parts.speedText = Named(body, "SpeedText");
  parts.rider = Named(body, "Rider");
  // Torso is not among the required names, so this may be null.
  parts.torso = Named(body, kTorsoName);
  // Column 3 of the matrix is the translation. The marker loop has already ruled out a negative
  // index here.
  parts.com = engine::Vector3(model->ModelSpace(model->Find("COM"))[3]);
  parts.eye = engine::Vector3(model->ModelSpace(model->Find("CameraPivot"))[3]);
  return true;
}

}  // namespace content
