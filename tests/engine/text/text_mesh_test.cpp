/*
 * Checks a text mesh through what it hands out: the mesh with its version number, the bounds and
 * the font atlas. The tests assign to the component's members and then read through mesh(),
 * bounds() or atlas(), so a rebuild shows up as a higher version rather than as an event. Between
 * them they pin down when a rebuild happens, how large the text becomes, which way its triangles
 * face, where the anchor puts the origin, and that a repacked atlas reaches the mesh.
 */
#include "engine/text/text_mesh.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "text_fixture.h"

namespace text_testing {
namespace {

using ui::TextAnchor;

class TextMeshTest : public TextTest {
 protected:
  TextMesh* Make(const std::string& text) {
    TextMesh* t = GameObject::Create("SpeedText")->AddComponent<TextMesh>();
    t->text = text;
    return t;
  }
};

struct Change {
  const char* name;
  std::function<void(TextMesh&)> apply;
};

TEST_F(TextMeshTest, RebuildsOnlyWhenSomethingChanged) {
  TextMesh* t = Make("88 KM ");
  // The tests compare versions with a reading taken earlier, so the number of builds needed to get
  // here does not matter.
  const uint64_t first = t->mesh()->version();
  world.Step(3);
  t->bounds();
  EXPECT_EQ(t->mesh()->version(), first) << "nothing changed";

  // The changes pile up on one mesh, so each entry has to differ from the value it finds. The
  // first turns "88 KM " into "89 KM "; repeating the old text would leave the version alone.
  const Change changes[] = {
      {"text", [](TextMesh& m) { m.text = "89 KM "; }},
      {"font size", [](TextMesh& m) { m.fontSize = 64; }},
      {"character size", [](TextMesh& m) { m.characterSize = 0.5f; }},
      {"anchor", [](TextMesh& m) { m.anchor = TextAnchor::MiddleCenter; }},
      {"alignment", [](TextMesh& m) { m.alignment = TextAlignment::Right; }},
      {"line spacing", [](TextMesh& m) { m.lineSpacing = 1.5f; }},
      {"colour", [](TextMesh& m) { m.color = Color(1, 0.5f, 0, 1); }},
      {"font", [](TextMesh& m) { m.font = Font::DefaultBold(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const uint64_t before = t->mesh()->version();
    c.apply(*t);
    // Exactly one step up means one rebuild per change. Asking for the atlas afterwards must not
    // cause a second one.
    EXPECT_EQ(t->mesh()->version(), before + 1);
    t->atlas();
    EXPECT_EQ(t->mesh()->version(), before + 1);
  }
  const uint64_t settled = t->mesh()->version();
  t->text = "89 KM ";  // the same value again
  EXPECT_EQ(t->mesh()->version(), settled);
  // The colour entry was applied several changes earlier, so finding it here shows that later
  // rebuilds keep it.
  EXPECT_EQ(t->mesh()->colors.front(), Color(1, 0.5f, 0, 1));
}

TEST_F(TextMeshTest, BoundsGrowWithTheTextAndFollowCharacterSize) {
  TextMesh* t = Make("");
  EXPECT_EQ(t->bounds().size, Vector3(0.0f));
  // Starting at zero makes the first round demand a positive width for "1"; after that each longer
  // string must beat the one before.
  float last = 0.0f;
  for (const char* text : {"1", "12", "123", "123 KM", "123 KM +"}) {
    t->text = text;
    EXPECT_GT(t->bounds().size.x, last) << text;
    EXPECT_EQ(t->bounds().size.z, 0.0f);
    last = t->bounds().size.x;
  }

  // Measured at character size 1 and used as the yardstick below: doubling the character size must
  // double the width to within 1%.
  const Vector3 size = t->bounds().size;
  t->characterSize = 2.0f;
  EXPECT_NEAR(t->bounds().size.x, 2 * size.x, 0.01f * size.x);
  t->characterSize = 1.0f;
  t->fontSize = 96;  // sharper, not larger
  EXPECT_NEAR(t->bounds().size.x, size.x, 0.03f * size.x);
  EXPECT_NEAR(t->bounds().size.y, size.y, 0.03f * size.y);
  EXPECT_GT(size.y, 0.6f);  // capitals are about 0.73 of the character size
  EXPECT_LT(size.y, 1.2f);
}

TEST_F(TextMeshTest, FacesMinusZAndReadsLeftToRight) {
  TextMesh* t = Make("AB");
  const Mesh& m = *t->mesh();
  // Two glyphs with four corners each make 8 vertices, so A owns 0 to 3 and B starts at 4. The
  // index reads below rely on this, which is why it is an ASSERT.
  ASSERT_EQ(m.positions.size(), 8u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // A negative z means the winding faces -z. For a = (0,0), b = (0,1), c = (1,1) the cross
    // product's z is 0 * 1 - 1 * 1 = -1.
    EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f) << "triangle " << i / 3;
  }
  for (const Vector3& n : m.normals) EXPECT_EQ(n, Vec3::back);
  EXPECT_LT(m.positions[0].x, m.positions[4].x) << "A before B along +x";
  // Texture rows run bottom to top, so a glyph's bottom corners take the lower v.
  EXPECT_LT(m.uvs[0].y, m.uvs[3].y);
  EXPECT_LT(m.positions[0].y, m.positions[3].y);
  ASSERT_TRUE(t->atlas());
  EXPECT_EQ(m.uvs[0], t->atlas()->GetGlyph(U'A').fill.uvMin);
}

struct AnchorCase {
  TextAnchor anchor;
  float side;    // where x = 0 falls across the text: 0 its left edge, 1 its right edge
  float height;  // and y = 0 upwards: 0 its bottom edge, 1 its top edge
};

TEST_F(TextMeshTest, AnchorPutsTheObjectsOriginOnTheText) {
  const AnchorCase cases[] = {
      {TextAnchor::UpperLeft, 0.0f, 1.0f},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerRight, 1.0f, 0.0f},
  };
  TextMesh* t = Make("Ágil");  // ink from the accent to the descender fills the line
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    t->anchor = c.anchor;
    const Bounds& b = t->bounds();
    // Turns the origin's place into a share of the text's size. A text 4 wide with its left edge
    // at -2 gives 2 / 4 = 0.5, the middle.
    EXPECT_NEAR(-b.min().x / b.size.x, c.side, 0.05f);
    EXPECT_NEAR(-b.min().y / b.size.y, c.height, 0.1f);
  }
}

TEST_F(TextMeshTest, RepackedAtlasRebuildsTheMeshWithFreshUvs) {
  TextMesh* t = Make("ab");
  // Set before the version and the atlas are read, so both readings belong to this size.
  t->fontSize = 53;
  const uint64_t built = t->mesh()->version();
  FontAtlas* atlas = t->atlas();
  const int area = atlas->width() * atlas->height();

  std::u32string many;
  // These 944 code points are there to outgrow the atlas. The ASSERT on its area stops the test if
  // they do not, because then nothing would have been repacked.
  for (char32_t c = 0x180; c <= 0x52F; ++c) many += c;
  atlas->Prepare(many);
  ASSERT_GT(atlas->width() * atlas->height(), area);

  // No member of the text changed since the last reading; the repacked atlas alone accounts for
  // this rebuild.
  EXPECT_EQ(t->mesh()->version(), built + 1);
  EXPECT_EQ(t->mesh()->uvs[0], atlas->GetGlyph(U'a').fill.uvMin);
}

}  // namespace
}  // namespace text_testing
