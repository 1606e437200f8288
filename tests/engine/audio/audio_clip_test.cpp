// Clips from sample buffers and from WAV images, good and bad: a damaged or hostile image gives no
// clip and exactly one error line.

#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;
using Bytes = std::vector<std::uint8_t>;

namespace {

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a shorter name must be padded, as in "fmt
// ".
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
// Overwrites four bytes in place. The caller must make sure that they exist, since nothing checks
// the range.
void Set32(Bytes& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets in the image Wav() builds.
constexpr size_t kRiffSize = 4;
// The RIFF header takes 12 bytes and the format tag 4. The format fields themselves start at 20.
constexpr size_t kFmtSize = 16;
constexpr size_t kByteRate = 28;
constexpr size_t kBlockAlign = 32;
constexpr size_t kBits = 34;
// Holds only when Wav() gets no extra chunk, since that goes in before the data tag: 12 bytes of
// header, 24 of format chunk and 4 of tag. The samples follow at 44.
constexpr size_t kDataSize = 40;

// A valid image: the samples are written as 16-bit integers or 32-bit floats.
Bytes Wav(int channels, bool asFloat, const std::vector<float>& samples, const Bytes& extraChunk = {}) {
  const std::uint16_t bytesPerSample = asFloat ? 4 : 2;
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // filled in below
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  // The format code is 3 for floating-point samples and 1 for integer PCM.
  Put16(b, asFloat ? 3 : 1);
  Put16(b, static_cast<std::uint16_t>(channels));
  Put32(b, 22050);
  // Byte rate and block align must agree with the other fields or the reader refuses the image.
  // For 16-bit mono they are 44100 and 2.
  Put32(b, 22050u * channels * bytesPerSample);
  Put16(b, static_cast<std::uint16_t>(channels * bytesPerSample));
  Put16(b, static_cast<std::uint16_t>(bytesPerSample * 8));
  b.insert(b.end(), extraChunk.begin(), extraChunk.end());
  PutTag(b, "data");
  Put32(b, static_cast<std::uint32_t>(samples.size() * bytesPerSample));
  for (float s : samples) {
    if (asFloat) {
      std::uint32_t bits;
      // Copies the bit pattern; a plain conversion to an integer would turn 0.5 into 0.
      std::memcpy(&bits, &s, 4);
      Put32(b, bits);
    } else {
      // Samples must lie within -1 to 1 to fit 16 bits. The cast truncates, so 0.5 becomes 16383,
      // and the second cast keeps the bits of negative values.
      Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767.0f)));
    }
  }
  // The RIFF size leaves out its own tag and size field: 44 for the 52-byte mono image. It is
  // written last, when the length is known.
  Set32(b, kRiffSize, static_cast<std::uint32_t>(b.size() - 8));
  return b;
}

const std::vector<float> kMono = {0.0f, 0.5f, -0.5f, 0.25f};
const std::vector<float> kStereo = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};

// One image and what the reader should make of it. The image comes from a function, so its bytes
// are built when the test body asks for them.
struct WavCase {
  const char* name;
  std::function<Bytes()> image;
  bool good;
  const char* reason;  // part of the error line when bad
};

class WavReaderTest : public ::testing::TestWithParam<WavCase> {
 protected:
  TestWorld world;
};

TEST_P(WavReaderTest, ReadsGoodImagesAndRefusesBadOnesWithOneLine) {
  const WavCase& c = GetParam();
  const Bytes image = c.image();
  auto clip = AudioClip::FromWav("Case", image);
  const auto lines = world.logs();
  if (c.good) {
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(lines.empty());
    return;
  }
  EXPECT_EQ(clip, nullptr);
  // Stops the test here if the count is wrong, because the checks below index the first line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("WAV 'Case'"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
}

// Works on its own copy of the image and returns it, so a case can state just the bytes it
// damages.
Bytes With(Bytes b, const std::function<void(Bytes&)>& change) {
  change(b);
  return b;
}
Bytes Mono16() { return Wav(1, false, kMono); }

INSTANTIATE_TEST_SUITE_P(
    Images, WavReaderTest,
    ::testing::Values(
        WavCase{"Good16BitMono", Mono16, true, ""},
        WavCase{"GoodFloatStereo", [] { return Wav(2, true, kStereo); }, true, ""},
        WavCase{"GoodWithOddSizedChunkBeforeData",
                [] {
                  Bytes list;
                  PutTag(list, "LIST");
                  // The size leaves out the pad byte, so the reader must skip four bytes, not
                  // three, to land on the data tag.
                  Put32(list, 3);
                  list.insert(list.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
                  return Wav(1, false, kMono, list);
                },
                true, ""},
        WavCase{"NotRiff", [] { return With(Mono16(), [](Bytes& b) { b[0] = 'X'; }); }, false, "not a RIFF/WAVE"},
        WavCase{"TooShortForAHeader", [] { return Bytes{'R', 'I', 'F', 'F'}; }, false, "not a RIFF/WAVE"},
        WavCase{"Truncated", [] { return With(Mono16(), [](Bytes& b) { b.resize(b.size() - 3); }); }, false,
                "RIFF size claims"},
        WavCase{"HugeRiffSize", [] { return With(Mono16(), [](Bytes& b) { Set32(b, kRiffSize, 0xFFFFFFFFu); }); },
                false, "RIFF size claims"},
        WavCase{"HugeDataSize", [] { return With(Mono16(), [](Bytes& b) { Set32(b, kDataSize, 0xFFFFFFF8u); }); },
                false, "chunk 'data' claims"},
        WavCase{"FormatSizePastTheEnd",
                [] { return With(Mono16(), [](Bytes& b) { Set32(b, kFmtSize, 4000); }); }, false,
                "chunk 'fmt ' claims"},
        WavCase{"FormatChunkTooShort",
                [] {
                  // Eight bytes end the format chunk before its byte rate, block align and bits.
                  // The following chunk would then start at offset 28 and claim 0x00100002 bytes,
                  // but the error must name the short format chunk.
                  return With(Mono16(), [](Bytes& b) {
                    Set32(b, kFmtSize, 8);  // the rest of it now reads as a chunk of its own
                  });
                },
                false, "format chunk is too short"},
        WavCase{"EightBitSamples", [] { return With(Mono16(), [](Bytes& b) { b[kBits] = 8; }); }, false,
                "8 bits per sample"},
        WavCase{"DataPastTheRiffEnd",
                [] {
                  return With(Mono16(), [](Bytes& b) {
                    Set32(b, kDataSize, 10);  // two bytes more than the RIFF holds, but still in the file
                    // The file now has 54 bytes while the RIFF still ends at 52. The data runs to
                    // 54, so it must be measured against the RIFF end, not the file end.
                    b.insert(b.end(), {0, 0});
                  });
                },
                false, "chunk 'data' claims"},
        WavCase{"WrongByteRate", [] { return With(Mono16(), [](Bytes& b) { Set32(b, kByteRate, 22050); }); }, false,
                "byte rate"},
        WavCase{"WrongBlockAlign", [] { return With(Mono16(), [](Bytes& b) { b[kBlockAlign] = 4; }); }, false,
                "block align"},
        WavCase{"DataNotWholeFrames",
                [] {
                  return With(Wav(2, false, kStereo), [](Bytes& b) {
                    Set32(b, kDataSize, 6);  // one and a half stereo frames
                    // Keeps the header and exactly the six claimed bytes. With the RIFF size
                    // corrected as well, the size checks pass and only the broken frame is left to
                    // refuse.
                    b.resize(kDataSize + 4 + 6);
                    Set32(b, kRiffSize, static_cast<std::uint32_t>(b.size() - 8));
                  });
                },
                false, "whole number of frames"},
        WavCase{"NoDataChunk",
                [] {
                  return With(Mono16(), [](Bytes& b) {
                    // Cuts at offset 36, where the data tag starts, so the format chunk is the
                    // last one left.
                    b.resize(kDataSize - 4);
                    Set32(b, kRiffSize, static_cast<std::uint32_t>(b.size() - 8));
                  });
                },
                false, "no data chunk"},
        WavCase{"EmptyData",
                [] {
                  return With(Mono16(), [](Bytes& b) {
                    // The data chunk is still there but empty, which must give a different error
                    // from having none.
                    Set32(b, kDataSize, 0);
                    b.resize(kDataSize + 4);
                    Set32(b, kRiffSize, static_cast<std::uint32_t>(b.size() - 8));
                  });
                },
                false, "no samples"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipFromBuffer, KeepsUsableShapesAndRefusesOthers) {
  TestWorld world;
  // Samples are divided by 32768, so the lowest value gives exactly -1 and the highest falls just
  // short of 1.
  const std::int16_t pcm[] = {0, 16384, -32768, 32767};
  auto stereo = AudioClip::FromPcm16("Pcm", 2, 44100, pcm);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->frameCount(), 2);
  EXPECT_EQ(stereo->samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
  // A sample that is not a number becomes silence without a log line.
  auto cleaned = AudioClip::Create("NaN", 1, 8000, {0.5f, std::nanf(""), 0.25f});
  ASSERT_NE(cleaned, nullptr);
  EXPECT_EQ(cleaned->samples(), (std::vector<float>{0.5f, 0.0f, 0.25f}));
  EXPECT_TRUE(world.logs().empty());

  // Each of these four calls breaks a single rule: channel count, sample rate, no samples, and
  // three samples for two channels. The six samples here make one whole frame, so only the channel
  // count is wrong.
  EXPECT_EQ(AudioClip::Create("Surround", 6, 44100, std::vector<float>(6, 0.0f)), nullptr);
  EXPECT_EQ(AudioClip::Create("Slow", 1, 10, {0.0f}), nullptr);
  EXPECT_EQ(AudioClip::Create("Empty", 1, 44100, {}), nullptr);
  EXPECT_EQ(AudioClip::Create("HalfFrame", 2, 44100, {0.0f, 0.0f, 0.0f}), nullptr);
  EXPECT_EQ(world.logs().size(), 4u);
  EXPECT_TRUE(world.HasLog("'HalfFrame' was not made: the samples do not make whole frames", LogLevel::Error));
}

TEST(WavContent, SamplesRateAndLengthComeThrough) {
  TestWorld world;
  auto mono = AudioClip::FromWav("Mono", Mono16());
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->frequency(), 22050);
  EXPECT_EQ(mono->frameCount(), 4);
  EXPECT_FLOAT_EQ(mono->length(), 4.0f / 22050.0f);
  // The image stores 16383, which reads back as 0.49997, hence the tolerance.
  EXPECT_NEAR(mono->samples()[1], 0.5f, 1e-4f);
  EXPECT_NEAR(mono->samples()[2], -0.5f, 1e-4f);

  auto stereo = AudioClip::FromWav("Stereo", Wav(2, true, kStereo));
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->frameCount(), 3);
  // Float samples keep their bits through the image, so they compare exactly.
  EXPECT_EQ(stereo->samples(), kStereo);
}

TEST(WavContent, EveryCutOrFlippedByteIsRefusedOrReadSafely) {
  TestWorld world;
  const Bytes good = Wav(2, true, kStereo);
  // Stops one byte short of the whole image. Every shorter prefix must fail, since the header
  // states the full length or is itself cut.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_EQ(AudioClip::FromWav("Cut", Bytes(good.begin(), good.begin() + cut)), nullptr) << cut;
  }
  for (size_t at = 0; at < good.size(); ++at) {
    Bytes bad = good;
    // Inverts all eight bits, so the byte is sure to change.
    bad[at] ^= 0xFF;
    // The count below must cover this image alone.
    world.ClearLogs();
    auto clip = AudioClip::FromWav("Flipped", bad);
    // A flipped sample byte still makes a clip; a flipped header byte makes an error line.
    EXPECT_EQ(world.logs().size(), clip ? 0u : 1u) << at;
    if (clip) {
      // Damage to the header must not pass as a clip of another length; the image holds six
      // samples in two channels.
      EXPECT_EQ(clip->frameCount(), 3) << at;
    }
  }
}

TEST(WavContent, LoadsFromAFileAndReportsAMissingOne) {
  TestWorld world;
  const auto file = world.dataDir() / "horn.wav";
  const Bytes image = Mono16();
  // The stream is a temporary that ends with this statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                              static_cast<std::streamsize>(image.size()));
  auto clip = AudioClip::LoadWav(file);
  ASSERT_NE(clip, nullptr);
  // The clip takes its name from the file name without the extension.
  EXPECT_EQ(clip->name(), "horn");
  EXPECT_EQ(AudioClip::LoadWav(world.dataDir() / "missing.wav"), nullptr);
  EXPECT_TRUE(world.HasLog("missing.wav' was not read", LogLevel::Error));
}

// Neither a FIFO nor an endless device is a sound: reading them never ended.
TEST(WavContent, OnlyRegularFilesAreRead) {
  TestWorld world;
  const auto fifo = world.dataDir() / "fifo.wav";
  // Without the pipe the load would fail for a missing file and prove nothing, so the test stops
  // here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto endless = world.dataDir() / "endless.wav";
  // The device is reached through a link, so the check must look at what the link points to.
  std::filesystem::create_symlink("/dev/zero", endless);
  for (const auto& file : {fifo, endless}) {
    world.ClearLogs();
    EXPECT_EQ(AudioClip::LoadWav(file), nullptr) << file;
    EXPECT_TRUE(world.HasLog(file.filename().string() + "' was not read: cannot read", LogLevel::Error)) << file;
    EXPECT_TRUE(world.HasLog("not a regular file", LogLevel::Error)) << file;
  }
}

}  // namespace

// A deferred clip is given its frame count up front and a recipe that makes the samples when they
// are first read. The recipe's output is padded with zeros or cut to the promised length.
TEST(DeferredClip, IsMadeOnceOnFirstReadAndFixedWhenTheRecipeGetsTheLengthWrong) {
  TestWorld world;
  struct Case {
    const char* name;
    int channels;
    int frames;
    std::vector<float> made;
    std::vector<float> expected;
    // Only a wrong length is logged; a sample that is not a number is replaced silently.
    bool logged;
  };
  const Case cases[] = {
      {"Exact", 2, 2, {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}, false},
      {"Short", 1, 3, {0.5f}, {0.5f, 0.0f, 0.0f}, true},
      {"Long", 1, 2, {0.5f, 0.25f, 0.125f}, {0.5f, 0.25f}, true},
      {"NotFinite", 1, 2, {std::nanf(""), 0.25f}, {0.0f, 0.25f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.ClearLogs();
    int calls = 0;
    // Both captures refer to locals of this loop, and the clip reads them when the samples are
    // asked for below, while they still exist.
    auto clip = AudioClip::Deferred(c.name, c.channels, 8000, c.frames, [&calls, &c] {
      ++calls;
      return c.made;
    });
    ASSERT_NE(clip, nullptr);
    // Its length is known without making it.
    EXPECT_EQ(clip->frameCount(), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / 8000.0f);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clip->samples(), c.expected);
    // The second read must return the kept samples, so the recipe still counts one call.
    EXPECT_EQ(clip->samples(), c.expected);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.HasLog("the rest is silence", LogLevel::Error), c.logged);
  }

  world.ClearLogs();
  EXPECT_EQ(AudioClip::Deferred("NoFrames", 1, 8000, 0, [] { return std::vector<float>{}; }), nullptr);
  EXPECT_EQ(AudioClip::Deferred("NoRecipe", 1, 8000, 4, nullptr), nullptr);
  // Twenty-four samples would fill four frames of six channels, so only the channel count is at
  // fault.
  EXPECT_EQ(AudioClip::Deferred("Surround", 6, 8000, 4, [] { return std::vector<float>(24); }), nullptr);
  EXPECT_EQ(world.logs().size(), 3u);
}

TEST(DeferredClip, MadeAheadOnAWorkerComesOutTheSame) {
  TestWorld world;
  const auto recipe = [] { return std::vector<float>{0.1f, -0.2f, 0.3f}; };
  AudioClip::SetMakeAhead(true);
  auto ahead = AudioClip::Deferred("Ahead", 1, 8000, 3, recipe);
  // The setting is static, so it is switched off before the second clip is created and only the
  // first is made ahead.
  AudioClip::SetMakeAhead(false);
  auto later = AudioClip::Deferred("Later", 1, 8000, 3, recipe);
  ASSERT_NE(ahead, nullptr);
  ASSERT_NE(later, nullptr);
  // Reading must give the finished samples however far the worker has come, equal to those made on
  // demand.
  EXPECT_EQ(ahead->samples(), later->samples());
  EXPECT_EQ(ahead->samples(), recipe());
}
