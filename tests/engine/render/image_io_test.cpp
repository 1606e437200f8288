// Pictures in and out, including the hostile ones a download could bring.

#include "engine/render/image_io.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "support/test_world.h"

using namespace engine;

namespace {

class Images : public ::testing::Test {
 protected:
  // A width x height picture whose pixel (x, y) encodes its own position, rows bottom to top.
  static std::vector<uint8_t> Pattern(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 200, 255});
      }
    }
    return rgba;
  }

  // The pattern as a JPEG. Upside down on purpose: the encoder takes rows top to bottom.
  static std::vector<uint8_t> Jpeg(int width, int height) {
    std::vector<uint8_t> jpeg;
    const auto pixels = Pattern(width, height);
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
          auto* out = static_cast<std::vector<uint8_t>*>(context);
          out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &jpeg, width, height, 4, pixels.data(), 100);
    return jpeg;
  }

  static void WriteAll(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  testing_support::TestWorld world;
};

TEST_F(Images, PngWrittenThenLoadedKeepsEveryPixelTheRightWayUp) {
  const auto file = world.dataDir() / "picture.png";
  const auto pixels = Pattern(5, 3);
  ASSERT_TRUE(WritePng(file, 5, 3, pixels));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  const auto texture = LoadImage(file);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 5);
  EXPECT_EQ(texture->height(), 3);
  EXPECT_EQ(texture->pixels(), pixels);
}

// Legal, if rare: an empty data chunk first. The decoder then copies nothing to a buffer it has not
// made yet, which the sanitizer builds must let pass.
TEST_F(Images, PngWithAnEmptyFirstDataChunkDecodes) {
  const auto file = world.dataDir() / "picture.png";
  const auto pixels = Pattern(3, 2);
  ASSERT_TRUE(WritePng(file, 3, 2, pixels));
  auto png = ReadAll(file);
  const uint8_t dataChunk[] = {'I', 'D', 'A', 'T'};
  const auto data = std::search(png.begin(), png.end(), std::begin(dataChunk), std::end(dataChunk));
  ASSERT_NE(data, png.end());
  // Length 0, the type, and the checksum of the type alone.
  const uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  png.insert(data - 4, std::begin(empty), std::end(empty));
  const auto texture = DecodeImage(png, "a download");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixels(), pixels);
}

TEST_F(Images, JpegFromMemoryDecodes) {
  const auto texture = DecodeImage(Jpeg(4, 4), "a download");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);
  // The encoder's first row (y = 0 of the pattern) is the picture's top row.
  EXPECT_NEAR(texture->pixels()[(3 * 4 + 0) * 4 + 1], 0, 12);
  EXPECT_NEAR(texture->pixels()[(0 * 4 + 0) * 4 + 1], 120, 12);
}

TEST_F(Images, HostileOrBrokenPicturesGiveNoTextureAndOneErrorLine) {
  // A real PNG too wide to accept: small on disk, far too large decoded.
  const auto wide = world.dataDir() / "wide.png";
  ASSERT_TRUE(WritePng(wide, 5000, 1, std::vector<uint8_t>(5000 * 4, 7)));
  // A file over the size cap (sparse, so nothing is really written).
  const auto huge = world.dataDir() / "huge.png";
  std::ofstream(huge).put('x');
  std::filesystem::resize_file(huge, kMaxImageFileBytes + 1);
  // A PNG cut off half-way.
  const auto good = world.dataDir() / "good.png";
  ASSERT_TRUE(WritePng(good, 64, 64, Pattern(64, 64)));
  auto bytes = ReadAll(good);
  bytes.resize(bytes.size() / 2);
  const auto cut = world.dataDir() / "cut.png";
  WriteAll(cut, bytes);
  // A PNG of a few hundred bytes whose data chunk claims to be 2 GiB long: the decoder made room for
  // all of it before reading.
  auto greedy = ReadAll(good);
  const uint8_t dataChunk[] = {'I', 'D', 'A', 'T'};
  const auto data = std::search(greedy.begin(), greedy.end(), std::begin(dataChunk), std::end(dataChunk));
  ASSERT_NE(data, greedy.end());
  std::copy_n(std::begin({0x7F, 0xFF, 0xFF, 0xF0}), 4, data - 4);
  const auto greedyPng = world.dataDir() / "greedy.png";
  WriteAll(greedyPng, greedy);
  // A JPEG whose first Huffman table counts 16 x 17 = 272 codes: there is room for 256, and the
  // decoder used before wrote the rest past its arrays.
  auto jpeg = Jpeg(8, 8);
  const uint8_t tablesMarker[] = {0xFF, 0xC4};
  const auto table = std::search(jpeg.begin(), jpeg.end(), std::begin(tablesMarker), std::end(tablesMarker));
  ASSERT_NE(table, jpeg.end());
  std::fill(table + 5, table + 21, 17);
  const auto overfull = world.dataDir() / "overfull.jpg";
  WriteAll(overfull, jpeg);
  // A scan that decodes its first component with tables 2, which no segment defines: the decoder
  // used before read whatever its memory held.
  auto undefined = Jpeg(8, 8);
  const uint8_t scanMarker[] = {0xFF, 0xDA};
  const auto scan = std::search(undefined.begin(), undefined.end(), std::begin(scanMarker), std::end(scanMarker));
  ASSERT_NE(scan, undefined.end());
  scan[6] = 0x22;
  const auto undefinedTables = world.dataDir() / "undefined_tables.jpg";
  WriteAll(undefinedTables, undefined);
  // A JPEG cut off half-way: no grey lower half.
  auto cutJpeg = Jpeg(16, 16);
  cutJpeg.resize(cutJpeg.size() * 3 / 4);
  const auto cutPicture = world.dataDir() / "cut.jpg";
  WriteAll(cutPicture, cutJpeg);
  const auto text = world.dataDir() / "notes.png";
  std::ofstream(text) << "this is not a picture";
  // Reading these never ended: a FIFO no one writes to, and an endless device behind a link.
  const auto fifo = world.dataDir() / "fifo.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto endless = world.dataDir() / "endless.png";
  std::filesystem::create_symlink("/dev/zero", endless);

  struct Case {
    std::filesystem::path file;
    const char* line;
  };
  const Case cases[] = {
      {wide, "5000 x 1 pixels is over the limit"},
      {huge, "bytes is over the limit"},
      {cut, "a chunk runs past the end of the file"},
      {greedyPng, "a chunk runs past the end of the file"},
      {text, "could not be read"},
      {overfull, "could not be read: Bogus Huffman table definition"},
      {undefinedTables, "could not be decoded: Huffman table 0x02 was not defined"},
      {cutPicture, "could not be decoded: Premature end of JPEG file"},
      {world.dataDir() / "missing.png", "could not be opened"},
      {fifo, "not a regular file"},
      {endless, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    world.ClearLogs();
    EXPECT_EQ(LoadImage(c.file), nullptr);
    const auto lines = world.logs();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(c.line), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(c.file.filename().string()), std::string::npos) << lines[0].text;
  }
}

TEST_F(Images, WritingRefusesPixelsThatDoNotFitTheSize) {
  EXPECT_FALSE(WritePng(world.dataDir() / "bad.png", 4, 4, std::vector<uint8_t>(10)));
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "bad.png"));
  EXPECT_TRUE(world.HasLog("wrong size", LogLevel::Error));
}

TEST_F(Images, TexturesRefuseBadSizesAndTrackTheAreaThatChanged) {
  EXPECT_EQ(Texture::Create(0, 4), nullptr);
  EXPECT_EQ(Texture::Create(Texture::kMaxSide + 1, 1), nullptr);
  EXPECT_EQ(Texture::Create(2, 2, std::vector<uint8_t>(15)), nullptr);

  auto atlas = Texture::Create(8, 8);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->pixels(), std::vector<uint8_t>(8 * 8 * 4, 0));
  ASSERT_TRUE(atlas->TakeChangedArea());  // the whole texture, before its first upload
  EXPECT_FALSE(atlas->TakeChangedArea());

  const std::vector<uint8_t> glyph(2 * 3 * 4, 255);
  ASSERT_TRUE(atlas->Update({1, 2, 2, 3}, glyph));
  ASSERT_TRUE(atlas->Update({5, 0, 2, 3}, glyph));
  const auto area = atlas->TakeChangedArea();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->x, 1);
  EXPECT_EQ(area->y, 0);
  EXPECT_EQ(area->width, 6);
  EXPECT_EQ(area->height, 5);
  EXPECT_EQ(atlas->pixels()[(2 * 8 + 1) * 4], 255);  // row 2, column 1
  EXPECT_EQ(atlas->pixels()[(2 * 8 + 3) * 4], 0);    // just right of the first glyph

  const auto before = atlas->pixels();
  EXPECT_FALSE(atlas->Update({7, 7, 2, 2}, std::vector<uint8_t>(16, 1)));  // leaves the texture
  EXPECT_FALSE(atlas->Update({0, 0, 2, 2}, std::vector<uint8_t>(3, 1)));   // wrong length
  EXPECT_EQ(atlas->pixels(), before);
  EXPECT_FALSE(atlas->TakeChangedArea());
}

}  // namespace
