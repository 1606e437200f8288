/*
 * Builds a bike and rider out of boxes, cylinders and a sphere, sized by the bike's tuning.
 * BuildBoxParts works out the key points once in Geometry, in the bike's own coordinates, and the
 * mesh functions shift them into the space of the object they hang from. Whatever has to move
 * separately gets its own object, and the rest is merged into one mesh per object. The transforms
 * that other code drives are handed back in BikeParts.
 */
#include "content/box_bike.h"

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Place;
using engine::Transform;
using engine::Vector3;

namespace {

// Where the road is, in the bike's own coordinates.
constexpr float kGround = -kBikeRideHeight;

// Colours that stay the same on every bike; paint, trim and suit come from the tuning.
const Color kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const Color kChrome{0.72f, 0.73f, 0.76f, 1.0f};
const Color kEngineGrey{0.25f, 0.26f, 0.28f, 1.0f};
const Color kSkin{0.86f, 0.68f, 0.55f, 1.0f};
const Color kVisor{0.08f, 0.10f, 0.14f, 1.0f};
const Color kLampWhite{1.0f, 0.96f, 0.80f, 1.0f};
const Color kLampRed{0.85f, 0.05f, 0.05f, 1.0f};

// "#c0392b" becomes 192, 57 and 43 over 255, about (0.75, 0.22, 0.17). A bad colour costs one
// error line and a grey part, never the bike.
Color ParseColor(const std::string& hex, const std::string& bike) {
  if (hex.size() == 7 && hex[0] == '#') {
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "#12345g" ends one short of
    // the seventh character and falls through to grey.
    if (end == hex.c_str() + 7) {
      return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
    }
  }
  engine::Log::Error("Bike \"" + bike + "\": colour \"" + hex + "\" is not #rrggbb; painting it grey");
  return Color(0.5f, 0.5f, 0.5f, 1.0f);
}

// Adds a new renderer on each call, so everything an object shows must be gathered in one
// MeshBuilder first.
void Show(GameObject* go, const MeshBuilder& mesh) {
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh.Build();
}

// A box stretched from a to b (arms, legs, fork legs).
void Limb(MeshBuilder& b, const Vector3& from, const Vector3& to, float thickness, const Color& color) {
  const Vector3 along = to - from;
  const float length = glm::length(along);
  // Coinciding ends have no direction, and the division below would give not-a-number.
  if (length <= 0.0f) return;
  const Vector3 euler = engine::ToEuler(engine::LookRotation(along / length));
  // The box is long in z, so the look rotation lays it along the limb, centred on the midpoint.
  b.AddBox({thickness, thickness, length}, Place((from + to) * 0.5f, euler), color);
}

// The bike's measurements in the bike's own coordinates; Lift-relative points subtract liftOrigin.
struct Geometry {
  float r, wheelBase;
  Vector3 rearAxle, frontAxle, liftOrigin, hip, barCentre, head;

  // Heights in the tuning are measured from the road, hence kGround in each y; z runs forward from
  // the middle of the wheelbase. With wheelRadius 0.31 and wheelBase 1.38 the rear axle is at y
  // -0.12, z -0.69.
  explicit Geometry(const BikeTuning& t)
      : r(t.wheelRadius),
        wheelBase(t.wheelBase),
        rearAxle(0.0f, kGround + t.wheelRadius, -t.wheelBase * 0.5f),
        frontAxle(0.0f, kGround + t.wheelRadius, t.wheelBase * 0.5f),
        liftOrigin(0.0f, kGround, -t.wheelBase * 0.5f),
        hip(0.0f, kGround + t.seatHeight, -t.wheelBase * 0.17f),
        barCentre(0.0f, kGround + t.handlebarHeight, t.wheelBase * 0.5f - 0.28f),
        head(0.0f, kGround + t.seatHeight + 0.74f, -t.wheelBase * 0.17f + 0.30f) {}

  // A plain subtraction is enough because Lift is built unturned. The rear axle comes out at (0,
  // r, 0), straight above the pivot.
  Vector3 InLift(const Vector3& p) const { return p - liftOrigin; }
};

// Merges all the bodywork that never moves against Lift into one mesh. Points are written in the
// bike's coordinates and passed through L; a point left out of L would land too far back and too
// low by liftOrigin.
MeshBuilder FrameMesh(const BikeTuning& t, const Geometry& g, const Color& paint, const Color& trim) {
  MeshBuilder b;
  auto L = [&](const Vector3& p) { return g.InLift(p); };
  const float tankTop = kGround + t.seatHeight + 0.08f;
  // Hangs off the bar centre, so handlebarHeight moves the fork tops, cowl, screen and headlight
  // together with the bars.
  const Vector3 steeringHead(0.0f, g.barCentre.y - 0.12f, g.barCentre.z - 0.05f);

  // Engine block and frame rails.
  b.AddBox({0.32f, 0.34f, 0.55f}, Place(L({0.0f, kGround + g.r + 0.12f, 0.02f})), kEngineGrey);
  Limb(b, L(g.rearAxle + Vector3(0.0f, 0.05f, 0.0f)), L({0.0f, tankTop - 0.12f, -0.1f}), 0.07f, trim);
  Limb(b, L({0.0f, kGround + g.r + 0.2f, 0.2f}), L(steeringHead), 0.08f, trim);
  // Tank, seat and tail.
  const float tankFront = g.hip.z + 0.22f + t.tankLength;
  b.AddBox({0.36f, 0.22f, t.tankLength},
           Place(L({0.0f, tankTop - 0.08f, (g.hip.z + 0.22f + tankFront) * 0.5f}), {-6.0f, 0.0f, 0.0f}), paint);
  b.AddBox({0.28f, 0.08f, 0.5f}, Place(L({0.0f, g.hip.y - 0.04f, g.hip.z - 0.05f})), trim);
  b.AddBox({0.24f, 0.14f, 0.36f}, Place(L({0.0f, g.hip.y + 0.02f, g.hip.z - 0.42f}), {12.0f, 0.0f, 0.0f}), paint);
  b.AddBox({0.16f, 0.06f, 0.04f}, Place(L({0.0f, g.hip.y - 0.02f, g.hip.z - 0.61f})), kLampRed);
  // Swing arm and exhaust.
  Limb(b, L(g.rearAxle), L({0.0f, kGround + g.r + 0.1f, -0.05f}), 0.08f, kChrome);
  Limb(b, L({0.2f, kGround + g.r + 0.0f, 0.15f}), L({0.22f, kGround + g.r + 0.15f, g.rearAxle.z - 0.1f}), 0.1f,
       kChrome);
  // Front fork, from the axle up to the steering head.
  for (float side : {-0.1f, 0.1f}) {
    Limb(b, L(g.frontAxle + Vector3(side, 0.0f, 0.0f)), L(steeringHead + Vector3(side, 0.0f, 0.0f)), 0.05f, kChrome);
  }
  // Mudguard over the front tyre.
  b.AddBox({0.14f, 0.04f, g.r * 1.4f}, Place(L(g.frontAxle + Vector3(0.0f, g.r + 0.06f, 0.0f))), paint);

  // The fairing levels add up: 2 gets this cowl and screen as well as the side panels below.
  if (t.fairing >= 1) {
    // Cowl round the headlight, with a dark screen above it.
    b.AddBox({0.46f, 0.34f, 0.3f}, Place(L(steeringHead + Vector3(0.0f, -0.02f, 0.2f)), {-15.0f, 0.0f, 0.0f}), paint);
    b.AddBox({0.38f, 0.22f, 0.03f}, Place(L(steeringHead + Vector3(0.0f, 0.22f, 0.22f)), {-35.0f, 0.0f, 0.0f}), kVisor);
  }
  if (t.fairing >= 2) {
    // Side panels down over the engine.
    for (float side : {-0.19f, 0.19f}) {
      b.AddBox({0.03f, 0.36f, 0.7f}, Place(L({side, kGround + g.r + 0.2f, 0.12f})), paint);
    }
  }
  // The cowl is centred 0.2 ahead of the steering head and 0.3 deep, so its nose is near 0.35. The
  // lamp moves out to 0.36 to show through it; without a cowl it sits back at 0.12.
  b.AddBox({0.14f, 0.1f, 0.04f}, Place(L(steeringHead + Vector3(0.0f, -0.02f, t.fairing >= 1 ? 0.36f : 0.12f))),
           kLampWhite);
  return b;
}

MeshBuilder RiderMesh(const Geometry& g, const Color& suit) {
  // Built about the hip, so the crash clip can throw the rider as one piece.
  MeshBuilder b;
  const Vector3 shoulder(0.0f, 0.55f, 0.2f);
  b.AddBox({0.34f, 0.16f, 0.3f}, Place({0.0f, 0.06f, 0.0f}), suit);
  Limb(b, {0.0f, 0.08f, 0.02f}, shoulder, 0.34f, suit);
  // From the hip to the bar centre, so the arms reach the bars whatever the seat and handlebar
  // heights.
  const Vector3 grip = g.barCentre - g.hip;
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 knee(side * 0.2f, 0.02f, 0.4f);
    // kGround cancels against the one in hip.y, leaving r + 0.05 - seatHeight: for 0.31 and 0.82
    // the foot is 0.46 below the hip.
    const Vector3 peg(side * 0.2f, kGround + g.r + 0.05f - g.hip.y, 0.12f);
    Limb(b, {side * 0.12f, 0.04f, 0.0f}, knee, 0.14f, suit);
    Limb(b, knee, peg, 0.12f, suit);
    // The arms end 0.3 to each side, where BuildBoxCockpit puts the hands. Change both together.
    // The arms belong to the rider's mesh and do not turn with the bar; the hands do.
    Limb(b, shoulder + Vector3(side * 0.2f, 0.0f, 0.0f), grip + Vector3(side * 0.3f, 0.0f, -0.03f), 0.1f, suit);
  }
  return b;
}

// Builds the handlebar and all that turns with it, as nested objects so that each moving piece has
// its own pivot. Fills only the handlebar, rightHand, needle and speedText fields of parts.
void BuildBoxCockpit(const Geometry& g, Transform* lift, const Color& paint, const Color& suit, BikeParts& parts) {
  GameObject* bar = ChildAt("Handlebar", lift, g.InLift(g.barCentre));
  MeshBuilder barMesh;
  // The quarter turn about z lays the cylinder across the bike, reaching 0.31 to each side.
  barMesh.AddCylinder(0.022f, 0.62f, 8, Place(engine::Vec3::zero, {0.0f, 0.0f, 90.0f}), kChrome);
  barMesh.AddBox({0.1f, 0.08f, 0.08f}, Place({0.0f, -0.04f, 0.0f}), kEngineGrey);
  // The left hand holds its grip still.
  barMesh.AddBox({0.09f, 0.07f, 0.09f}, Place({-0.3f, 0.0f, 0.0f}), suit);
  Show(bar, barMesh);

  GameObject* handObject = ChildAt("RightHand", bar->transform(), {0.3f, 0.0f, 0.0f});
  // Hand and grip share this one mesh, so twisting Grip turns the fingers with it. RightHand
  // itself shows nothing and only holds the place on the bar.
  GameObject* grip = ChildAt("Grip", handObject->transform());
  MeshBuilder handMesh;
  handMesh.AddCylinder(0.028f, 0.12f, 8, Place(engine::Vec3::zero, {0.0f, 0.0f, 90.0f}), kTyre);
  handMesh.AddBox({0.09f, 0.07f, 0.09f}, Place({0.0f, 0.02f, -0.01f}), suit);
  // A knuckle ridge, so the twist shows from the saddle.
  handMesh.AddBox({0.08f, 0.02f, 0.03f}, Place({0.0f, 0.06f, -0.04f}), kSkin);
  Show(grip, handMesh);

  GameObject* dash = ChildAt("Dash", bar->transform(), {0.0f, 0.09f, 0.06f});
  MeshBuilder dial;
  dial.AddCylinder(0.085f, 0.03f, 16, Place(engine::Vec3::zero, {kBikeDialTilt - 90.0f, 0.0f, 0.0f}), kTyre);
  // The rider looks along +z, so a smaller z is nearer the eye: the pale face sits in front of the
  // dark casing, and the needle at -0.02 in front of the face.
  dial.AddCylinder(0.075f, 0.005f, 16, Place({0.0f, 0.0f, -0.016f}, {kBikeDialTilt - 90.0f, 0.0f, 0.0f}),
                   Color(0.92f, 0.92f, 0.9f, 1.0f));
  // The speed readout sits on a plate above the dial: below it, the bar would hide it from the saddle.
  dial.AddBox({0.2f, 0.05f, 0.05f}, Place({0.0f, 0.115f, 0.03f}, {kBikeDialTilt, 0.0f, 0.0f}), paint);
  Show(dash, dial);

  GameObject* needleObject = ChildAt("Needle", dash->transform(), {0.0f, 0.0f, -0.02f});
  GameObject* needleShape = ChildAt("NeedleShape", needleObject->transform());
  // At rest the needle points to eight o'clock and turns clockwise as the rider sees it.
  MeshBuilder needleMesh;
  // Spans x from about -0.06 to 0.005, so the needle turns about its right end and not its middle.
  needleMesh.AddBox({0.065f, 0.007f, 0.004f}, Place({-0.028f, 0.0f, -0.004f}), kLampRed);
  Show(needleShape, needleMesh);
  // Unturned, the needle points to nine o'clock; 30 degrees bring it to eight. The angle is set on
  // the shape, so Needle's own rotation is still zero at rest.
  needleShape->transform()->SetLocalRotation(engine::Euler(0.0f, 0.0f, 30.0f));

  parts.handlebar = bar->transform();
  parts.rightHand = handObject->transform();
  parts.needle = needleObject->transform();
  // Level with the plate but at z 0, just in front of its tilted face; further forward the plate
  // would cover the text.
  parts.speedText = ChildAt("SpeedText", dash->transform(), {0.0f, 0.115f, 0.0f})->transform();
}

}  // namespace

// The position is in the parent's space, which is why callers subtract the parent's origin first.
GameObject* ChildAt(const std::string& name, Transform* parent, const Vector3& at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  return go;
}

// Lift comes first because the frame, wheels, rider and handlebar are all placed relative to it.
// The torso field stays null, since the rider's body is a single mesh.
BikeParts BuildBoxParts(const BikeTuning& t, Transform* carBody) {
  const Geometry g(t);
  const Color paint = ParseColor(t.primaryColor, t.name);
  const Color trim = ParseColor(t.secondaryColor, t.name);
  const Color suit = ParseColor(t.riderColor, t.name);
  BikeParts parts;
  // On the road below the rear axle: pitching Lift raises the front while the rear tyre's contact
  // stays put.
  GameObject* lift = ChildAt("Lift", carBody, g.liftOrigin);
  parts.lift = lift->transform();

  Show(ChildAt("Frame", lift->transform()), FrameMesh(t, g, paint, trim));
  MeshBuilder wheel;
  // The quarter turn is baked into the mesh, not set on the wheel objects, so those start unturned
  // with their axle along x. Both wheels are built from this one description.
  wheel.AddWheel(g.r, 0.16f, Place(engine::Vec3::zero, {0.0f, 0.0f, 90.0f}), kTyre, kChrome, 18);
  GameObject* rearWheel = ChildAt("RearWheel", lift->transform(), g.InLift(g.rearAxle));
  GameObject* frontWheel = ChildAt("FrontWheel", lift->transform(), g.InLift(g.frontAxle));
  Show(rearWheel, wheel);
  Show(frontWheel, wheel);
  parts.rearWheel = rearWheel->transform();
  parts.frontWheel = frontWheel->transform();

  GameObject* rider = ChildAt("Rider", lift->transform(), g.InLift(g.hip));
  Show(rider, RiderMesh(g, suit));
  parts.rider = rider->transform();
  MeshBuilder helmet;
  helmet.AddSphere(0.15f, 6, 10, Place(engine::Vec3::zero), paint);
  helmet.AddBox({0.2f, 0.08f, 0.05f}, Place({0.0f, 0.0f, 0.13f}), kVisor);
  Show(ChildAt(kHelmetName, rider->transform(), g.head - g.hip), helmet);
  BuildBoxCockpit(g, lift->transform(), paint, suit, parts);

  // Both points stay in the bike's coordinates, unlike the parts above, so they must not go
  // through InLift. With wheelRadius 0.31 the centre of mass is at y 0.03; with seatHeight 0.82
  // the eye is at y 1.17.
  parts.com = {0.0f, kGround + g.r + 0.15f, 0.0f};
  parts.eye = g.head + Vector3(0.0f, 0.04f, -0.04f);
  return parts;
}

}  // namespace content
