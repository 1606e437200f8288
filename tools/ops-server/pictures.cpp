/*
 * Paints the house-ad posters in code and writes the missing ones to disk as JPEG files. A poster
 * is built from back to front on one canvas: sky, sun, skyline, ground, road, car, then the texts.
 * The order matters, because later layers hide what earlier ones leave below the horizon or under
 * their edges. The layers take their measures from one Layout, and the sky and skyline draw from
 * one random generator in turn.
 */
#include "ops-server/pictures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/atomic_file.h"
#include "ops-server/canvas.h"

namespace ops {
namespace {

// The path is fixed at compile time through HT_FONT_FILE, so a font kept elsewhere means a
// rebuild.
constexpr const char* kPosterFont = HT_FONT_FILE;

// A vertical run of colour stops, each at a fraction of the picture's height.
Paint Stops(float height, std::vector<std::pair<float, Rgba>> stops) {
  // The paint looks only at y, and owns its copy of the stops because it outlives this call. There
  // must be at least one stop, in ascending order; above the first and below the last the end
  // colours carry on.
  return [height, stops = std::move(stops)](float, float y) {
    const float t = y / height;
    if (t <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
      if (t <= stops[i].first) {
        const auto& [t0, c0] = stops[i - 1];
        const auto& [t1, c1] = stops[i];
        // With stops at 0 and 0.33, t = 0.25 gives f = 0.76, about three quarters of the way to
        // the second colour. Two stops at the same fraction can't divide by zero, since the
        // earlier one already catches that t.
        const float f = (t - t0) / (t1 - t0);
        return Rgba{c0.r + (c1.r - c0.r) * f, c0.g + (c1.g - c0.g) * f, c0.b + (c1.b - c0.b) * f,
                    c0.a + (c1.a - c0.a) * f};
      }
    }
    return stops.back().second;
  };
}

std::vector<Point> Quad(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The poster's measures, from the picture's size.
struct Layout {
  float w, h, s;  // s: one design unit, 1 px at a 744 px short side
  float horizon;
  bool portrait;
};

void DrawSky(Canvas& canvas, const Layout& l, std::mt19937& random) {
  canvas.Fill(Stops(l.h, {{0.0f, Hex(0x0b0626)},
                          {l.horizon / l.h * 0.55f, Hex(0x2d0b55)},
                          {l.horizon / l.h * 0.9f, Hex(0xc2336f)},
                          {l.horizon / l.h, Hex(0xff7a59)}}));
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < 140; ++i) {
    // Stars keep to the upper 60% of the sky, clear of the bright glow at the horizon.
    const Point star{unit(random) * l.w, unit(random) * l.horizon * 0.6f};
    canvas.FillCircle(star, (0.7f + unit(random) * 1.1f) * l.s, Solid(Hex(0xffffff, 0.25f + unit(random) * 0.6f)));
  }
}

void DrawSun(Canvas& canvas, const Layout& l) {
  const float radius = (l.portrait ? 0.3f : 0.22f) * std::min(l.w, l.h);
  // The disc reaches below the horizon: at 1200 x 744 the radius is 163.7, the centre at y = 405.5
  // and the horizon at 446.4. DrawGround later paints over the rest.
  const Point centre{l.w / 2, l.horizon - radius * (l.portrait ? 0.35f : 0.25f)};
  canvas.FillCircle({centre.x, centre.y}, radius * 1.25f, Solid(Hex(0xff5e8a, 0.12f)));
  canvas.FillCircle(centre, radius,
                    VerticalGradient(centre.y - radius, Hex(0xffe66b), centre.y + radius, Hex(0xff2f7d)));
  // Bands of sky across the sun's lower half, thicker towards the horizon.
  const Paint sky = Stops(l.h, {{l.horizon / l.h * 0.55f, Hex(0x2d0b55)},
                                {l.horizon / l.h * 0.9f, Hex(0xc2336f)},
                                {l.horizon / l.h, Hex(0xff7a59)}});
  // Bands start 0.12 of a radius below the centre and follow every 0.15. In landscape the horizon
  // is 0.25 of a radius below the centre, so only the first stays in view; in portrait, at 0.35,
  // the first two do. Their paint repeats DrawSky's lower three stops, so a change of sky colours
  // has to be made in both places.
  for (int band = 0; band < 6; ++band) {
    const float y = centre.y + radius * (0.12f + band * 0.15f);
    const float thickness = (2.0f + band * 2.2f) * l.s;
    canvas.FillPolygon(Quad(centre.x - radius - 2, y, centre.x + radius + 2, y + thickness), sky);
  }
}

void DrawSkyline(Canvas& canvas, const Layout& l, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0, 1);
  for (int layer = 0; layer < 2; ++layer) {
    // The paler far row goes first, so that the dark near row stands in front of it.
    const Rgba colour = layer == 0 ? Hex(0x3a1450) : Hex(0x170930);
    float x = -20 * l.s * unit(random);
    while (x < l.w) {
      const float width = (28 + unit(random) * 60) * l.s;
      // 1 in the middle of the picture, 0 at its sides. It shrinks the random part of the height
      // from 150 units at the sides to 60 in the middle, which keeps the buildings low in front of
      // the sun: far ones reach at most 210 units at the sides but 120 in the middle.
      const float centreness = 1 - std::fabs(x + width / 2 - l.w / 2) / (l.w / 2);
      const float height = (layer == 0 ? 60 : 30) * l.s + unit(random) * (150 - 90 * centreness) * l.s;
      const float top = l.horizon - height;
      canvas.FillPolygon(Quad(x, top, x + width, l.horizon + 1), Solid(colour));
      if (layer == 1) {
        // Windows are 4 by 6 units on a grid of 9 by 11; the loop limits stop early enough that
        // none crosses the right wall or the horizon.
        for (float wy = top + 8 * l.s; wy < l.horizon - 8 * l.s; wy += 11 * l.s) {
          for (float wx = x + 5 * l.s; wx < x + width - 8 * l.s; wx += 9 * l.s) {
            if (unit(random) < 0.22f) {
              const Rgba light = unit(random) < 0.7f ? Hex(0xffd36b, 0.85f) : Hex(0x6be6ff, 0.85f);
              canvas.FillPolygon(Quad(wx, wy, wx + 4 * l.s, wy + 6 * l.s), Solid(light));
            }
          }
        }
      }
      // A step is at least 28 units, so the row always reaches the right side; the gap to the next
      // building is up to 6 units.
      x += width + unit(random) * 6 * l.s;
    }
  }
}

void DrawGround(Canvas& canvas, const Layout& l) {
  canvas.FillPolygon(Quad(0, l.horizon, l.w, l.h), VerticalGradient(l.horizon, Hex(0x22083f), l.h, Hex(0x07020f)));
  const float depth = l.h - l.horizon;
  // The neon grid: rows closer together towards the horizon, rays from the vanishing point.
  for (int row = 1; row <= 12; ++row) {
    const float t = static_cast<float>(row) / 12;
    // Squaring t gives the perspective: at 1200 x 744, with a depth of 297.6, row 1 lies about 2
    // px below the horizon, row 6 at 74 px and row 12 at the bottom edge.
    const float y = l.horizon + depth * t * t;
    const float thickness = (0.6f + 2.2f * t) * l.s;
    canvas.FillPolygon(Quad(0, y, l.w, y + thickness), Solid(Hex(0xff3da8, 0.25f + 0.45f * t)));
  }
  // Rays end 0.12 of the width apart on the bottom edge. The outer ones aim far outside the
  // picture (ray 14 at 2.18 widths), because they are what fills the ground beside the road near
  // the horizon.
  for (int ray = -14; ray <= 14; ++ray) {
    const float bottomX = l.w / 2 + ray * l.w * 0.12f;
    const float half = 1.4f * l.s;
    canvas.FillPolygon(
        {{l.w / 2 - 0.2f, l.horizon}, {l.w / 2 + 0.2f, l.horizon}, {bottomX + half, l.h}, {bottomX - half, l.h}},
        VerticalGradient(l.horizon, Hex(0xff3da8, 0.05f), l.h, Hex(0xff3da8, 0.6f)));
  }
}

void DrawRoad(Canvas& canvas, const Layout& l) {
  const float depth = l.h - l.horizon;
  // In portrait the road is 1.5 picture widths across at the bottom, so its edges leave through
  // the sides.
  const float halfBottom = (l.portrait ? 0.75f : 0.45f) * l.w;
  const float halfTop = 0.012f * l.w;
  // x of a fraction `f` (-1 left edge, 1 right edge) of the road at height y.
  const auto across = [&](float f, float y) {
    // Linear in y, so shapes built from it keep straight edges that meet the road's perspective.
    // At 1200 x 744 the right edge runs from x = 614.4 at the horizon to 1140 at the bottom.
    const float t = (y - l.horizon) / depth;
    return l.w / 2 + f * (halfTop + (halfBottom - halfTop) * t);
  };
  canvas.FillPolygon({{across(-1, l.horizon), l.horizon},
                      {across(1, l.horizon), l.horizon},
                      {across(1, l.h), l.h},
                      {across(-1, l.h), l.h}},
                     VerticalGradient(l.horizon, Hex(0x3a2f5c), l.h, Hex(0x1c1631)));
  for (const float edge : {-1.0f, 1.0f}) {
    const float inner = edge * 0.96f;
    canvas.FillPolygon({{across(inner, l.horizon), l.horizon},
                        {across(edge, l.horizon), l.horizon},
                        {across(edge, l.h), l.h},
                        {across(inner, l.h), l.h}},
                       VerticalGradient(l.horizon, Hex(0x3ef2ff, 0.4f), l.h, Hex(0x3ef2ff)));
  }
  // Lane dashes, shortening with distance.
  for (const float lane : {-1.0f / 3, 1.0f / 3}) {
    for (int dash = 0; dash < 14; ++dash) {
      // Each dash fills 55% of its step before squaring, so dashes and gaps shrink together. Of
      // 14, the last runs from t = 0.862 to 0.937, the first only from 0 to 0.0015.
      const float t0 = std::pow((dash + 0.0f) / 14, 2.0f), t1 = std::pow((dash + 0.55f) / 14, 2.0f);
      const float y0 = l.horizon + depth * t0, y1 = l.horizon + depth * t1;
      const float half0 = 0.018f, half1 = 0.018f;
      canvas.FillPolygon({{across(lane - half0, y0), y0},
                          {across(lane + half0, y0), y0},
                          {across(lane + half1, y1), y1},
                          {across(lane - half1, y1), y1}},
                         Solid(Hex(0xf4f0ff, 0.85f)));
    }
  }
}

// The advertised game's car, seen from behind.
void DrawCar(Canvas& canvas, const Layout& l) {
  const float width = (l.portrait ? 0.6f : 0.3f) * l.w;
  const float cx = l.w / 2;
  const float bottom = l.h - (l.portrait ? 0.2f : 0.07f) * l.h;
  // The body is 100 units wide, and heights count upwards from `bottom`, where the wheels stand.
  // Parts are painted so that each hides the last one's rough edge: the body covers the tops of
  // the tyres and the foot of the cabin.
  const float u = width / 100;  // car units
  canvas.FillRoundedRect(cx - 56 * u, bottom - 6 * u, cx + 56 * u, bottom + 5 * u, 5 * u, Solid(Hex(0x000000, 0.55f)));
  for (const float side : {-1.0f, 1.0f}) {
    const float x = cx + side * 38 * u;
    canvas.FillRoundedRect(x - 10 * u, bottom - 14 * u, x + 10 * u, bottom + 1 * u, 3 * u, Solid(Hex(0x0a0610)));
  }
  // Cabin and rear window.
  canvas.FillPolygon({{cx - 30 * u, bottom - 50 * u},
                      {cx + 30 * u, bottom - 50 * u},
                      {cx + 40 * u, bottom - 30 * u},
                      {cx - 40 * u, bottom - 30 * u}},
                     Solid(Hex(0x2a1640)));
  canvas.FillPolygon({{cx - 26 * u, bottom - 47 * u},
                      {cx + 26 * u, bottom - 47 * u},
                      {cx + 34 * u, bottom - 33 * u},
                      {cx - 34 * u, bottom - 33 * u}},
                     VerticalGradient(bottom - 47 * u, Hex(0x8cf0ff, 0.75f), bottom - 33 * u, Hex(0x3a6bd0, 0.75f)));
  // Body, spoiler, lights and plate.
  canvas.FillRoundedRect(cx - 50 * u, bottom - 33 * u, cx + 50 * u, bottom - 8 * u, 7 * u,
                         VerticalGradient(bottom - 33 * u, Hex(0xff4f7b), bottom - 8 * u, Hex(0x9c0f3c)));
  canvas.FillRoundedRect(cx - 52 * u, bottom - 38 * u, cx + 52 * u, bottom - 34 * u, 2 * u, Solid(Hex(0x1a0b26)));
  for (const float side : {-1.0f, 1.0f}) {
    const float x = cx + side * 36 * u;
    // A wider, faint glow lies under each lamp.
    canvas.FillRoundedRect(x - 14 * u, bottom - 31 * u, x + 14 * u, bottom - 18 * u, 6 * u, Solid(Hex(0xff5a3a, 0.3f)));
    canvas.FillRoundedRect(x - 11 * u, bottom - 28 * u, x + 11 * u, bottom - 21 * u, 3 * u,
                           VerticalGradient(bottom - 28 * u, Hex(0xffd0a0), bottom - 21 * u, Hex(0xff2a2a)));
  }
  canvas.FillRoundedRect(cx - 12 * u, bottom - 19 * u, cx + 12 * u, bottom - 11 * u, 1.5f * u, Solid(Hex(0xf2eefc)));
  canvas.FillRoundedRect(cx - 48 * u, bottom - 10 * u, cx + 48 * u, bottom - 7 * u, 1.5f * u, Solid(Hex(0x14081e)));
}

void DrawCentred(Canvas& canvas, const Typeface& face, std::string_view text, float centreX, float baseline, float size,
                 const Paint& paint) {
  // `baseline` is the y the letters stand on; only x is centred.
  canvas.DrawText(face, text, centreX - face.Measure(text, size) / 2, baseline, size, paint);
}

void DrawTexts(Canvas& canvas, const Layout& l, const Typeface& face) {
  const float titleSize = (l.portrait ? 118 : 132) * l.s;
  const float titleBaseline = (l.portrait ? 0.15f : 0.245f) * l.h;
  const float cx = l.w / 2;
  DrawCentred(canvas, face, "QUORVEX GAMES PRESENTS", cx, titleBaseline - titleSize * 0.95f, 22 * l.s,
              Solid(Hex(0xd9c8ff, 0.85f)));
  // Three passes make the title: a pink copy down and right, a cyan one up and left, and the light
  // face last, on top of both.
  DrawCentred(canvas, face, "CITY DRIFT", cx + 6 * l.s, titleBaseline + 6 * l.s, titleSize, Solid(Hex(0xff2e93, 0.9f)));
  DrawCentred(canvas, face, "CITY DRIFT", cx - 3 * l.s, titleBaseline - 3 * l.s, titleSize, Solid(Hex(0x3ef2ff, 0.7f)));
  DrawCentred(canvas, face, "CITY DRIFT", cx, titleBaseline, titleSize,
              VerticalGradient(titleBaseline - titleSize * 0.75f, Hex(0xffffff), titleBaseline, Hex(0xffe9a8)));
  DrawCentred(canvas, face, "STREET RACING AFTER DARK", cx, titleBaseline + 48 * l.s, 34 * l.s, Solid(Hex(0xbff6ff)));

  const float buttonW = 280 * l.s, buttonH = 76 * l.s;
  // Portrait centres the button below the car; landscape puts it in the bottom right corner with a
  // margin of 44 units, which at 1200 x 744 is x = 876, y = 624.
  const float bx = l.portrait ? cx - buttonW / 2 : l.w - 44 * l.s - buttonW;
  const float by = l.portrait ? l.h - 0.1f * l.h - buttonH / 2 : l.h - 44 * l.s - buttonH;
  canvas.FillRoundedRect(bx + 4 * l.s, by + 6 * l.s, bx + buttonW + 4 * l.s, by + buttonH + 6 * l.s, buttonH / 2,
                         Solid(Hex(0x000000, 0.45f)));
  canvas.FillRoundedRect(bx, by, bx + buttonW, by + buttonH, buttonH / 2,
                         VerticalGradient(by, Hex(0xffe14d), by + buttonH, Hex(0xff8a1a)));
  DrawCentred(canvas, face, "PLAY FREE", bx + buttonW / 2, by + buttonH * 0.66f, 38 * l.s, Solid(Hex(0x2a0d3a)));
}

}  // namespace

std::string DrawHouseAdPoster(int width, int height, const Typeface* face) {
  Canvas canvas(width, height);
  const bool portrait = height > width;
  // 1200 x 744 gives s = 1 and a horizon at 446.4; 676 x 1200 gives s = 0.909 and a horizon at
  // 672. A square picture counts as landscape.
  const Layout layout{static_cast<float>(width), static_cast<float>(height),
                      static_cast<float>(std::min(width, height)) / 744.0f, height * (portrait ? 0.56f : 0.6f),
                      portrait};
  // DrawSky and DrawSkyline share this sequence, so one more or one fewer random draw for the
  // stars changes the buildings too.
  std::mt19937 random(20260318);  // the same poster on every server
  DrawSky(canvas, layout, random);
  DrawSun(canvas, layout);
  DrawSkyline(canvas, layout, random);
  DrawGround(canvas, layout);
  DrawRoad(canvas, layout);
  DrawCar(canvas, layout);
  if (face) DrawTexts(canvas, layout, *face);
  return canvas.Jpeg(90);
}

bool EnsurePictures(const std::filesystem::path& folder, const std::function<void(const std::string&)>& log,
                    std::string& error) {
  std::optional<Typeface> face;
  struct Picture {
    const char* name;
    int width, height;
  };
  for (const Picture& picture : {Picture{kLandscapePicture, 1200, 744}, Picture{kPortraitPicture, 676, 1200}}) {
    const std::filesystem::path file = folder / (std::string(picture.name) + ".jpg");
    std::error_code ignored;
    // A file already there is kept, whatever it shows, so a changed design appears only after the
    // old file is deleted. If the check itself fails, the picture counts as missing and the write
    // below reports the trouble.
    if (std::filesystem::exists(file, ignored)) continue;
    // The font is loaded only once a picture turns out to be missing.
    if (!face) {
      face = Typeface::Load(kPosterFont);
      if (!face)
        log(std::string("pictures: no font at ") + kPosterFont + "; the posters are drawn without their texts");
    }
    const std::string jpeg = DrawHouseAdPoster(picture.width, picture.height, face ? &*face : nullptr);
    // A failure ends the loop, but a picture written before it stays and is skipped on the next
    // start.
    if (!engine::WriteFileAtomically(file, jpeg, &error)) return false;
  }
  return true;
}

}  // namespace ops
